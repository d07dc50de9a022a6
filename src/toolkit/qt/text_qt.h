#pragma once

#include "colour.h"
#include "text.h"

#include <QColor>
#include <QString>

// Where the program's own values meet Qt's.
namespace toolkit::qt {

inline QString toQString(TextView text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline Text fromQString(const QString& text) {
    return text.toStdU16String();
}

inline QColor toQColor(Colour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

} // namespace toolkit::qt
