#include "text_number.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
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

// The digits of a number in ASCII, held as the program holds its text, so the
// page carries no narrow strings for them.
using Digits = std::u16string;
using DigitsView = std::u16string_view;

// A whole number in 32-bit limbs from the least significant, as large as an exact reading of long
// digit strings makes one (see decimalValue), and no larger: no limb is ever allocated.
class Whole {
public:
    explicit Whole(std::uint32_t value) {
        if (value != 0)
            push(value);
    }

    // this = this * factor + addend
    void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::size_t i = 0; i < m_size; ++i) {
            const std::uint64_t t = std::uint64_t{m_limbs[i]} * factor + carry;
            m_limbs[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0)
            push(static_cast<std::uint32_t>(carry));
    }

    void multiplyByPowerOfTen(long exponent) {
        for (; exponent >= 9; exponent -= 9)
            multiplyAdd(1000000000u, 0);
        for (; exponent > 0; --exponent)
            multiplyAdd(10u, 0);
    }

    void shiftLeft(long bits) {
        if (m_size == 0 || bits <= 0)
            return;
        const auto words = static_cast<std::size_t>(bits / 32);
        const int rest = static_cast<int>(bits % 32);
        const std::size_t size = m_size;
        if (size + words + 1 > kCapacity)
            std::abort(); // beyond what any reading makes
        // From the top down, each limb from the two it straddles (none above the top), so no
        // limb is read after it was written.
        for (std::size_t i = size + 1; i-- > 0;) {
            const std::uint32_t high = i < size ? m_limbs[i] : 0u;
            const std::uint32_t low = i > 0 ? m_limbs[i - 1] : 0u;
            m_limbs[i + words] = rest == 0 ? high : (high << rest) | (low >> (32 - rest));
        }
        std::fill_n(m_limbs, words, 0u);
        m_size = size + words + 1;
        if (m_limbs[m_size - 1] == 0)
            --m_size;
    }

    long bitLength() const {
        if (m_size == 0)
            return 0;
        long bits = 32 * static_cast<long>(m_size - 1);
        for (std::uint32_t top = m_limbs[m_size - 1]; top != 0; top >>= 1)
            ++bits;
        return bits;
    }

    // -1, 0 or 1 as a is below, equal to or above b.
    friend int compare(const Whole& a, const Whole& b) {
        if (a.m_size != b.m_size)
            return a.m_size < b.m_size ? -1 : 1;
        for (std::size_t i = a.m_size; i-- > 0;)
            if (a.m_limbs[i] != b.m_limbs[i])
                return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
        return 0;
    }

    // this -= smaller, which is at most this.
    void subtract(const Whole& smaller) {
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < m_size; ++i) {
            const std::uint64_t take = borrow + (i < smaller.m_size ? smaller.m_limbs[i] : 0u);
            borrow = m_limbs[i] < take ? 1 : 0;
            m_limbs[i] = static_cast<std::uint32_t>((borrow << 32) + m_limbs[i] - take);
        }
        while (m_size != 0 && m_limbs[m_size - 1] == 0)
            --m_size;
    }

private:
    // The largest number a reading makes has 3812 bits: a divisor of 10^1131 (801 kept digits
    // and a value down to 10^-330) shifted 53 bits up, and a remainder below it shifted one more.
    static constexpr std::size_t kCapacity = 128;

    void push(std::uint32_t limb) {
        if (m_size == kCapacity)
            std::abort(); // beyond what any reading makes
        m_limbs[m_size++] = limb;
    }

    std::uint32_t m_limbs[kCapacity] = {};
    std::size_t m_size = 0;
};

constexpr int kMantissaBits = 53;
constexpr long kLowestExponent = -1074; // of the smallest subnormal, 2^-1074

// Rounded to the nearest double, ties to even: numerator / denominator, both above 0, scaled by 2^-k
// for the k that leaves 53 bits above the point (fewer for a subnormal).
double roundedQuotient(const Whole& numerator, const Whole& denominator) {
    long k = std::max(numerator.bitLength() - denominator.bitLength() - kMantissaBits, kLowestExponent);
    for (;;) {
        Whole rest = numerator;
        Whole divisor = denominator;
        if (k >= 0)
            divisor.shiftLeft(k);
        else
            rest.shiftLeft(-k);
        // At most 54 bits of quotient, one at a time.
        std::uint64_t quotient = 0;
        for (int bit = kMantissaBits; bit >= 0; --bit) {
            Whole step = divisor;
            step.shiftLeft(bit);
            if (compare(rest, step) >= 0) {
                rest.subtract(step);
                quotient |= std::uint64_t{1} << bit;
            }
        }
        if (quotient >> kMantissaBits != 0) {
            ++k; // one bit too many: once more, a bit further down
            continue;
        }
        rest.shiftLeft(1);
        const int half = compare(rest, divisor);
        if (half > 0 || (half == 0 && (quotient & 1) != 0))
            ++quotient;
        // Exact but for a value past the largest double, which becomes infinity.
        return std::ldexp(static_cast<double>(quotient), static_cast<int>(k));
    }
}

// The double nearest to digits x 10^exponent, where `digits` are ASCII digits without leading or
// trailing zeros, at least one.
double decimalValue(DigitsView digits, long exponent) {
    // Small whole numbers and small powers of ten are exact doubles: one rounding, the right one.
    static constexpr std::array<double, 23> kPowers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits.size() <= 15 && exponent >= -22 && exponent <= 22) {
        std::int64_t whole = 0;
        for (const char16_t c : digits)
            whole = whole * 10 + (c - u'0');
        const double value = static_cast<double>(whole);
        return exponent >= 0 ? value * kPowers[static_cast<std::size_t>(exponent)]
                             : value / kPowers[static_cast<std::size_t>(-exponent)];
    }

    // The value lies in [10^(magnitude - 1), 10^magnitude).
    const long magnitude = static_cast<long>(digits.size()) + exponent;
    if (magnitude > 310)
        return std::numeric_limits<double>::infinity();
    if (magnitude < -330)
        return 0.0;

    // A point halfway between two doubles has at most 767 significant digits, so the digits past
    // the 800th only count as a sticky last digit: whether any of them is not 0.
    constexpr std::size_t kKeptDigits = 800;
    Digits kept(digits.substr(0, kKeptDigits));
    if (digits.size() > kKeptDigits) {
        exponent += static_cast<long>(digits.size() - kKeptDigits);
        if (digits.find_first_not_of(u'0', kKeptDigits) != DigitsView::npos) {
            kept += u'1';
            --exponent;
        }
    }

    Whole numerator(0);
    for (std::size_t i = 0; i < kept.size(); i += 9) {
        const std::size_t count = std::min<std::size_t>(9, kept.size() - i);
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (std::size_t j = i; j < i + count; ++j) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(kept[j] - u'0');
            scale *= 10;
        }
        numerator.multiplyAdd(scale, chunk);
    }
    Whole denominator(1);
    if (exponent >= 0)
        numerator.multiplyByPowerOfTen(exponent);
    else
        denominator.multiplyByPowerOfTen(-exponent);
    return roundedQuotient(numerator, denominator);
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
    const long exponent = static_cast<long>(digits.size() - 1 - last) - fractionDigits;
    const double value = decimalValue(DigitsView(digits).substr(first, last - first + 1), exponent);
    return negative ? -value : value;
}

} // namespace toolkit
