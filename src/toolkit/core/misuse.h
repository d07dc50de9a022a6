#pragma once

#include "text.h"

#include <initializer_list>
#include <string_view>

namespace toolkit::core {

// A handler asked for something its window's tables lack: a programming error
// that must not pass silently in any build, release ones included. Prints what
// was asked for and ends the program.
// The problem may come in pieces, written one after the other.
[[noreturn]] void misuse(std::initializer_list<std::string_view> problem, TextView name, TextView window);
[[noreturn]] inline void misuse(std::string_view problem, TextView name, TextView window) {
    misuse({problem}, name, window);
}

} // namespace toolkit::core
