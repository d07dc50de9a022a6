#include "timer.h"

#include <QPointer>

namespace toolkit::qt {

namespace {
std::chrono::nanoseconds steadyNow() {
    return std::chrono::steady_clock::now().time_since_epoch();
}
} // namespace

Timer::Timer(QObject* parent)
    : QObject(parent)
    , m_clock(steadyNow) {
    // A coarse timer would stretch every game; ask for the precise kind.
    m_platformTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_platformTimer, &QTimer::timeout, this, &Timer::deliverDueTicks);
}

void Timer::restartGrid() {
    m_catchUp.start(m_clock(), std::chrono::milliseconds(m_interval));
}

void Timer::setInterval(int milliseconds) {
    m_interval = milliseconds;
    m_platformTimer.setInterval(milliseconds);
    if (m_enabled)
        restartGrid();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled && m_interval > 0) {
        restartGrid();
        m_platformTimer.start();
    } else {
        m_platformTimer.stop();
    }
}

void Timer::onTick(std::function<void()> handler) {
    connect(this, &Timer::tick, this, std::move(handler));
}

void Timer::setClock(Clock clock) {
    m_clock = std::move(clock);
    restartGrid();
}

void Timer::deliverDueTicks() {
    if (!m_enabled)
        return;
    deliver(m_catchUp.due(m_clock()));
}

void Timer::fire() {
    deliver(1);
}

void Timer::deliver(int count) {
    // A handler may switch the timer off, or close the window that owns it.
    const QPointer<Timer> self(this);
    for (int i = 0; i < count && self && m_enabled; ++i)
        Q_EMIT tick();
}

} // namespace toolkit::qt
