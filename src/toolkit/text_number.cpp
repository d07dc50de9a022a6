#include "text_number.h"

#include "nearest_double.h"

#include <cstddef>
#include <limits>
#include <string>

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

// The digits of a number in ASCII, held as the program holds its text, so the
// page carries no narrow strings for them.
using Digits = std::u16string;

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

    // The unsigned number's digits in ASCII, without its point, and how many of them follow it.
    Digits digits;
    long fractionDigits = 0;
    bool seenPoint = false;
    for (; i < size; ++i) {
        const char c = numberCharacter(text[i]);
        if (isDigit(c)) {
            digits += static_cast<char16_t>(c);
            fractionDigits += seenPoint ? 1 : 0;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (digits.empty())
        return 0.0;

    const std::size_t first = digits.find_first_not_of(u'0');
    if (first == Digits::npos)
        return negative ? -0.0 : 0.0;
    const std::size_t last = digits.find_last_not_of(u'0');
    long exponent = static_cast<long>(digits.size() - 1 - last) - fractionDigits;
    digits = digits.substr(first, last - first + 1);

    // The value lies in [10^(magnitude - 1), 10^magnitude): far past the doubles either way, it is
    // settled here, and the exact reading only ever sees a bounded number.
    const long magnitude = static_cast<long>(digits.size()) + exponent;
    double value = 0.0;
    if (magnitude > 310) {
        value = std::numeric_limits<double>::infinity();
    } else if (magnitude >= -330) {
        // A point halfway between two doubles has at most 767 significant digits, so the digits past
        // the 800th only count as a sticky last digit: whether any of them is not 0.
        constexpr std::size_t kKeptDigits = 800;
        if (digits.size() > kKeptDigits) {
            const bool sticky = digits.find_first_not_of(u'0', kKeptDigits) != Digits::npos;
            exponent += static_cast<long>(digits.size() - kKeptDigits);
            digits.resize(kKeptDigits);
            if (sticky) {
                digits += u'1';
                --exponent;
            }
        }
        value = nearestDouble(digits, exponent);
    }
    return negative ? -value : value;
}

} // namespace toolkit
