#include "nearest_double.h"

#include <charconv>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace toolkit {

double nearestDouble(std::u16string_view digits, long exponent) {
    std::string written(digits.begin(), digits.end());
    written += 'e';
    written += std::to_string(exponent);
    // The reader leaves the value as it was when the result is past either end of the doubles.
    double value = 0.0;
    const std::from_chars_result read =
        std::from_chars(written.data(), written.data() + written.size(), value);
    if (read.ec == std::errc::result_out_of_range && static_cast<long>(digits.size()) + exponent > 0)
        return std::numeric_limits<double>::infinity();
    return value;
}

} // namespace toolkit
