// The contract's probe on the browser backend: the page's elements and
// canvases, read and touched through the DOM as a child's browser would.
// The suite runs inside main(), so nothing the page queued runs meanwhile;
// settle() runs the posted tasks itself.

#include "checks.h"
#include "core_clock.h"
#include "probe.h"
#include "toolkit/web/page.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>

// Written in web/probe.js; text comes back as UTF-8 in the caller's buffer.
extern "C" {
int probe_isShown(const char16_t* window);
int probe_isFront(const char16_t* window);
int probe_pixel(const char16_t* window, int x, int y);
void probe_focus(const char16_t* window, char16_t* buffer, int capacity);
void probe_press(const char16_t* window, int key);
void probe_type(const char16_t* window, const char16_t* text);
void probe_selectedText(const char16_t* window, const char16_t* control, char16_t* buffer, int capacity);
double probe_fontPoints(const char16_t* window, const char16_t* control);
int probe_fontWeight(const char16_t* window, const char16_t* control);
void probe_fontFace(const char16_t* window, const char16_t* control, char16_t* buffer, int capacity);
void probe_accessible(const char16_t* window, const char16_t* control, int description, char16_t* buffer,
                      int capacity);
void probe_activate(const char16_t* window);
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

// Text the page hands back as UTF-16: names, faces, what a box holds.
template <class Call> toolkit::Text textFromPage(Call call) {
    char16_t buffer[256] = {};
    call(buffer, static_cast<int>(std::size(buffer)));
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
    return textFromPage(
        [&window](char16_t* buffer, int capacity) { probe_focus(nameOf(window), buffer, capacity); });
}

void press(toolkit::Window& window, Key key) {
    probe_press(nameOf(window), static_cast<int>(key));
}

void type(toolkit::Window& window, toolkit::TextView text) {
    probe_type(nameOf(window), toolkit::Text(text).c_str());
}

toolkit::Text selectedText(toolkit::Window& window, toolkit::TextView name) {
    const toolkit::Text control(name);
    return textFromPage([&](char16_t* buffer, int capacity) {
        probe_selectedText(nameOf(window), control.c_str(), buffer, capacity);
    });
}

Font font(toolkit::Window& window, toolkit::TextView name) {
    const toolkit::Text control(name);
    const toolkit::Text face = textFromPage([&](char16_t* buffer, int capacity) {
        probe_fontFace(nameOf(window), control.c_str(), buffer, capacity);
    });
    return {face, probe_fontPoints(nameOf(window), control.c_str()),
            probe_fontWeight(nameOf(window), control.c_str())};
}

toolkit::Text accessibleName(toolkit::Window& window, toolkit::TextView name) {
    const toolkit::Text control(name);
    return textFromPage([&](char16_t* buffer, int capacity) {
        probe_accessible(nameOf(window), control.c_str(), 0, buffer, capacity);
    });
}

toolkit::Text accessibleDescription(toolkit::Window& window, toolkit::TextView name) {
    const toolkit::Text control(name);
    return textFromPage([&](char16_t* buffer, int capacity) {
        probe_accessible(nameOf(window), control.c_str(), 1, buffer, capacity);
    });
}

void activate(toolkit::Window& window) {
    probe_activate(nameOf(window));
}

void click(toolkit::Window& window, toolkit::TextView name) {
    probe_click(nameOf(window), toolkit::Text(name).c_str());
}

void closeBox(toolkit::Window& window) {
    probe_closeBox(nameOf(window));
}

} // namespace contract::probe

// The page's own heap (heap_web.cpp) grows the memory: the page then reads
// and writes what lies past the old end as it does the rest, through views
// made anew, and a block the memory cannot grow to is null.
TEST_CASE("the page reaches the memory its heap grew") {
    const auto memoryBytes = [] { return __builtin_wasm_memory_size(0) * std::size_t{65536}; };
    const std::size_t before = memoryBytes();
    // As big as the whole memory, so it ends past it.
    auto* block = static_cast<char16_t*>(std::malloc(before));
    CHECK(block != nullptr);
    if (!block)
        return;
    CHECK(memoryBytes() > before);
    char16_t* const last = block + before / sizeof(char16_t);
    const char16_t sample[] = u"\uFF11\uFF12 34";
    char16_t* const text = last - 32;
    std::copy(std::begin(sample), std::end(sample), text);
    int* const far = reinterpret_cast<int*>(last) - 2;
    int near[2] = {};
    toolkit::web::page_measure(u"sans-serif", 12, sample, near);
    toolkit::web::page_measure(u"sans-serif", 12, text, far);
    CHECK(near[0] > 0);
    CHECK(far[0] == near[0]);
    CHECK(far[1] == near[1]);
    std::free(block);
    CHECK(std::malloc(std::size_t{1} << 30) == nullptr);
}
