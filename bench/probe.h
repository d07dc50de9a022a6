#pragma once

// What the program's benchmark and its bare floor measure, measured the same
// way on both sides so that their ratio means something.

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <time.h>
#include <unistd.h>

namespace bench {

// CLOCK_MONOTONIC is one clock for every process on the machine, so a parent
// can read it before spawning a child and the child at its first paint.
inline std::int64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// CPU time of every thread of this process, user and system.
inline std::int64_t processCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// A "Vm…:  1234 kB" line of /proc/self/status, in KiB; -1 when absent.
inline long statusKiB(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}

inline long peakRssKiB() {
    return statusKiB("VmHWM");
}
inline long rssKiB() {
    return statusKiB("VmRSS");
}

// One result for the runner; the marker keeps Qt's own messages on the same
// stream from being read as results.
inline void report(const char* key, double value) {
    std::printf("@%s=%.9g\n", key, value);
    std::fflush(stdout);
}

// Leaves without tearing the windows down: teardown is not what is measured,
// and skipping it keeps the runs short.
[[noreturn]] inline void finish() {
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(0);
}

// Runs the event loop for `ms` milliseconds, asleep while there is nothing to do.
inline void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Calls `then` once, when the first paint of a window has been flushed to the
// screen: the repaint manager paints and flushes in one go, so a zero timer
// queued from the paint event runs after both.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> then)
        : m_then(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, this, m_then);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_then;
    bool m_seen = false;
};

// Ticks counted over a window of steady running, after a warm-up.
class TickWindow {
public:
    TickWindow(int warmUpTicks, int measuredTicks)
        : m_begin(warmUpTicks)
        , m_end(warmUpTicks + measuredTicks) {}

    // Call once per delivered tick, on any window; quits the loop at the end.
    void tick() {
        ++m_ticks;
        if (m_ticks == m_begin) {
            m_cpu0 = processCpuNs();
            m_wall0 = monotonicNs();
        } else if (m_ticks == m_end) {
            m_cpu1 = processCpuNs();
            m_wall1 = monotonicNs();
            QCoreApplication::quit();
        }
    }

    void reportResults() const {
        const double cpu = static_cast<double>(m_cpu1 - m_cpu0);
        report("cpu_per_tick_us", cpu / (m_end - m_begin) / 1000.0);
        report("cpu_share", cpu / static_cast<double>(m_wall1 - m_wall0));
    }

private:
    int m_begin;
    int m_end;
    int m_ticks = 0;
    std::int64_t m_cpu0 = 0, m_cpu1 = 0, m_wall0 = 0, m_wall1 = 0;
};

// How long a tick measurement runs at a tick every 60 ms: 0.3 s to settle,
// then three seconds of ticks per window.
inline constexpr int kWarmUpTicks = 5;
inline constexpr int kMeasuredTicks = 50;

} // namespace bench
