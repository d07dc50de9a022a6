// Fuzzes the reading of a typed answer and the row check that uses it. Besides what the sanitizers catch,
// the value read must equal that of a second, deliberately plain reading of the same text, and the row
// check must agree with that value for every addend and challenge number.
//
// The plain reading maps the text to ASCII first and parses that; its value comes from exact decimal
// comparisons with the midpoints between neighbouring doubles, so it shares no conversion code with the
// real one and is right to the last bit however long the digits run.

#include "game_rules.h"
#include "text_number.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A non-negative decimal: 0.digits x 10^exponent, with no leading or trailing zero in `digits`; zero has
// no digits.
struct Decimal {
    std::string digits;
    long long exponent = 0;
};

// The written number `digits` (ASCII, may start or end with zeros) with its point after `wholeDigits`.
Decimal decimalOf(const std::string& digits, long long wholeDigits) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {};
    const std::size_t last = digits.find_last_not_of('0');
    return {digits.substr(first, last - first + 1), wholeDigits - static_cast<long long>(first)};
}

int compare(const Decimal& a, const Decimal& b) {
    if (a.digits.empty() || b.digits.empty())
        return static_cast<int>(!a.digits.empty()) - static_cast<int>(!b.digits.empty());
    if (a.exponent != b.exponent)
        return a.exponent < b.exponent ? -1 : 1;
    const int c = a.digits.compare(b.digits);
    return (c > 0) - (c < 0);
}

// m x 2^e, written out exactly.
Decimal exactDecimal(std::uint64_t m, int e) {
    std::vector<std::uint64_t> digits; // least significant first
    for (; m != 0; m /= 10)
        digits.push_back(m % 10);
    const auto multiply = [&digits](std::uint64_t factor) {
        std::uint64_t carry = 0;
        for (std::uint64_t& d : digits) {
            const std::uint64_t x = d * factor + carry;
            d = x % 10;
            carry = x / 10;
        }
        for (; carry != 0; carry /= 10)
            digits.push_back(carry % 10);
    };
    // m x 2^-n is m x 5^n x 10^-n. Large factors at a time keep tiny values quick.
    const bool halving = e < 0;
    const std::uint64_t base = halving ? 5 : 2;
    const std::uint64_t chunk = halving ? 1220703125 : 1073741824; // 5^13, 2^30
    const int chunkPower = halving ? 13 : 30;
    int n = halving ? -e : e;
    for (; n >= chunkPower; n -= chunkPower)
        multiply(chunk);
    for (; n > 0; --n)
        multiply(base);

    std::string written;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d)
        written += static_cast<char>('0' + *d);
    return decimalOf(written, static_cast<long long>(written.size()) + (halving ? e : 0));
}

// A finite double, or the infinity read as 2^1024, as m x 2^e.
struct Binary {
    std::uint64_t m;
    int e;
};

Binary binaryOf(double x) {
    if (std::isinf(x))
        return {std::uint64_t{1} << 52, 1024 - 52};
    int k = 0;
    const double fraction = std::frexp(x, &k);
    return {static_cast<std::uint64_t>(std::ldexp(fraction, 53)), k - 53};
}

// The value halfway between two neighbouring doubles a < b.
Decimal midpoint(double a, double b) {
    Binary low = binaryOf(a);
    const Binary high = binaryOf(b);
    if (low.m == 0)
        low.e = high.e;
    const int e = std::min(low.e, high.e);
    return exactDecimal((low.m << (low.e - e)) + (high.m << (high.e - e)), e - 1);
}

bool isOdd(double x) {
    return (std::bit_cast<std::uint64_t>(x) & 1) != 0;
}

// The double nearest to `d`, ties to even.
double nearestDouble(const Decimal& d) {
    if (d.digits.empty())
        return 0.0;
    if (d.exponent > 400) // at least 10^399
        return kInf;
    if (d.exponent < -400) // below 10^-400, closer to 0 than to any double
        return 0.0;

    // A guess from the leading digits, then exact comparisons settle it.
    const std::size_t used = std::min<std::size_t>(d.digits.size(), 19);
    long double guess = 0;
    for (std::size_t i = 0; i < used; ++i)
        guess = guess * 10 + (d.digits[i] - '0');
    guess *= std::pow(10.0L, static_cast<long double>(d.exponent - static_cast<long long>(used)));
    double v = guess > DBL_MAX ? kInf : static_cast<double>(guess);

    for (int step = 0; step < 64; ++step) {
        if (v > 0) {
            const int below = compare(d, midpoint(std::nextafter(v, 0.0), v));
            if (below < 0 || (below == 0 && isOdd(v))) {
                v = std::nextafter(v, 0.0);
                continue;
            }
        }
        if (v < kInf) {
            const int above = compare(d, midpoint(v, std::nextafter(v, kInf)));
            if (above > 0 || (above == 0 && isOdd(v))) {
                v = std::nextafter(v, kInf);
                continue;
            }
        }
        return v;
    }
    std::fprintf(stderr, "fuzz_answer: the plain reading did not settle\n");
    std::abort();
}

// Each character as ASCII: a digit, sign or point as an answer box understands it, ' ' for a blank and
// '?' for anything else.
std::string plainText(const QString& text) {
    constexpr QStringView wideDigits = u"\uFF10\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17\uFF18\uFF19";
    constexpr std::string_view asciiKept = "0123456789+-.";
    std::string plain;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\u3000')
            plain += ' ';
        else if (const qsizetype digit = wideDigits.indexOf(c); digit >= 0)
            plain += static_cast<char>('0' + digit);
        else if (c == u'\uFF0B')
            plain += '+';
        else if (c == u'\uFF0D' || c == u'\u2212')
            plain += '-';
        else if (c == u'\uFF0E')
            plain += '.';
        else if (c.unicode() < 0x80 &&
                 asciiKept.find(static_cast<char>(c.unicode())) != std::string_view::npos)
            plain += static_cast<char>(c.unicode());
        else
            plain += '?';
    }
    return plain;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of the number the plain text starts with.
double plainReading(const std::string& plain) {
    std::size_t at = plain.find_first_not_of(' ');
    if (at == std::string::npos)
        return 0.0;
    bool negative = false;
    if (plain[at] == '+' || plain[at] == '-') {
        negative = plain[at] == '-';
        ++at;
    }
    std::string digits;
    while (at < plain.size() && isDigit(plain[at]))
        digits += plain[at++];
    const auto wholeDigits = static_cast<long long>(digits.size());
    if (at < plain.size() && plain[at] == '.') {
        ++at;
        while (at < plain.size() && isDigit(plain[at]))
            digits += plain[at++];
    }
    const double magnitude = nearestDouble(decimalOf(digits, wholeDigits));
    return negative ? -magnitude : magnitude;
}

[[noreturn]] void fail(const char* what, const QString& text, double read, double expected) {
    std::fprintf(stderr, "fuzz_answer: %s: read %.17g, expected %.17g, text \"%s\"%s\n", what, read, expected,
                 text.left(200).toUtf8().constData(), text.size() > 200 ? "..." : "");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const double answer = toolkit::textToNumber(text.toStdU16String());
    const double expected = plainReading(plainText(text));
    if (std::isnan(answer) || answer != expected)
        fail("the reading differs from the plain one", text, answer, expected);

    for (int challengeNumber = 1; challengeNumber <= 9; ++challengeNumber) {
        for (int addend = 1; addend <= 9; ++addend) {
            if (challenge::isRowRight(answer, addend, challengeNumber) !=
                (expected == addend + challengeNumber))
                fail("the row check disagrees with the plain value", text, answer, addend + challengeNumber);
        }
    }
    return 0;
}
