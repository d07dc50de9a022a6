#include "misuse.h"

#include <cstdlib>
#include <span>

#ifdef __EMSCRIPTEN__
#include <emscripten/console.h>
#else
#include <cstdio>
#endif

namespace toolkit::core {

// Put together by hand in a buffer, a very long name cut short: the page
// carries neither printf nor narrow strings for one message.
void misuse(std::initializer_list<std::string_view> problem, TextView name, TextView window) {
    // A terminal and a browser's console both read UTF-8.
    char message[1024];
    const std::span<char> room(message, sizeof message - 1); // and the terminating 0
    std::size_t size = 0;
    const auto add = [&](std::string_view bytes) { size += bytes.copy(message + size, room.size() - size); };
    add("pikora: ");
    for (const std::string_view piece : problem)
        add(piece);
    add(" \"");
    size += utf8(name, room.subspan(size));
    add("\" in window \"");
    size += utf8(window, room.subspan(size));
    add("\"");
    message[size] = '\0';
#ifdef __EMSCRIPTEN__
    // Straight to the page's console, as a warning like all the page's
    // standard error: the page then carries no C streams.
    emscripten_console_warn(message);
#else
    std::fputs(message, stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
#endif
    std::abort();
}

} // namespace toolkit::core
