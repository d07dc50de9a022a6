#pragma once

#include "text.h"

#include <span>

namespace toolkit {

// The Japanese faces the designs name, kept by name: each backend decides what
// draws them on a machine that lacks them.
inline constexpr TextView kGothic = u"ＭＳ ゴシック";
inline constexpr TextView kPGothic = u"ＭＳ Ｐゴシック";

// What a font shows: the captions the designs wrote, or what a child types
// into a box. The design faces give half-width digits half an em, and a box
// is designed for that: a two-digit answer wider than it scrolls the box and
// hides its first digit.
enum class FontUse { Captions, Typing };

// The faces that stand in for `face` on a machine that lacks it, best first:
// the design face under its other names and faces of the same metrics
// (fixed-pitch for the plain face, proportional for the P face), then the
// Japanese gothic faces of the common systems, so no caption falls back to a
// face without kana. For typing, the P face's stand-ins are the fixed-pitch
// ones: the proportional stand-ins draw digits 0.63 em wide. Every backend
// asks here.
std::span<const TextView> standInFaces(TextView face, FontUse use = FontUse::Captions);

// A font as the designs give it. An empty face means "the window's font".
// The face is one of the names above, or another that lives as long as the
// program: a font is kept by the windows it is given to.
struct FontSpec {
    TextView face;
    double points = 0;
    FontUse use = FontUse::Captions; // the core sets Typing for boxes

    constexpr bool isWindowFont() const { return face.empty(); }
};

constexpr FontSpec gothic(double points) {
    return {kGothic, points};
}
constexpr FontSpec pGothic(double points) {
    return {kPGothic, points};
}

// The window font of every window whose design gives none: large enough for a
// child to read on the buttons, small enough that the captions fit the designed
// 285-twip option buttons.
constexpr FontSpec defaultWindowFont() {
    return pGothic(12);
}

} // namespace toolkit
