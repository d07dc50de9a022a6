#pragma once

#include "fonts.h"

namespace toolkit::web {

// The CSS font-family list for a design face: the face itself for the machines
// that have it, faces of the same metrics, then the Japanese faces of the
// common systems, so no caption falls back to a face without kana.
Text fontFamily(TextView face);

} // namespace toolkit::web
