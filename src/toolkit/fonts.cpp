#include "fonts.h"

#include <algorithm>
#include <initializer_list>

namespace toolkit {

namespace {
// IPA's gothic faces share the design faces' metrics.
constexpr std::initializer_list<TextView> kGothicFaces = {
    u"MS Gothic", u"IPAGothic", u"IPAゴシック", u"Noto Sans Mono CJK JP", u"Osaka-Mono",
};
constexpr std::initializer_list<TextView> kPGothicFaces = {
    u"MS PGothic",
    u"IPAPGothic",
    u"IPA Pゴシック",
    u"TakaoPGothic",
};
// What a child types in the P face: the face under its other name, then the
// fixed-pitch faces, whose half-width digits are half an em as the P face's
// are (IPA's proportional face, the one Debian has, draws them 0.63 em wide).
constexpr std::initializer_list<TextView> kPGothicTypingFaces = {
    u"MS PGothic", u"MS Gothic", u"IPAGothic", u"IPAゴシック", u"Noto Sans Mono CJK JP", u"Osaka-Mono",
};
// Japanese faces of Windows, macOS and iPadOS, ChromeOS and Android, and Linux.
// IPA's are the faces Debian installs for the program: named here, every
// engine picks them before its own fallback, which may have no kana of the
// same look (Firefox took a fallback face for the title bars).
constexpr std::initializer_list<TextView> kJapaneseFaces = {
    u"Hiragino Sans", u"Hiragino Kaku Gothic ProN", u"Yu Gothic",        u"Meiryo",      u"Noto Sans CJK JP",
    u"Noto Sans JP",  u"Source Han Sans JP",        u"VL Gothic",        u"TakaoGothic", u"IPAPGothic",
    u"IPAGothic",     u"Droid Sans Japanese",       u"Noto Sans CJK SC",
};
} // namespace

std::vector<TextView> standInFaces(TextView face, FontUse use) {
    std::initializer_list<TextView> own;
    if (face == kGothic)
        own = kGothicFaces;
    else if (face == kPGothic && use == FontUse::Typing)
        own = kPGothicTypingFaces;
    else if (face == kPGothic)
        own = kPGothicFaces;
    std::vector<TextView> faces(own.size() + kJapaneseFaces.size());
    std::copy(kJapaneseFaces.begin(), kJapaneseFaces.end(), std::copy(own.begin(), own.end(), faces.begin()));
    return faces;
}

} // namespace toolkit
