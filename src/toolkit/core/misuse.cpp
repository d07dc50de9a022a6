#include "misuse.h"

#include <cstdio>
#include <cstdlib>

namespace toolkit::core {

void misuse(std::string_view problem, TextView name, TextView window) {
    // A terminal and a browser's console both read UTF-8.
    std::fprintf(stderr, "pikora: %.*s \"%s\" in window \"%s\"\n", static_cast<int>(problem.size()),
                 problem.data(), utf8(name).c_str(), utf8(window).c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace toolkit::core
