#include "text.h"

namespace toolkit {

Text decimal(long value) {
    const std::string ascii = std::to_string(value);
    return Text(ascii.begin(), ascii.end());
}

} // namespace toolkit
