// The contract's probe on the null backend: everything is read from memory.

#include "probe.h"
#include "toolkit/null/form.h"

namespace contract::probe {

using toolkit::null::Form;

namespace {
Form& form(toolkit::Window& window) {
    return *toolkit::null::form(window);
}
} // namespace

const char* backend() {
    return "null";
}

int host(int argc, char** argv, const std::function<int(const std::vector<std::string>&)>& suite) {
    return suite(std::vector<std::string>(argv + 1, argv + argc));
}

void settle() {
    toolkit::null::runPosted();
}

// The null backend has but one clock, and it is the test's already.
void useTestClock(toolkit::Window&, toolkit::TextView) {}

void advance(toolkit::Window&, toolkit::TextView, std::chrono::milliseconds by) {
    toolkit::null::advanceClock(by);
}

toolkit::Colour pixel(toolkit::Window& window, int x, int y) {
    return form(window).surface().at(x, y);
}

bool isShown(toolkit::Window& window) {
    return form(window).isVisible();
}

bool isFront(toolkit::Window& window) {
    return form(window).isFront();
}

toolkit::Text focus(toolkit::Window& window) {
    return form(window).focus();
}

void press(toolkit::Window& window, Key key) {
    static constexpr toolkit::core::Key kKeys[] = {toolkit::core::Key::Tab,   toolkit::core::Key::BackTab,
                                                   toolkit::core::Key::Enter, toolkit::core::Key::Space,
                                                   toolkit::core::Key::Up,    toolkit::core::Key::Down,
                                                   toolkit::core::Key::Left,  toolkit::core::Key::Right};
    form(window).press(kKeys[static_cast<int>(key)]);
}

void type(toolkit::Window& window, toolkit::TextView text) {
    form(window).typeAtFocus(text);
}

toolkit::Text selectedText(toolkit::Window& window, toolkit::TextView name) {
    return form(window).selectedText(name);
}

// The null backend draws no text: a font is what the core gave the control,
// and every design font is regular.
Font font(toolkit::Window& window, toolkit::TextView name) {
    const toolkit::FontSpec design = form(window).font(name);
    return {toolkit::Text(design.face), design.points, 400};
}

toolkit::Text accessibleName(toolkit::Window& window, toolkit::TextView name) {
    return form(window).accessibleName(name);
}

toolkit::Text accessibleDescription(toolkit::Window& window, toolkit::TextView name) {
    return form(window).accessibleDescription(name);
}

void activate(toolkit::Window& window) {
    form(window).activate();
}

void click(toolkit::Window& window, toolkit::TextView name) {
    form(window).click(name);
}

void closeBox(toolkit::Window& window) {
    form(window).pressCloseBox();
}

} // namespace contract::probe
