#pragma once

#include "toolkit/core/timer_base.h"

#include <QObject>
#include <QTimer>

namespace toolkit::qt {

// The periodic timer (the core's rules) woken by a precise QTimer and
// measured on the monotonic clock. Its one owner is the core, with its window
// (no QObject parent); it is named as in the design and found through
// Form::platformTimer(). tick() follows every handler of a tick, for tests and benchmarks.
class Timer : public QObject, public core::TimerBase {
    Q_OBJECT
public:
    Timer();
    ~Timer() override;

Q_SIGNALS:
    void tick();

protected:
    void startWaking(int milliseconds) override;
    void stopWaking() override;
    void afterTick() override { Q_EMIT tick(); }

private:
    QTimer m_platformTimer;
};

} // namespace toolkit::qt
