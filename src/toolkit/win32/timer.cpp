/*
 * Connects the core's timer rules to a window's SetTimer wake-ups, and remembers whether one was
 * granted.
 */
#include "timer.h"

#include <chrono>

namespace toolkit::win32 {

namespace {
std::chrono::nanoseconds steadyNow() {
    return std::chrono::steady_clock::now().time_since_epoch();
}
} // namespace

Timer::Timer(HWND owner, UINT_PTR id)
    : TimerBase(steadyNow)
    , m_owner(owner)
    , m_id(id) {}

Timer::~Timer() {
    // Done here because a base destructor can no longer reach this override.
    stopWaking();
}

void Timer::startWaking(int milliseconds) {
    m_waking = SetTimer(m_owner, m_id, static_cast<UINT>(milliseconds), nullptr) != 0;
}

void Timer::stopWaking() {
    if (m_waking)
        KillTimer(m_owner, m_id);
    m_waking = false;
}

} // namespace toolkit::win32
