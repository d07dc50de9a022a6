#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace toolkit {

// A periodic timer that keeps time honestly: when the event loop was busy and
// the platform timer fired late, it delivers one tick for every interval of
// monotonic time that has passed (one at a time, each a separate tick), up to a
// burst cap. Games count ticks, so this keeps a game as long as designed on a
// slow or loaded machine.
class Timer : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::nanoseconds()>;

    explicit Timer(QObject* parent = nullptr);

    void setInterval(int milliseconds);
    int interval() const { return m_interval; }

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // Most ticks delivered for one late wake-up; time beyond that is dropped.
    static constexpr int kMaxBurst = 50;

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
    void deliver(int count);

    QTimer m_platformTimer;
    Clock m_clock;
    std::chrono::nanoseconds m_nextDue{};
    int m_interval = 0;
    bool m_enabled = false;
};

} // namespace toolkit
