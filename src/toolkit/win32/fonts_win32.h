#pragma once

#include "fonts.h"

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

namespace toolkit::win32 {

// The face GDI is asked for when a design names `face` for `use`: the face
// itself when the system has it, else its first stand-in that is installed.
std::wstring installedFace(TextView face, FontUse use = FontUse::Captions);

// A design font at `dpi`: regular weight, character set 128 (Japanese).
HFONT createDesignFont(const FontSpec& design, int dpi);

// The fonts of one window at its DPI, made once each and freed together.
class FontCache {
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache() { clear(); }

    HFONT font(const FontSpec& design, int dpi);
    void clear();

private:
    std::map<std::tuple<Text, double, FontUse, int>, HFONT> m_fonts;
};

} // namespace toolkit::win32
