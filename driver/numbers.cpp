/*
 * Turns text into numbers with strtod and strtoll, adding the checks these leave to the caller.
 * The output is written only on success, so a failed read keeps the old value.
 */
#include "driver/numbers.h"

#include <cerrno>
#include <cmath>
#include <cctype>
#include <cstdlib>

namespace driver {

// strtod and strtoll skip leading white space, so " 5" has to be refused here.
static bool startsCleanly(const std::string& text) {
    return !text.empty() && !std::isspace(static_cast<unsigned char>(text[0]));
}

bool readDouble(const std::string& text, double& out) {
    if (!startsCleanly(text)) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(begin, &end);
    // "12abc" stops short of the end, "1e999" sets ERANGE, and "inf" parses but is not finite.
    if (end != begin + text.size() || errno == ERANGE || !std::isfinite(value)) return false;
    // strtod also reads hexadecimal; scripts and options are plain decimal.
    if (text.find_first_of("xX") != std::string::npos) return false;
    out = value;
    return true;
}

bool readInteger(const std::string& text, long long minimum, long long maximum, long long& out) {
    if (!startsCleanly(text)) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(begin, &end, 10);
    if (end != begin + text.size() || errno == ERANGE) return false;
    if (value < minimum || value > maximum) return false;
    out = value;
    return true;
}

}  // namespace driver
