// Prints the face lists the style sheet sets the page's own text in, one
// "NAME list" a line in UTF-8, made as the backend makes the windows' lists,
// so the style sheet copies none. The build runs it under node.

#include "fonts_web.h"

#include <cstdio>
#include <string>

namespace {
std::string utf8(toolkit::TextView text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | c >> 6);
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | c >> 12);
            bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | c >> 18);
            bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

void print(const char* name, const toolkit::Text& faces) {
    std::printf("%s %s\n", name, utf8(faces).c_str());
}
} // namespace

int main() {
    // The title bars are the page's own, set in a desktop's title bar face.
    print("PAGE_FACES", toolkit::web::fontFamily(u"Yu Gothic UI", u"system-ui, sans-serif"));
    // The button that starts again speaks for the program, in the face of the
    // windows whose designs name none.
    print("RESTART_FACES", toolkit::web::fontFamily(toolkit::defaultWindowFont().face));
}
