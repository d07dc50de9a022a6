#include "text_number.h"

#include "nearest_double.h"

#include <cstddef>
#include <limits>
#include <string_view>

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

// A point halfway between two doubles has at most 767 significant digits, so the digits past the
// 800th only count as a sticky last digit: whether any of them is not 0.
constexpr std::size_t kKeptDigits = 800;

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

    // The value is kept x 10^exponent: its first significant digits in ASCII, held as the program
    // holds its text so the page carries no narrow strings for them, then the sticky digit.
    char16_t kept[kKeptDigits + 1];
    std::size_t count = 0;
    long exponent = 0;
    bool seenDigit = false;
    bool seenPoint = false;
    bool sticky = false;
    for (; i < size; ++i) {
        const char c = numberCharacter(text[i]);
        if (isDigit(c)) {
            seenDigit = true;
            if (count < kKeptDigits && (count != 0 || c != '0')) {
                kept[count++] = static_cast<char16_t>(c);
                exponent -= seenPoint ? 1 : 0;
            } else if (count == 0) {
                exponent -= seenPoint ? 1 : 0; // a leading zero
            } else {
                exponent += seenPoint ? 0 : 1; // past the kept digits
                sticky = sticky || c != '0';
            }
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;
    if (count == 0)
        return negative ? -0.0 : 0.0;
    if (sticky) {
        kept[count++] = u'1';
        --exponent;
    }
    for (; kept[count - 1] == u'0'; --count)
        ++exponent;

    // The value lies in [10^(magnitude - 1), 10^magnitude): far past the doubles either way, it is
    // settled here, and the exact reading only ever sees a bounded number.
    const long magnitude = static_cast<long>(count) + exponent;
    double value = 0.0;
    if (magnitude > 310)
        value = std::numeric_limits<double>::infinity();
    else if (magnitude >= -330)
        value = nearestDouble(std::u16string_view(kept, count), exponent);
    return negative ? -value : value;
}

} // namespace toolkit
