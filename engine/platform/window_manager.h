// Whether a window manager looks after the game's window. Fullscreen is a
// request to the window manager (SDL asks it to lay the window over the
// display); with none, nothing answers and the window keeps its size while
// SDL believes it covers the display, so the front end covers the display
// itself instead.
//
// Threads: main thread only (the window system's connection is SDL's).
#pragma once

#include <SDL.h>

namespace engine {

// False only where the window system is known to run without a window
// manager (an X display whose root names no live manager); true for every
// other window system, and when it cannot be told.
bool windowManagerRuns(SDL_Window* window);

}  // namespace engine
