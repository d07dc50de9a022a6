#pragma once

#include "text.h"

#include <string_view>

namespace toolkit::core {

// A handler asked for something its window's tables lack: a programming error
// that must not pass silently in any build, release ones included. Prints what
// was asked for and ends the program.
[[noreturn]] void misuse(std::string_view problem, TextView name, TextView window);

} // namespace toolkit::core
