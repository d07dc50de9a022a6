#pragma once

// The test's clock for a backend whose timers are the core's (core::TimerBase):
// each timer is handed the one clock, and a wake-up is its deliverDueTicks().

#include "toolkit/core/window_base.h"

#include <chrono>

namespace contract::probe::core_clock {

inline std::chrono::nanoseconds& now() {
    static std::chrono::nanoseconds time = std::chrono::hours(1);
    return time;
}

inline toolkit::core::TimerBase& timerOf(toolkit::Window& window, toolkit::TextView timer) {
    return static_cast<toolkit::core::WindowBase&>(window).timerBase(timer);
}

inline void use(toolkit::Window& window, toolkit::TextView timer) {
    timerOf(window, timer).setClock([] { return now(); });
}

inline void advance(toolkit::Window& window, toolkit::TextView timer, std::chrono::milliseconds by) {
    now() += by;
    timerOf(window, timer).deliverDueTicks();
}

} // namespace contract::probe::core_clock
