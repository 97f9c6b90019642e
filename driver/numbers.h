// Strict number reading for command-line options and script lines: the whole
// text must be the number, and only finite values count.
#pragma once

#include <string>

namespace driver {

bool readDouble(const std::string& text, double& out);
// A decimal integer in [minimum, maximum].
bool readInteger(const std::string& text, long long minimum, long long maximum, long long& out);

}  // namespace driver
