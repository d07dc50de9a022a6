#include "form.h"
#include "program.h"

#include <memory>

namespace toolkit {

namespace {
bool ended = false;
} // namespace

// There is no event loop to wait in: the program starts, what it posted runs,
// and it ends. Tests make their windows themselves and drive them. Nothing
// is shown around the windows, so the surroundings go unused.
int runProgram(int&, char**, const StartUp& startUp, const Surroundings&) {
    ended = false;
    std::unique_ptr<Program> program = startUp();
    null::runPosted();
    program.reset();
    return 0;
}

void endProgram() {
    ended = true;
    core::closeEveryWindow();
}

} // namespace toolkit

namespace toolkit::null {

bool hasEnded() {
    return toolkit::ended;
}

} // namespace toolkit::null
