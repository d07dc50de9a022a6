#pragma once

#include "catch_up.h"
#include "page.h"
#include "window.h"

#include <functional>
#include <memory>
#include <vector>

namespace toolkit::web {

// The periodic timer on the page's clock, performance.now(), woken by
// setInterval. Each wake-up asks the catch-up rule how many ticks have fallen
// due and delivers them one at a time, so a held page or a background tab's
// once-a-second timers still give a game its designed length.
class Timer : public toolkit::Timer, private Listener {
public:
    explicit Timer(int intervalMilliseconds);
    ~Timer() override;

    int interval() const override { return m_interval; }
    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return m_enabled; }
    void onTick(std::function<void()> handler) override;

private:
    void onPageEvent(PageEvent event) override;
    void deliver(int count);

    const int m_interval;
    CatchUp m_catchUp;
    bool m_enabled = false;
    int m_platformTimer = 0;
    std::vector<std::function<void()>> m_handlers;
    // Expires with the timer, which a handler may destroy along with its window.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace toolkit::web
