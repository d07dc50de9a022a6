#pragma once

#include "page.h"
#include "toolkit/core/timer_base.h"

namespace toolkit::web {

// The periodic timer (the core's rules) on the page's clock, performance.now(),
// woken by a timeout at each point of its period; catching up keeps a held
// page or a background tab's once-a-second timers from stretching a game.
class Timer : public core::TimerBase, private Listener {
public:
    Timer();
    ~Timer() override;

protected:
    void startWaking(int milliseconds) override;
    void stopWaking() override;

private:
    void onPageEvent(PageEvent event) override;

    int m_platformTimer = 0;
};

} // namespace toolkit::web
