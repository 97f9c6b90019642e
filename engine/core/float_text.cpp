#include "engine/core/float_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace engine {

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

std::string shortestFloatText(float value) {
    // Nine significant digits always read back to the same float; take the
    // fewest that do.
    char buffer[48];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

bool readFloatText(const char* text, const char* end, float& out) {
    if (text == end) return false;
    // The same grammar as from_chars: no leading space or plus sign, no hex.
    const char first = text[0];
    if (!(first == '-' || first == '.' || (first >= '0' && first <= '9'))) return false;
    for (const char* p = text; p != end; ++p)
        if (*p == 'x' || *p == 'X' || *p == '\0') return false;
    const std::string copy(text, end);
    errno = 0;
    char* stop = nullptr;
    const float value = std::strtof(copy.c_str(), &stop);
    if (stop != copy.c_str() + copy.size() || errno == ERANGE || std::isinf(value) || std::isnan(value)) return false;
    out = value;
    return true;
}

#endif

}  // namespace engine
