#include "application.h"
#include "program.h"
#include "toolkit/core/window_base.h"

#include <QApplication>

namespace toolkit {

// The window manager draws the close boxes, the screen is the desktop's, and
// the program is gone once it ends: nothing of the surroundings is needed.
int runProgram(int& argc, char** argv, const StartUp& startUp, const Surroundings&) {
    qt::choosePlatform();
    qt::useOnlyARunningSessionBus();
    qt::readFontConfigurationAhead();
    QApplication app(argc, argv);
    qt::setUpApplication();
    std::unique_ptr<Program> program = startUp();
    const int status = QApplication::exec();
    // Every window goes before the application does.
    program.reset();
    return status;
}

void endProgram() {
    core::closeEveryWindow();
    QCoreApplication::quit();
}

} // namespace toolkit
