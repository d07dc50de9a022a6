#pragma once

#include "catch_up.h"
#include "window.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>

namespace toolkit::win32 {

// The periodic timer on SetTimer. Windows wakes it at its own granularity
// (often 15.6 ms for a 10 ms interval), so each WM_TIMER asks the catch-up rule
// how many ticks have fallen due on the monotonic clock and delivers them one
// at a time.
class Timer : public toolkit::Timer {
public:
    using Clock = std::function<std::chrono::nanoseconds()>;

    Timer(HWND owner, UINT_PTR id, int intervalMilliseconds);
    ~Timer() override;

    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return m_enabled; }
    int interval() const override { return m_interval; }
    UINT_PTR id() const { return m_id; }
    void onTick(std::function<void()> handler) override { m_handler = std::move(handler); }

    // The clock the timer measures against; tests inject their own.
    void setClock(Clock clock);

    // Delivers the ticks the clock says have fallen due: the owner's WM_TIMER.
    void deliverDueTicks();

private:
    void deliver(int count);

    HWND m_owner;
    UINT_PTR m_id;
    int m_interval;
    bool m_enabled = false;
    Clock m_clock;
    CatchUp m_catchUp;
    std::function<void()> m_handler;
    // Dropped with the timer: a tick handler that ends its window's life
    // stops the burst it was called from.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace toolkit::win32
