#pragma once

#include "toolkit/core/timer_base.h"

#include <chrono>

namespace toolkit::null {

// The one clock of the null backend: monotonic time that moves only when a
// test moves it. Moving it wakes every running timer once, as a platform
// timer that woke up that late would, so a long step delivers the ticks it
// owes by the catch-up rule.
void advanceClock(std::chrono::nanoseconds by);
CatchUp::Duration now();

// A timer (the core's rules) woken only by advanceClock().
class Timer : public core::TimerBase {
public:
    Timer();
    ~Timer() override;

protected:
    void startWaking(int milliseconds) override;
    void stopWaking() override;
};

} // namespace toolkit::null
