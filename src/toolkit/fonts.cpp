#include "fonts.h"

#include <QStringList>

namespace toolkit {

void installFontSubstitutions() {
    // IPA's gothic faces share the design faces' metrics: fixed-pitch for the
    // plain face, proportional for the P face. The rest are fallbacks that still
    // carry kana and kanji.
    const QStringList japaneseFallbacks = {
        QStringLiteral("Noto Sans CJK JP"),    QStringLiteral("Source Han Sans JP"),
        QStringLiteral("VL Gothic"),           QStringLiteral("TakaoGothic"),
        QStringLiteral("Droid Sans Japanese"), QStringLiteral("Noto Sans CJK SC")};
    QFont::insertSubstitutions(
        kGothic, QStringList{QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                             QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("TakaoGothic")} +
                     japaneseFallbacks);
    QFont::insertSubstitutions(kPGothic,
                               QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                                           QStringLiteral("TakaoPGothic")} +
                                   japaneseFallbacks);
}

QFont defaultWindowFont() {
    // Large enough for a child to read on the buttons, small enough that the
    // captions fit the designed 285-twip option buttons.
    return designFont(pGothic(12), QFont());
}

QFont designFont(const FontSpec& design, const QFont& windowFont) {
    if (design.face.isEmpty())
        return windowFont;
    QFont font(design.face);
    font.setPointSizeF(design.points);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace toolkit
