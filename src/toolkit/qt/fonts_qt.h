#pragma once

#include "fonts.h"

#include <QFont>

namespace toolkit::qt {

// Maps each design face to its stand-ins (standInFaces), which Qt tries in
// order on a machine that lacks it.
void installFontSubstitutions();

// The window font of every window whose design gives none.
QFont defaultWindowFont();

// A design's font, face and size as given (never the window font: core::designFont picks that).
QFont toQFont(const FontSpec& design);

} // namespace toolkit::qt
