#include "timer.h"

#include <chrono>

namespace toolkit::qt {

namespace {
std::chrono::nanoseconds steadyNow() {
    return std::chrono::steady_clock::now().time_since_epoch();
}
} // namespace

Timer::Timer()
    : TimerBase(steadyNow) {
    // A coarse timer would stretch every game; ask for the precise kind.
    m_platformTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_platformTimer, &QTimer::timeout, this, [this] { deliverDueTicks(); });
}

Timer::~Timer() = default;

void Timer::startWaking(int milliseconds) {
    m_platformTimer.start(milliseconds);
}

void Timer::stopWaking() {
    m_platformTimer.stop();
}

} // namespace toolkit::qt
