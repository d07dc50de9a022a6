#pragma once

#include "toolkit/core/timer_base.h"

#include <windows.h>

namespace toolkit::win32 {

// The periodic timer (the core's rules) woken by SetTimer on its window and
// measured on the monotonic clock. Windows wakes it at its own granularity,
// often in steps of 15.6 ms; the catch-up rule turns each WM_TIMER
// into the ticks that have fallen due since.
class Timer : public core::TimerBase {
public:
    Timer(HWND owner, UINT_PTR id);
    ~Timer() override;

    UINT_PTR id() const { return m_id; }

protected:
    void startWaking(int milliseconds) override;
    void stopWaking() override;

private:
    HWND m_owner;
    UINT_PTR m_id;
    bool m_waking = false;
};

} // namespace toolkit::win32
