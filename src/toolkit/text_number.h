#pragma once

#include <QStringView>

namespace toolkit {

// The value of the number at the start of `text`, leading blanks skipped; a
// text that starts with no number gives 0. "12abc" reads as 12.
double textToNumber(QStringView text);

} // namespace toolkit
