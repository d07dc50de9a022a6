#pragma once

#include <QString>
#include <QStringView>

namespace toolkit {

// The value of the number at the start of `text`, leading blanks skipped; a
// text that starts with no number gives 0. "12abc" reads as 12.
double textToNumber(QStringView text);

// The full-width digit of 0 to 9 ("３"), in which captions write a challenge's number.
inline QString fullWidthDigit(int digit) {
    return QString(QChar(0xFF10 + digit));
}

} // namespace toolkit
