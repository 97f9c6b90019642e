// Floats as text, exactly: the shortest text that reads back to the same
// float, and a reader that takes a whole text or nothing. Uses the standard
// library's charconv where it has the float overloads; otherwise printf and
// strtof, with the same guarantees (round trip, whole text, no out of range).
//
// Threads: any thread; values are not shared.
#pragma once

#include <string>

namespace engine {

// The shortest decimal text that reads back to `value` (finite values).
std::string shortestFloatText(float value);
// Reads [text, end) as a float; false unless all of it is one finite
// in-range number.
bool readFloatText(const char* text, const char* end, float& out);

// The printf/strtof forms, compiled everywhere so that tests can hold them
// against the standard library where it has both.
std::string shortestFloatTextPortable(float value);
bool readFloatTextPortable(const char* text, const char* end, float& out);

}  // namespace engine
