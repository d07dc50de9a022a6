// The contract's probe on the browser backend: the page's elements and
// canvases, read and touched through the DOM as a child's browser would.
// The suite runs inside main(), so nothing the page queued runs meanwhile;
// settle() runs the posted tasks itself.

#include "core_clock.h"
#include "probe.h"
#include "toolkit/web/page.h"

#include <sstream>

// Written in web/probe.js; text comes back as UTF-8 in the caller's buffer.
extern "C" {
int probe_isShown(const char16_t* window);
int probe_isFront(const char16_t* window);
int probe_pixel(const char16_t* window, int x, int y);
void probe_focus(const char16_t* window, char* buffer, int capacity);
void probe_pressTab(const char16_t* window, int backwards);
void probe_click(const char16_t* window, const char16_t* control);
void probe_closeBox(const char16_t* window);
void probe_arguments(char* buffer, int capacity);
void probe_finished(int status);
}

namespace {
// The page knows a window by its design name.
const char16_t* nameOf(toolkit::Window& window) {
    return static_cast<toolkit::core::WindowBase&>(window).name().c_str();
}

// Text the page hands back; design names and arguments are short.
template <class Call> std::string fromPage(Call call) {
    char buffer[256] = {};
    call(buffer, static_cast<int>(sizeof buffer));
    return buffer;
}
} // namespace

namespace contract::probe {

const char* backend() {
    return "web";
}

int host(int, char**, const std::function<int(const std::vector<std::string>&)>& suite) {
    std::vector<std::string> arguments;
    std::istringstream words(fromPage(probe_arguments));
    for (std::string word; words >> word;)
        arguments.push_back(word);
    const int status = suite(arguments);
    probe_finished(status);
    return status;
}

void settle() {
    toolkit::web::pikora_run_posted();
}

void useTestClock(toolkit::Window& window, toolkit::TextView timer) {
    core_clock::use(window, timer);
}

void advance(toolkit::Window& window, toolkit::TextView timer, std::chrono::milliseconds by) {
    core_clock::advance(window, timer, by);
}

toolkit::Colour pixel(toolkit::Window& window, int x, int y) {
    const int rgb = probe_pixel(nameOf(window), toolkit::twipsToPixels(x, 96), toolkit::twipsToPixels(y, 96));
    return toolkit::rgb(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

bool isShown(toolkit::Window& window) {
    return probe_isShown(nameOf(window));
}

bool isFront(toolkit::Window& window) {
    return probe_isFront(nameOf(window));
}

toolkit::Text focus(toolkit::Window& window) {
    const std::string name =
        fromPage([&window](char* buffer, int capacity) { probe_focus(nameOf(window), buffer, capacity); });
    return toolkit::Text(name.begin(), name.end());
}

void pressTab(toolkit::Window& window, bool backwards) {
    probe_pressTab(nameOf(window), backwards);
}

void click(toolkit::Window& window, toolkit::TextView name) {
    probe_click(nameOf(window), toolkit::Text(name).c_str());
}

void closeBox(toolkit::Window& window) {
    probe_closeBox(nameOf(window));
}

} // namespace contract::probe
