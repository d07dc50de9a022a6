#include "misuse.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace toolkit::core {

namespace {
// The message goes to a terminal or a browser console, both UTF-8.
std::string utf8(TextView text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
} // namespace

void misuse(std::string_view problem, TextView name, TextView window) {
    std::fprintf(stderr, "pikora: %.*s \"%s\" in window \"%s\"\n", static_cast<int>(problem.size()),
                 problem.data(), utf8(name).c_str(), utf8(window).c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace toolkit::core
