#pragma once

// The program's side of each measurement, each run in a process of its own
// by the runner. Each reports its results with bench::report.

namespace bench {

// From process start to the menu's first paint (the runner knows the start).
int menuStartup(int argc, char* argv[]);
// Peak RSS with the menu and the nine screens open, every one in a game.
int menuMemory(int argc, char* argv[], int screens);
// The wall time of one game on each of `screens` screens started together,
// optionally with the event loop blocked for 50 ms every 500 ms.
int gameClock(int argc, char* argv[], int screens, bool fast, bool blocked);
// CPU time per tick, and CPU share, with `screens` screens in a game.
int tickCost(int argc, char* argv[], int screens);
// RSS growth over `rounds` rounds of opening, starting and closing every screen.
int openCloseGrowth(int argc, char* argv[], int rounds);

} // namespace bench
