#include "timer.h"

#include <algorithm>
#include <vector>

namespace toolkit::null {

namespace {
CatchUp::Duration& clock() {
    static CatchUp::Duration time = std::chrono::hours(1); // anything but the epoch
    return time;
}

std::vector<Timer*>& wakingTimers() {
    static std::vector<Timer*> timers;
    return timers;
}
} // namespace

CatchUp::Duration now() {
    return clock();
}

void advanceClock(std::chrono::nanoseconds by) {
    clock() += by;
    // A tick may stop, start or destroy timers: wake those still waking, once each.
    const std::vector<Timer*> waking = wakingTimers();
    for (Timer* timer : waking) {
        if (std::find(wakingTimers().begin(), wakingTimers().end(), timer) != wakingTimers().end())
            timer->deliverDueTicks();
    }
}

Timer::Timer()
    : TimerBase(now) {}

Timer::~Timer() {
    stopWaking();
}

void Timer::startWaking(int) {
    wakingTimers().push_back(this);
}

void Timer::stopWaking() {
    std::erase(wakingTimers(), this);
}

} // namespace toolkit::null
