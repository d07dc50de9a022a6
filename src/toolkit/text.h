#pragma once

// Text as the program holds it everywhere: UTF-16, the form both the desktop
// toolkit and the browser keep their strings in, so a backend converts at its
// edge without re-encoding.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace toolkit {

// Texts are joined from texts, a single character written as one (u"　"):
// the page then carries one way of growing a text, not two.
using Text = std::u16string;
using TextView = std::u16string_view;

// Plain decimal, no leading zeros or blanks: "7", "-3", "180".
Text decimal(long value);

// The text in UTF-8, for what speaks bytes: a terminal, a console, a tool's output.
std::string utf8(TextView text);
// The same into `bytes`, as much as fits whole characters; returns how many
// bytes it wrote.
std::size_t utf8(TextView text, std::span<char> bytes);

} // namespace toolkit
