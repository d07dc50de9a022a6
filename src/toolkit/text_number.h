#pragma once

#include "text.h"

namespace toolkit {

// The value of the number at the start of `text`, leading blanks skipped; a
// text that starts with no number gives 0. "12abc" reads as 12.
double textToNumber(TextView text);

} // namespace toolkit
