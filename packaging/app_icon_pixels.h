#pragma once

#include <array>
#include <cstdint>

// One size of the window icon: `size` × `size` premultiplied ARGB pixels, row
// by row.
struct IconPixels {
    int size;
    const std::uint32_t* argb;
};

// Every size of the window icon, smallest first; made at build time from the
// PNGs the desktop's icon theme also gets.
extern const std::array<IconPixels, 4> kWindowIconPixels;
