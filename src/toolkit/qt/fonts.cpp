#include "fonts_qt.h"

#include "text_qt.h"

#include <QStringList>

namespace toolkit::qt {

void installFontSubstitutions() {
    // IPA's gothic faces share the design faces' metrics: fixed-pitch for the
    // plain face, proportional for the P face. The rest are fallbacks that still
    // carry kana and kanji.
    const QStringList japaneseFallbacks = {
        QStringLiteral("Noto Sans CJK JP"),    QStringLiteral("Source Han Sans JP"),
        QStringLiteral("VL Gothic"),           QStringLiteral("TakaoGothic"),
        QStringLiteral("Droid Sans Japanese"), QStringLiteral("Noto Sans CJK SC")};
    QFont::insertSubstitutions(toQString(kGothic),
                               QStringList{QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                                           QStringLiteral("Noto Sans Mono CJK JP"),
                                           QStringLiteral("TakaoGothic")} +
                                   japaneseFallbacks);
    QFont::insertSubstitutions(toQString(kPGothic),
                               QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                                           QStringLiteral("TakaoPGothic")} +
                                   japaneseFallbacks);
}

QFont defaultWindowFont() {
    return designFont(toolkit::defaultWindowFont(), QFont());
}

QFont designFont(const FontSpec& design, const QFont& windowFont) {
    if (design.isWindowFont())
        return windowFont;
    QFont font(toQString(design.face));
    font.setPointSizeF(design.points);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace toolkit::qt
