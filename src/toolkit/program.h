#pragma once

#include <functional>
#include <memory>

namespace toolkit {

// What the program is while it runs: made by its start-up, kept until it ends.
class Program {
public:
    virtual ~Program() = default;
};
using StartUp = std::function<std::unique_ptr<Program>()>;

// Sets up the platform, runs `startUp` and then the event loop until the
// program ends; returns the exit status. The program reads nothing from the
// command line; the arguments are only the platform's.
int runProgram(int& argc, char** argv, const StartUp& startUp);

// Ends the program at once: every window closes and every timer stops.
void endProgram();

} // namespace toolkit
