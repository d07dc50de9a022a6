#pragma once

#include "fonts.h"

#include <QFont>

namespace toolkit::qt {

// Maps each design face to its stand-ins (standInFaces), which Qt tries in
// order on a machine that lacks it.
void installFontSubstitutions();

// A font as the core resolved it, face and size as given, with the stand-ins
// for what it shows.
QFont toQFont(const FontSpec& design);

} // namespace toolkit::qt
