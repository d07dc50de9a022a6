#pragma once

#include <QFont>
#include <QString>

namespace toolkit {

// The Japanese faces the designs name, kept by name: the substitutions below
// decide what draws them on a machine that lacks them.
inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

// A font as the designs give it. An empty face means "the window's font".
struct FontSpec {
    QString face;
    double points = 0;
};

inline FontSpec gothic(double points) {
    return {kGothic, points};
}
inline FontSpec pGothic(double points) {
    return {kPGothic, points};
}

// Maps the design faces to metric-compatible free faces first, then to other
// Japanese faces, so no caption falls back to a Latin face that shows boxes.
void installFontSubstitutions();

// The window font of every window whose design gives none.
QFont defaultWindowFont();

// A design font made concrete; an empty one gives `windowFont`.
QFont designFont(const FontSpec& design, const QFont& windowFont);

} // namespace toolkit
