#include "fonts_qt.h"

#include "text_qt.h"

#include <QStringList>

namespace toolkit::qt {

void installFontSubstitutions() {
    for (const TextView face : {kGothic, kPGothic}) {
        QStringList standIns;
        for (const TextView standIn : standInFaces(face))
            standIns.append(toQString(standIn));
        QFont::insertSubstitutions(toQString(face), standIns);
    }
}

QFont toQFont(const FontSpec& design) {
    QFont font(toQString(design.face));
    // The typing stand-ins are tried before the caption ones the table holds.
    if (design.use == FontUse::Typing) {
        // The face itself must lead, as setFamilies() replaces the family the constructor set.
        QStringList families{toQString(design.face)};
        for (const TextView standIn : standInFaces(design.face, FontUse::Typing))
            families.append(toQString(standIn));
        font.setFamilies(families);
    }
    // The floating-point setter keeps a fractional size such as 8.25.
    font.setPointSizeF(design.points);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace toolkit::qt
