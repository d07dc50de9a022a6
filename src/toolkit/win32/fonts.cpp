#include "fonts_win32.h"

#include "text_win32.h"

#include <algorithm>
#include <cmath>

namespace toolkit::win32 {

namespace {
int CALLBACK noteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0; // one is enough
}

bool isInstalled(const std::wstring& face) {
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    // The field holds 32 characters with its terminator, which the zeroed query supplies.
    if (face.size() >= LF_FACESIZE)
        return false;
    face.copy(query.lfFaceName, face.size());
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &query, noteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}
} // namespace

std::wstring installedFace(TextView face, FontUse use) {
    static std::map<std::pair<Text, FontUse>, std::wstring> chosen;
    const auto key = std::make_pair(Text(face), use);
    if (const auto known = chosen.find(key); known != chosen.end())
        return known->second;
    std::wstring pick = toWide(face);
    if (!isInstalled(pick)) {
        for (const TextView standIn : standInFaces(face, use)) {
            if (isInstalled(toWide(standIn))) {
                pick = toWide(standIn);
                break;
            }
        }
    }
    chosen.emplace(key, pick);
    return pick;
}

// At 96 DPI, 9 points give 9 * 96 / 72 = 12, so a height of -12. The caller owns the handle.
HFONT createDesignFont(const FontSpec& design, int dpi) {
    LOGFONTW wanted{};
    // Negative: the size of the characters themselves, as a point size means.
    wanted.lfHeight = -static_cast<LONG>(std::lround(design.points * dpi / 72.0));
    wanted.lfWeight = FW_NORMAL;
    wanted.lfCharSet = SHIFTJIS_CHARSET;
    const std::wstring face = installedFace(design.face, design.use);
    face.copy(wanted.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    return CreateFontIndirectW(&wanted);
}

HFONT FontCache::font(const FontSpec& design, int dpi) {
    // The DPI is in the key, so fonts of an earlier DPI stay alive until clear().
    const auto key = std::make_tuple(Text(design.face), design.points, design.use, dpi);
    if (const auto known = m_fonts.find(key); known != m_fonts.end())
        return known->second;
    HFONT made = createDesignFont(design, dpi);
    m_fonts.emplace(key, made);
    return made;
}

// Handles given out earlier are invalid after this.
void FontCache::clear() {
    for (const auto& [key, font] : m_fonts)
        DeleteObject(font);
    m_fonts.clear();
}

} // namespace toolkit::win32
