#pragma once

#include "catch_up.h"
#include "window.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace toolkit::qt {

// The periodic timer on a precise QTimer. Each wake-up asks the catch-up rule
// how many ticks have fallen due on the monotonic clock and delivers them one
// at a time, each a separate tick.
class Timer : public QObject, public toolkit::Timer {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::nanoseconds()>;

    explicit Timer(QObject* parent = nullptr);

    void setInterval(int milliseconds);
    int interval() const override { return m_interval; }

    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return m_enabled; }

    void onTick(std::function<void()> handler) override;

    // The monotonic clock the timer measures against; tests inject their own.
    void setClock(Clock clock);

    // Delivers the ticks that the clock says have fallen due. The platform timer
    // calls this; tests may call it after moving an injected clock.
    void deliverDueTicks();

    // One tick now, if enabled, exactly as the platform would deliver it.
    void fire();

Q_SIGNALS:
    void tick();

private:
    void restartGrid();
    void deliver(int count);

    QTimer m_platformTimer;
    Clock m_clock;
    CatchUp m_catchUp;
    int m_interval = 0;
    bool m_enabled = false;
};

} // namespace toolkit::qt
