#include "text.h"

#include <iterator>

namespace toolkit {

// Written from the last digit back, without the library's narrow strings. The
// magnitude is taken unsigned, so the most negative value has one too.
Text decimal(long value) {
    char16_t digits[24];
    char16_t* first = std::end(digits);
    unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        *--first = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--first = u'-';
    return Text(first, static_cast<std::size_t>(std::end(digits) - first));
}

std::size_t utf8(TextView text, std::span<char> bytes) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        const std::size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes.size() - size < length)
            break;
        char* at = bytes.data() + size;
        size += length;
        if (length == 1) {
            at[0] = static_cast<char>(c);
            continue;
        }
        // The lead byte's marker and its bits, then six bits a byte.
        static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
        for (std::size_t k = length - 1; k > 0; --k, c >>= 6)
            at[k] = static_cast<char>(0x80 | (c & 0x3F));
        at[0] = static_cast<char>(kLead[length] | c);
    }
    return size;
}

std::string utf8(TextView text) {
    std::string bytes(3 * text.size(), '\0'); // a pair of UTF-16 units makes four bytes
    bytes.resize(utf8(text, bytes));
    return bytes;
}

} // namespace toolkit
