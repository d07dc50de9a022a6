#pragma once

#include "fonts.h"

#include <QFont>

namespace toolkit::qt {

// Maps the design faces to metric-compatible free faces first, then to other
// Japanese faces, so no caption falls back to a Latin face that shows boxes.
void installFontSubstitutions();

// The window font of every window whose design gives none.
QFont defaultWindowFont();

// A design font made concrete; an empty one gives `windowFont`.
QFont designFont(const FontSpec& design, const QFont& windowFont);

} // namespace toolkit::qt
