#pragma once

#include <chrono>

namespace toolkit {

// How a periodic timer keeps time honestly: when its owner woke up late (a busy
// event loop, a held page thread, a background tab's throttled timers), it owes
// one tick for every interval of monotonic time that has passed, on the grid of
// intervals from its start. Games count ticks, so this keeps a game as long as
// designed on a slow or loaded machine. Each backend feeds it its own clock.
class CatchUp {
public:
    using Duration = std::chrono::nanoseconds;

    // Most ticks owed for one late wake-up; time beyond that is dropped. It
    // covers a whole game (500 ticks at the slower speed) twice over, a minute
    // on the toolkit's grid, so even a thread held for seconds ends with the
    // bar where the time really is.
    static constexpr int kMaxBurst = 1000;

    // Starts the grid: the first tick falls due one interval after `now`.
    void start(Duration now, Duration interval);

    // The ticks that have fallen due by `now`, at most kMaxBurst; the grid moves
    // past them. An early wake-up owes none.
    int due(Duration now);

    // When the next tick falls due, for a backend that sleeps until then.
    Duration nextDue() const { return m_nextDue; }

private:
    Duration m_interval{};
    Duration m_nextDue{};
};

} // namespace toolkit
