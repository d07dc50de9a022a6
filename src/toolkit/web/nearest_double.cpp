/*
 * Has the page convert the digits, passing their count because a view needs no terminator.
 */
#include "nearest_double.h"

#include "page.h"

namespace toolkit {

double nearestDouble(std::u16string_view digits, long exponent) {
    return web::page_nearestDouble(digits.data(), static_cast<int>(digits.size()),
                                   static_cast<int>(exponent));
}

} // namespace toolkit
