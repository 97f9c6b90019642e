// Text of a script line or a command-line argument shown in a message:
// control bytes escaped, so that a NUL does not end the message early and a
// newline or a terminal escape sequence does not break or recolour it.
#pragma once

#include <string>

namespace driver {

// Every byte below 0x20 and 0x7f escaped: \0, \t, \n, \r, others \xNN
// (lowercase hexadecimal); all other bytes as they are.
std::string escapedText(const std::string& text);

// The text escaped, between single quotes.
std::string quotedText(const std::string& text);

}  // namespace driver
