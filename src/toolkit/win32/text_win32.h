#pragma once

#include "text.h"

#include <string>

namespace toolkit::win32 {

// Windows keeps its text in UTF-16 as the program does: a wchar_t is a UTF-16
// unit here, so conversion copies units and re-encodes nothing.
inline std::wstring toWide(TextView text) {
    return std::wstring(text.begin(), text.end());
}

inline Text fromWide(std::wstring_view text) {
    return Text(text.begin(), text.end());
}

} // namespace toolkit::win32
