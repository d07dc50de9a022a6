#pragma once

#include "text.h"

namespace toolkit {

// The value of the number at the start of `text`, leading blanks skipped; a
// text that starts with no number gives 0. "12abc" reads as 12.
double textToNumber(TextView text);

// The full-width digit of 0 to 9 ("３"), in which captions write a challenge's number.
inline Text fullWidthDigit(int digit) {
    return Text(1, static_cast<char16_t>(u'\uFF10' + digit));
}

} // namespace toolkit
