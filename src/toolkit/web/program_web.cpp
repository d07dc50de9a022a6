// The program on the page: its start, its end and the restart button, and
// the tasks posted to run once the running handler has returned.

#include "form.h"
#include "page.h"
#include "program.h"
#include "twips_web.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <vector>

namespace toolkit::web {

namespace {
std::vector<Callback<void()>>& postedTasks() {
    static std::vector<Callback<void()>> tasks;
    return tasks;
}

// The program that runs now, and how to start it again.
struct Run : Listener {
    StartUp startUp;
    TextView restartCaption;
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

void post(Callback<void()> task) {
    std::vector<Callback<void()>>& tasks = postedTasks();
    tasks.push_back(std::move(task));
    if (tasks.size() == 1)
        page_queuePosted();
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void pikora_page_event(Listener* listener, int event) {
    listener->onPageEvent(static_cast<PageEvent>(event));
}

EMSCRIPTEN_KEEPALIVE int pikora_page_key(KeyListener* window, int key) {
    return window->onPageKey(static_cast<PageKey>(key)) ? 1 : 0;
}

// Tasks posted while these run wait for the next turn.
EMSCRIPTEN_KEEPALIVE void pikora_run_posted() {
    const std::vector<Callback<void()>> tasks = std::move(postedTasks());
    postedTasks().clear();
    for (const auto& task : tasks)
        task();
}
}

} // namespace toolkit::web

using namespace toolkit::web;

namespace toolkit {

int runProgram(int&, char**, const StartUp& startUp, const Surroundings& surroundings) {
    setUpDesk(surroundings);
    run().startUp = startUp;
    run().restartCaption = surroundings.restartCaption;
    run().start();
    return 0;
}

// Every window closes now and reports it; the program itself goes once the
// handler that ended it has returned, and the desk offers to start again.
void endProgram() {
    core::closeEveryWindow();
    Run& current = run();
    if (current.ending || !current.program)
        return;
    current.ending = true;
    web::post([&current] {
        current.program.reset();
        current.ending = false;
        page_showRestart(&current, Text(current.restartCaption).c_str());
    });
}

} // namespace toolkit
