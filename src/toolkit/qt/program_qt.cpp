#include "application.h"
#include "program.h"
#include "toolkit/core/window_base.h"

#include <QApplication>

namespace toolkit {

int runProgram(int& argc, char** argv, const StartUp& startUp) {
    qt::choosePlatform();
    QApplication app(argc, argv);
    qt::setUpApplication();
    std::unique_ptr<Program> program = startUp();
    const int status = QApplication::exec();
    // Every window goes before the application does.
    program.reset();
    return status;
}

void endProgram() {
    for (core::WindowBase* window : core::WindowBase::openWindows())
        window->close();
    QCoreApplication::quit();
}

} // namespace toolkit
