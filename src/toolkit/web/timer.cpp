#include "timer.h"

#include <chrono>

namespace toolkit::web {

namespace {
CatchUp::Duration pageNow() {
    return std::chrono::duration_cast<CatchUp::Duration>(
        std::chrono::duration<double, std::milli>(page_now()));
}
} // namespace

Timer::Timer(int intervalMilliseconds)
    : m_interval(intervalMilliseconds) {}

Timer::~Timer() {
    setEnabled(false);
}

void Timer::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled && m_interval > 0) {
        m_catchUp.start(pageNow(), std::chrono::milliseconds(m_interval));
        m_platformTimer = page_startTimer(this, m_interval);
    } else if (m_platformTimer) {
        page_stopTimer(m_platformTimer);
        m_platformTimer = 0;
    }
}

void Timer::onTick(std::function<void()> handler) {
    m_handlers.push_back(std::move(handler));
}

void Timer::onPageEvent(PageEvent) {
    if (m_enabled)
        deliver(m_catchUp.due(pageNow()));
}

void Timer::deliver(int count) {
    // A handler may switch the timer off, or close or destroy the window that owns it.
    const std::weak_ptr<bool> alive = m_alive;
    for (int i = 0; i < count && !alive.expired() && m_enabled; ++i) {
        for (std::size_t h = 0; !alive.expired() && m_enabled && h < m_handlers.size(); ++h) {
            const std::function<void()> handler = m_handlers[h];
            handler();
        }
    }
}

} // namespace toolkit::web
