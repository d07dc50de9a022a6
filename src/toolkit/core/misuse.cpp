#include "misuse.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace toolkit::core {

// Put together by hand: the page carries no printf for one message.
void misuse(std::string_view problem, TextView name, TextView window) {
    // A terminal and a browser's console both read UTF-8.
    const std::string message =
        "pikora: " + std::string(problem) + " \"" + utf8(name) + "\" in window \"" + utf8(window) + "\"\n";
    std::fputs(message.c_str(), stderr);
    std::fflush(stderr);
    std::abort();
}

} // namespace toolkit::core
