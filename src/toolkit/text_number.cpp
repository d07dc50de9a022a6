#include "text_number.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

// How an answer is read, settled for young children typing with a Japanese input method:
// - Leading blanks are skipped: space, tab and the ideographic space U+3000.
// - Full-width digits, plus, minus and full stop count like their ASCII forms, as does the minus sign
//   U+2212; the two widths may be mixed.
// - An optional sign directly before the number, then digits with an optional point and fraction
//   (".5", "3.", "11.0").
// - No exponents, hex or thousands separators: an answer is a whole number, and reading "1e1" as 10
//   would mark a typo right.
// - The number ends at the first character that cannot continue it, a blank included ("1 2" is 1);
//   whatever follows is ignored. No number at the start gives 0.
// - The value is correctly rounded; too large becomes an infinity, too small 0.
// The desktop toolkit sets the process locale from the environment, so nothing here may depend on it.

namespace toolkit {

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

// The ASCII character `c` stands for inside a number, or 0 when it has no part in one.
char numberCharacter(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return static_cast<char>(c);
    if (c >= u'\uFF10' && c <= u'\uFF19')
        return static_cast<char>('0' + (c - u'\uFF10'));
    switch (c) {
    case u'+':
    case u'\uFF0B':
        return '+';
    case u'-':
    case u'\uFF0D':
    case u'\u2212':
        return '-';
    case u'.':
    case u'\uFF0E':
        return '.';
    default:
        return 0;
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of ASCII digits with at most one point, or nothing when it is out of range.
std::optional<double> unsignedValue(const std::string& digits) {
#if defined(__cpp_lib_to_chars)
    double value = 0.0;
    const auto result =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range)
        return std::nullopt;
    return value;
#else
    // The browser build's C++ library reads only integers with from_chars. Its C library reads
    // numbers the same in every locale, and these digits hold nothing strtod would take further.
    errno = 0;
    const double value = std::strtod(digits.c_str(), nullptr);
    if (errno == ERANGE)
        return std::nullopt;
    return value;
#endif
}

} // namespace

double textToNumber(TextView text) {
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size && isBlank(text[i]))
        ++i;

    bool negative = false;
    if (i < size) {
        const char sign = numberCharacter(text[i]);
        if (sign == '+' || sign == '-') {
            negative = sign == '-';
            ++i;
        }
    }

    // The unsigned number in ASCII, for a locale-free, correctly rounded conversion.
    std::string digits;
    bool seenPoint = false;
    bool seenDigit = false;
    bool wholePartNonZero = false; // decides which way an out-of-range value went
    for (; i < size; ++i) {
        const char c = numberCharacter(text[i]);
        if (isDigit(c)) {
            seenDigit = true;
            wholePartNonZero = wholePartNonZero || (!seenPoint && c != '0');
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        digits += c;
    }
    if (!seenDigit)
        return 0.0;

    const double value =
        unsignedValue(digits).value_or(wholePartNonZero ? std::numeric_limits<double>::infinity() : 0.0);
    return negative ? -value : value;
}

} // namespace toolkit
