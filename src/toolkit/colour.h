#pragma once

#include <QColor>
#include <cstdint>

namespace toolkit {

// Colours in the designs are written &H00BBGGRR&: the low byte is red.
constexpr QRgb fromDesignColour(std::uint32_t bbggrr) {
    return qRgb(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
}

inline QColor designColour(std::uint32_t bbggrr) {
    return QColor::fromRgb(fromDesignColour(bbggrr));
}

inline QColor rgb(int red, int green, int blue) {
    return QColor(red, green, blue);
}

} // namespace toolkit
