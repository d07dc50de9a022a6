#include "nearest_double.h"

#include "page.h"

namespace toolkit {

double nearestDouble(const std::u16string& digits, long exponent) {
    return web::page_nearestDouble(digits.c_str(), static_cast<int>(exponent));
}

} // namespace toolkit
