#pragma once

#include "catch_up.h"
#include "liveness.h"
#include "window.h"

#include "callback.h"
#include <chrono>
#include <vector>

namespace toolkit::core {

// The timer's rules, the same on every backend: it measures against a
// monotonic clock, asks the catch-up rule at each wake-up how many ticks have
// fallen due, and delivers them one at a time. A tick reaches every handler;
// no further tick comes once a handler switched the timer off or destroyed it
// with its window.
//
// A timer asked for an interval shorter than the toolkit's resolution ticks
// once per resolution instead; interval() still answers what was asked.
//
// A backend supplies its clock and a platform timer that wakes it: it starts
// and stops waking in the two hooks and calls deliverDueTicks() at each wake-up.
class TimerBase : public toolkit::Timer {
public:
    using Clock = Callback<CatchUp::Duration()>;

    // The toolkit's timer resolution. Games count ticks and leave how often
    // they come to the toolkit: 500 ticks of 60 ms make a game of 30 s at the
    // slower speed, nine sums at about 3 s a sum, the pace at which a child of
    // 5 to 8 knows a sum by heart. Finer ticks would make a game no child
    // can win, and wake the program six times as often for nothing a child
    // can see.
    static constexpr std::chrono::milliseconds kResolution{60};

    explicit TimerBase(Clock clock);
    ~TimerBase() override;

    void setInterval(int milliseconds);
    int interval() const override { return m_interval; }
    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return m_enabled; }
    void onTick(Callback<void()> handler) override;

    // The clock the timer measures against; tests put in one they move by hand.
    void setClock(Clock clock);

    // Delivers the ticks that the clock says have fallen due: the platform's wake-up.
    void deliverDueTicks();

    // One tick now, if enabled, exactly as a wake-up would deliver it.
    void fire();

protected:
    // Wake up about every `milliseconds` until stopWaking().
    virtual void startWaking(int milliseconds) = 0;
    virtual void stopWaking() = 0;
    // After every handler had a tick: where a backend lets its own tools watch.
    virtual void afterTick() {}

private:
    // The interval ticks really come at: the one asked for, never finer than the resolution.
    std::chrono::milliseconds period() const;
    void restartGrid();
    void deliver(int count);

    Clock m_clock;
    CatchUp m_catchUp;
    int m_interval = 0;
    bool m_enabled = false;
    std::vector<Callback<void()>> m_handlers;
    Liveness m_liveness;
};

} // namespace toolkit::core
