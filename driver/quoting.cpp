/*
 * Builds message text byte by byte, with escapes in place of control bytes; quotedText only adds
 * the quotes.
 */
#include "driver/quoting.h"

namespace driver {

std::string escapedText(const std::string& text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where plain char is signed, a byte from 0x80 up would be negative and count as below
        // 0x20; the cast keeps UTF-8 text unescaped.
        const unsigned char byte = static_cast<unsigned char>(ch);
        switch (byte) {
        case '\0': out += "\\0"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                out += "\\x";
                out += kDigits[byte >> 4];
                out += kDigits[byte & 0xf];
            } else {
                out += ch;
            }
        }
    }
    return out;
}

std::string quotedText(const std::string& text) { return "'" + escapedText(text) + "'"; }

}  // namespace driver
