#include "misuse.h"

#include <cstdlib>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten/console.h>
#else
#include <cstdio>
#endif

namespace toolkit::core {

// Put together by hand: the page carries no printf for one message.
void misuse(std::string_view problem, TextView name, TextView window) {
    // A terminal and a browser's console both read UTF-8.
    const std::string message =
        "pikora: " + std::string(problem) + " \"" + utf8(name) + "\" in window \"" + utf8(window) + "\"";
#ifdef __EMSCRIPTEN__
    // Straight to the page's console, as a warning like all the page's
    // standard error: the page then carries no C streams.
    emscripten_console_warn(message.c_str());
#else
    std::fputs((message + "\n").c_str(), stderr);
    std::fflush(stderr);
#endif
    std::abort();
}

} // namespace toolkit::core
