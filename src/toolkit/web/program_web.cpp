// The browser backend: the program's windows on a web page, built with
// Emscripten. What it does differently from the desktop:
// - The page is the screen: windows sit on a desk element that fills the
//   viewport, and window positions are page positions, 15 twips a CSS pixel.
// - Title bars are drawn by the page (icon, caption, close box), and windows
//   move and come to the front there; the desk scales down evenly to fit a
//   small screen.
// - Controls are the browser's own elements; Tab moves the focus along the
//   design's stops within a window, as the desktop's window manager keeps it.
// - Drawing goes to a canvas that keeps what was drawn and draws it again at a
//   new pixel ratio.
// - Timers run on performance.now(), woken by setInterval.
// - Ending the program leaves the page open, with a button that starts again.
// - main() returns once the program has started; the page's event loop runs on.

#include "form.h"
#include "page.h"
#include "program.h"
#include "twips_web.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <vector>

namespace toolkit::web {

namespace {
std::vector<std::function<void()>>& deferredTasks() {
    static std::vector<std::function<void()>> tasks;
    return tasks;
}

// The program that runs now, and how to start it again.
struct Run : Listener {
    StartUp startUp;
    Text restartCaption;
    std::unique_ptr<Program> program;
    bool ending = false;

    void start() {
        program = startUp();
        page_ready();
    }
    // The restart button.
    void onPageEvent(PageEvent) override {
        page_removeRestart();
        start();
    }
};

Run& run() {
    static Run run;
    return run;
}

void setUpDesk(const Surroundings& surroundings) {
    page_nameCloseBoxes(Text(surroundings.closeBoxName).c_str());
    for (const TwipRect& area : surroundings.keepInView) {
        const PixelRect client = pixels(area);
        page_keepInView(client.left, client.top, client.width, client.height);
    }
}
} // namespace

void defer(std::function<void()> task) {
    std::vector<std::function<void()>>& tasks = deferredTasks();
    tasks.push_back(std::move(task));
    if (tasks.size() == 1)
        page_queueDeferred();
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void pikora_page_event(Listener* listener, int event) {
    listener->onPageEvent(static_cast<PageEvent>(event));
}

// Tasks deferred while these run wait for the next turn.
EMSCRIPTEN_KEEPALIVE void pikora_run_deferred() {
    const std::vector<std::function<void()>> tasks = std::move(deferredTasks());
    deferredTasks().clear();
    for (const auto& task : tasks)
        task();
}
}

} // namespace toolkit::web

namespace toolkit {

int runProgram(int&, char**, const StartUp& startUp, const Surroundings& surroundings) {
    web::setUpDesk(surroundings);
    web::run().startUp = startUp;
    web::run().restartCaption = surroundings.restartCaption;
    web::run().start();
    return 0;
}

// Every window closes now and reports it; the program itself goes once the
// handler that ended it has returned, and the desk offers to start again.
void endProgram() {
    web::Run& current = web::run();
    if (current.ending || !current.program)
        return;
    current.ending = true;
    for (web::Form* form : web::Form::openWindows())
        form->close();
    web::defer([&current] {
        current.program.reset();
        current.ending = false;
        web::page_showRestart(&current, current.restartCaption.c_str());
    });
}

} // namespace toolkit
