#pragma once

#include "fonts.h"

#include <QFont>

namespace toolkit::qt {

// Maps each design face to its stand-ins (standInFaces), which Qt tries in
// order on a machine that lacks it.
void installFontSubstitutions();

// The window font of every window whose design gives none.
QFont defaultWindowFont();

// A design font made concrete; an empty one gives `windowFont`.
QFont designFont(const FontSpec& design, const QFont& windowFont);

} // namespace toolkit::qt
