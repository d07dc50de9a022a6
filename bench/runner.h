#pragma once

namespace bench {

struct Options {
    int runs = 5;          // samples behind each median
    int leakRounds = 1000; // times every screen is opened and closed
    bool printSamples = false;
};

// Runs every measurement `runs` times, each in a process of its own next to
// its floor, and prints the table of medians.
int runAll(const Options& options);

} // namespace bench
