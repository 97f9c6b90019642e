// Text for the gallery's and the comparison's HTML pages.
#pragma once

#include <string>

namespace driver {

// `text` with the characters HTML gives a meaning (& < > ") escaped, safe in
// element content and in quoted attribute values.
inline std::string HtmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace driver
