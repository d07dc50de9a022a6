#pragma once

// Text as the program holds it everywhere: UTF-16, the form both the desktop
// toolkit and the browser keep their strings in, so a backend converts at its
// edge without re-encoding.

#include <string>
#include <string_view>

namespace toolkit {

using Text = std::u16string;
using TextView = std::u16string_view;

// Plain decimal, no leading zeros or blanks: "7", "-3", "180".
Text decimal(long value);

// The text in UTF-8, for what speaks bytes: a terminal, a console, a tool's output.
std::string utf8(TextView text);

} // namespace toolkit
