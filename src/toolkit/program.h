#pragma once

#include "text.h"
#include "twips.h"

#include "callback.h"
#include <memory>
#include <span>

namespace toolkit {

// What the program is while it runs: made by its start-up, kept until it ends.
class Program {
public:
    virtual ~Program() = default;
};
using StartUp = Callback<std::unique_ptr<Program>()>;

// What a platform may show beyond the program's windows, given by the program
// so that its words and its layout stay its own: a backend that draws its own
// title bars, scales its screen or stays open once the program has ended takes
// them from here, as runProgram starts. They are the program's constants and
// live as long as it does, so a backend keeps them as they are.
struct Surroundings {
    TextView closeBoxName;                // what a window's close box is called
    TextView restartCaption;              // the button that starts the ended program again
    std::span<const TwipRect> keepInView; // client areas a small screen keeps whole, scaled down evenly
};

// Sets up the platform, runs `startUp` and then the event loop until the
// program ends; returns the exit status. The program reads nothing from the
// command line; the arguments are only the platform's.
int runProgram(int& argc, char** argv, const StartUp& startUp, const Surroundings& surroundings);

// Ends the program at once: every window closes and every timer stops.
void endProgram();

} // namespace toolkit
