#include "random_source.h"

#include <chrono>

namespace toolkit {

void ClockRandomSource::reseed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    m_engine.seed(
        static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

float ClockRandomSource::draw() {
    // 24 random bits fill a float's mantissa exactly, so r never rounds up to 1.
    return static_cast<float>(m_engine() >> 8) * 0x1p-24f;
}

} // namespace toolkit
