#pragma once

// The contract suite's own small runner: it runs wherever a backend does (a
// desktop, a browser page, a foreign system under an emulator), so it needs
// nothing but the standard library and prints one line per failure.

#include <string>
#include <vector>

namespace contract {

struct Case {
    const char* name;
    void (*run)();
};

// The row of a table that a case is on, for the failure's line.
class Row {
public:
    explicit Row(std::string name);
    ~Row();
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
};

void fail(const char* file, int line, const std::string& what);

// Runs every case and prints a summary; 0 when all passed.
int runCases(const char* backend, const std::vector<Case>& cases);

} // namespace contract

#define CONTRACT_CHECK(condition)                                                                            \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::contract::fail(__FILE__, __LINE__, #condition);                                                \
    } while (false)

// Compares two values that print with std::to_string or are text.
#define CONTRACT_EQUAL(actual, expected)                                                                     \
    do {                                                                                                     \
        const auto& contractActual = (actual);                                                               \
        const auto& contractExpected = (expected);                                                           \
        if (!(contractActual == contractExpected))                                                           \
            ::contract::fail(__FILE__, __LINE__,                                                             \
                             std::string(#actual " == " #expected ": got ") +                                \
                                 ::contract::show(contractActual) + ", want " +                              \
                                 ::contract::show(contractExpected));                                        \
    } while (false)

#include "colour.h"
#include "text.h"

namespace contract {
std::string show(const toolkit::Text& text);
std::string show(toolkit::Colour colour);
std::string show(bool value);
inline std::string show(int value) {
    return std::to_string(value);
}
} // namespace contract
