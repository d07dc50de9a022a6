#pragma once

#include "fonts.h"

namespace toolkit::web {

// The CSS font-family list for a design face: the face itself for the machines
// that have it, faces of the same metrics, then the Japanese faces of the
// common systems, so no caption falls back to a face without kana, and last
// the `generic` families, sans-serif unless given.
Text fontFamily(TextView face);
Text fontFamily(TextView face, TextView generic, FontUse use = FontUse::Captions);
// The list for a font as the core resolved it, for what it shows.
Text fontFamily(const FontSpec& font);

} // namespace toolkit::web
