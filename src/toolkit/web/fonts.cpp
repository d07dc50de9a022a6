#include "fonts_web.h"

#include <initializer_list>

namespace toolkit::web {

namespace {
// Japanese faces of Windows, macOS and iPadOS, ChromeOS and Android, and Linux.
constexpr std::initializer_list<TextView> kJapaneseFaces = {
    u"Hiragino Sans", u"Hiragino Kaku Gothic ProN", u"Yu Gothic", u"Meiryo",      u"Noto Sans CJK JP",
    u"Noto Sans JP",  u"Source Han Sans JP",        u"VL Gothic", u"TakaoGothic", u"Droid Sans Japanese",
};

// Other names of the design faces, and faces of the same kind (fixed-pitch or
// proportional), come straight after them.
constexpr std::initializer_list<TextView> kGothicFaces = {
    u"MS Gothic", u"IPAGothic", u"IPAゴシック", u"Noto Sans Mono CJK JP", u"Osaka-Mono",
};
constexpr std::initializer_list<TextView> kPGothicFaces = {
    u"MS PGothic",
    u"IPAPGothic",
    u"IPA Pゴシック",
    u"TakaoPGothic",
};

void append(Text& list, TextView face) {
    list += u'"';
    list += face;
    list += u"\", ";
}
} // namespace

Text fontFamily(TextView face) {
    Text list;
    append(list, face);
    if (face == kGothic) {
        for (TextView same : kGothicFaces)
            append(list, same);
    } else if (face == kPGothic) {
        for (TextView same : kPGothicFaces)
            append(list, same);
    }
    for (TextView japanese : kJapaneseFaces)
        append(list, japanese);
    return list + u"sans-serif";
}

FontSpec designFont(const FontSpec& design, const FontSpec& windowFont) {
    return design.isWindowFont() ? windowFont : design;
}

} // namespace toolkit::web
