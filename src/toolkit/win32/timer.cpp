#include "timer.h"

namespace toolkit::win32 {

namespace {
std::chrono::nanoseconds steadyNow() {
    return std::chrono::steady_clock::now().time_since_epoch();
}
} // namespace

Timer::Timer(HWND owner, UINT_PTR id, int intervalMilliseconds)
    : m_owner(owner)
    , m_id(id)
    , m_interval(intervalMilliseconds)
    , m_clock(steadyNow) {}

Timer::~Timer() {
    *m_alive = false;
    if (m_enabled)
        KillTimer(m_owner, m_id);
}

void Timer::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled && m_interval > 0) {
        m_catchUp.start(m_clock(), std::chrono::milliseconds(m_interval));
        SetTimer(m_owner, m_id, static_cast<UINT>(m_interval), nullptr);
    } else {
        KillTimer(m_owner, m_id);
    }
}

void Timer::setClock(Clock clock) {
    m_clock = std::move(clock);
    m_catchUp.start(m_clock(), std::chrono::milliseconds(m_interval));
}

void Timer::deliverDueTicks() {
    if (m_enabled)
        deliver(m_catchUp.due(m_clock()));
}

void Timer::deliver(int count) {
    const std::weak_ptr<bool> alive = m_alive;
    for (int i = 0; i < count && !alive.expired() && m_enabled; ++i) {
        if (m_handler) {
            const std::function<void()> handler = m_handler;
            handler();
        }
    }
}

} // namespace toolkit::win32
