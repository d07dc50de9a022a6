#include "timer_base.h"

#include <algorithm>
#include <chrono>

namespace toolkit::core {

TimerBase::TimerBase(Clock clock)
    : m_clock(std::move(clock)) {}

// A backend stops its platform timer in its own destructor: the hook is gone by now.
TimerBase::~TimerBase() = default;

std::chrono::milliseconds TimerBase::period() const {
    if (m_interval <= 0)
        return std::chrono::milliseconds::zero(); // no interval, no ticks
    return std::max(std::chrono::milliseconds(m_interval), kResolution);
}

void TimerBase::restartGrid() {
    m_catchUp.start(m_clock(), period());
}

void TimerBase::setInterval(int milliseconds) {
    m_interval = milliseconds;
    if (!m_enabled)
        return;
    stopWaking();
    if (m_interval > 0) {
        restartGrid();
        startWaking(static_cast<int>(period().count()));
    }
}

void TimerBase::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled && m_interval > 0) {
        restartGrid();
        startWaking(static_cast<int>(period().count()));
    } else if (!enabled) {
        stopWaking();
    }
}

void TimerBase::onTick(Callback<void()> handler) {
    m_handlers.push_back(std::move(handler));
}

void TimerBase::setClock(Clock clock) {
    m_clock = std::move(clock);
    restartGrid();
}

void TimerBase::deliverDueTicks() {
    if (m_enabled)
        deliver(m_catchUp.due(m_clock()));
}

void TimerBase::fire() {
    deliver(1);
}

void TimerBase::deliver(int count) {
    const Liveness::Watch self = m_liveness.watch();
    for (int i = 0; i < count && self.alive() && m_enabled; ++i) {
        for (std::size_t h = 0; self.alive() && h < m_handlers.size(); ++h) {
            // A copy runs: a handler may add another, or destroy the timer with its handlers.
            const Callback<void()> handler = m_handlers[h];
            handler();
        }
        if (self.alive())
            afterTick();
    }
}

} // namespace toolkit::core
