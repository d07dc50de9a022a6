/*
 * Drives the core's timer from the page: each wake-up delivers the ticks due by the page's clock.
 */
#include "timer.h"

#include <chrono>

namespace toolkit::web {

namespace {
CatchUp::Duration pageNow() {
    return std::chrono::duration_cast<CatchUp::Duration>(
        std::chrono::duration<double, std::milli>(page_now()));
}
} // namespace

Timer::Timer()
    : TimerBase(pageNow) {}

Timer::~Timer() {
    stopWaking();
}

void Timer::startWaking(int milliseconds) {
    m_platformTimer = page_startTimer(this, milliseconds);
}

void Timer::stopWaking() {
    // 0 stands for no timer, so a second stop, such as the destructor's, does nothing.
    if (m_platformTimer)
        page_stopTimer(m_platformTimer);
    m_platformTimer = 0;
}

void Timer::onPageEvent(PageEvent) {
    deliverDueTicks();
}

} // namespace toolkit::web
