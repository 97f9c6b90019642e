#include "engine/core/float_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace engine {

std::string shortestFloatTextPortable(float value) {
    // Nine significant digits always read back to the same float; take the
    // fewest that do.
    char buffer[48];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

bool readFloatTextPortable(const char* text, const char* end, float& out) {
    if (text == end) return false;
    // The same grammar as from_chars: no leading space or plus sign, no hex;
    // "inf", "infinity" and "nan" in any case, as from_chars reads them.
    const char* digits = text[0] == '-' ? text + 1 : text;
    if (digits == end) return false;
    const char first = *digits;
    const bool word = first == 'i' || first == 'I' || first == 'n' || first == 'N';
    if (!(word || first == '.' || (first >= '0' && first <= '9'))) return false;
    for (const char* p = text; p != end; ++p)
        if (*p == '\0' || (!word && (*p == 'x' || *p == 'X'))) return false;
    const std::string copy(text, end);
    errno = 0;
    char* stop = nullptr;
    const float value = std::strtof(copy.c_str(), &stop);
    // Out of range (too large, or too small to be anything but zero) is refused.
    if (stop != copy.c_str() + copy.size() || (errno == ERANGE && (std::isinf(value) || value == 0))) return false;
    out = value;
    return true;
}


#if defined(__cpp_lib_to_chars)


std::string shortestFloatText(float value) {
    char buffer[48];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

bool readFloatText(const char* text, const char* end, float& out) {
    if (text == end) return false;
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

#else

std::string shortestFloatText(float value) { return shortestFloatTextPortable(value); }

bool readFloatText(const char* text, const char* end, float& out) { return readFloatTextPortable(text, end, out); }

#endif


}  // namespace engine
