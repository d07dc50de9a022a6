#pragma once

#include "toolkit/core/timer_base.h"

#include <QObject>
#include <QTimer>

namespace toolkit::qt {

// The periodic timer (the core's rules) woken by a precise QTimer and
// measured on the monotonic clock. A QObject child of its window, named as in
// the design; tick() follows every handler of a tick, for tests and benchmarks.
class Timer : public QObject, public core::TimerBase {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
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
