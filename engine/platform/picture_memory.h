// How the C library hands out the memory of decoded pictures. Pictures are
// large, short-lived blocks (a 1024×1024 picture is 4 MiB); an allocator that
// keeps such blocks in its heap after they are freed makes the process's
// memory follow the largest total ever decoded instead of what is held now.
//
// Threads: main thread only, once, while a front end starts (the window calls
// it before it starts the texture cache's decoding worker).
#pragma once

namespace engine {

// Blocks of a picture's size are mapped and unmapped on their own, so freeing
// a picture gives its memory back at once. Called by the front ends.
void tuneAllocatorForPictures();

}  // namespace engine
