#include "fonts.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace toolkit {

namespace {
// IPA's gothic faces share the design faces' metrics.
constexpr TextView kGothicFaces[] = {
    u"MS Gothic", u"IPAGothic", u"IPAゴシック", u"Noto Sans Mono CJK JP", u"Osaka-Mono",
};
constexpr TextView kPGothicFaces[] = {
    u"MS PGothic",
    u"IPAPGothic",
    u"IPA Pゴシック",
    u"TakaoPGothic",
};
// What a child types in the P face: the face under its other name, then the
// fixed-pitch faces, whose half-width digits are half an em as the P face's
// are (IPA's proportional face, the one Debian has, draws them 0.63 em wide).
constexpr TextView kPGothicTypingFaces[] = {
    u"MS PGothic", u"MS Gothic", u"IPAGothic", u"IPAゴシック", u"Noto Sans Mono CJK JP", u"Osaka-Mono",
};
// Japanese faces of Windows, macOS and iPadOS, ChromeOS and Android, and Linux.
// IPA's are the faces Debian installs for the program: named here, every
// engine picks them before its own fallback, which may have no kana of the
// same look (Firefox took a fallback face for the title bars).
constexpr TextView kJapaneseFaces[] = {
    u"Hiragino Sans", u"Hiragino Kaku Gothic ProN", u"Yu Gothic",        u"Meiryo",      u"Noto Sans CJK JP",
    u"Noto Sans JP",  u"Source Han Sans JP",        u"VL Gothic",        u"TakaoGothic", u"IPAPGothic",
    u"IPAGothic",     u"Droid Sans Japanese",       u"Noto Sans CJK SC",
};

// A face's own stand-ins, then the common ones: each list made whole when the
// program is compiled, so looking one up copies nothing.
template <std::size_t N> constexpr auto withJapanese(const TextView (&own)[N]) {
    std::array<TextView, N + std::size(kJapaneseFaces)> all{};
    std::copy(std::begin(kJapaneseFaces), std::end(kJapaneseFaces), std::copy(own, own + N, all.begin()));
    return all;
}
constexpr auto kGothicStandIns = withJapanese(kGothicFaces);
constexpr auto kPGothicStandIns = withJapanese(kPGothicFaces);
constexpr auto kPGothicTypingStandIns = withJapanese(kPGothicTypingFaces);
} // namespace

std::span<const TextView> standInFaces(TextView face, FontUse use) {
    if (face == kGothic)
        return kGothicStandIns;
    if (face == kPGothic && use == FontUse::Typing)
        return kPGothicTypingStandIns;
    if (face == kPGothic)
        return kPGothicStandIns;
    return kJapaneseFaces;
}

} // namespace toolkit
