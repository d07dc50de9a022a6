/*
 * Runs the cases in order and reports on stdout. A failed check prints its line and marks the
 * running case, which carries on. The case and row names are shared state, so a check needs no
 * context passed in.
 */
#include "harness.h"

#include <cstdio>

namespace contract {

namespace {
const char* currentCase = "";
std::vector<std::string> rows;
int failures = 0;
bool caseFailed = false;
} // namespace

Row::Row(std::string name) {
    rows.push_back(std::move(name));
}

Row::~Row() {
    // Drops the newest name, whichever Row this is, so rows must end in reverse order of creation,
    // as nested locals do.
    rows.pop_back();
}

void fail(const char* file, int line, const std::string& what) {
    std::string where = currentCase;
    for (const std::string& row : rows)
        where += " [" + row + "]";
    std::printf("FAIL %s: %s (%s:%d)\n", where.c_str(), what.c_str(), file, line);
    // Flushed now, so the line is out even if the case then crashes.
    std::fflush(stdout);
    caseFailed = true;
}

std::string show(const toolkit::Text& text) {
    return "\"" + toolkit::utf8(text) + "\"";
}

std::string show(toolkit::Colour colour) {
    return "rgb(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " +
           std::to_string(colour.blue) + ")";
}

std::string show(bool value) {
    return value ? "true" : "false";
}

int runCases(const char* backend, const std::vector<Case>& cases) {
    int passed = 0;
    for (const Case& each : cases) {
        currentCase = each.name;
        caseFailed = false;
        each.run();
        // Three failed checks in one case still count as one failure.
        if (caseFailed)
            ++failures;
        else
            ++passed;
        std::printf("%s %s\n", caseFailed ? "failed" : "passed", each.name);
    }
    std::printf("contract on %s: %d passed, %d failed\n", backend, passed, failures);
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}

} // namespace contract
