#pragma once

// What the contract suite needs of a backend beyond window.h: the looks and
// touches of a child, the event loop and the clock. Each backend implements
// it in one small file (probe_<backend>.cpp); the suite uses nothing else.

#include "window.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace contract::probe {

// The backend's name, as the suite reports it.
const char* backend();

// Sets the backend up (an application object, a page) and runs `suite` in it
// with the suite's arguments; returns its exit status.
int host(int argc, char** argv, const std::function<int(const std::vector<std::string>&)>& suite);

// Lets the event loop run what was posted to it, such as close notices.
void settle();

// Puts the window's timer `timer` on the test's clock, which moves only in advance().
void useTestClock(toolkit::Window& window, toolkit::TextView timer);

// Moves the clock of the window's timer `timer` on by `by`, and lets its
// platform timer wake up once, as one that woke that late would.
void advance(toolkit::Window& window, toolkit::TextView timer, std::chrono::milliseconds by);

// The colour the window's drawing has at (x, y) twips, as the backend keeps it.
toolkit::Colour pixel(toolkit::Window& window, int x, int y);

// The looks and touches below may first let the event loop run, as it would
// have before a child could look; the others never do.
bool isShown(toolkit::Window& window);
// Of the windows shown, the one in front, taking the keyboard.
bool isFront(toolkit::Window& window);

// The design name of the control with the window's focus; empty for none.
toolkit::Text focus(toolkit::Window& window);

// A key as the keyboard sends it (down, then up) to the focused control.
enum class Key { Tab, BackTab, Enter, Space, Up, Down, Left, Right };
void press(toolkit::Window& window, Key key);
// Characters typed one key at a time at the focus.
void type(toolkit::Window& window, toolkit::TextView text);
// What of a text box's text is selected.
toolkit::Text selectedText(toolkit::Window& window, toolkit::TextView name);

// The font a control shows its caption or text in, as the platform made it:
// the face may be a stand-in the platform found for the design's.
struct Font {
    toolkit::Text face;
    double points;
    int weight; // 400 regular, 700 bold
};
Font font(toolkit::Window& window, toolkit::TextView name);
// What a screen reader is told of a control.
toolkit::Text accessibleName(toolkit::Window& window, toolkit::TextView name);
toolkit::Text accessibleDescription(toolkit::Window& window, toolkit::TextView name);

// Brings the window to the front as a click on it where no control is: the
// click itself gives no control the focus.
void activate(toolkit::Window& window);

// A child's click on a button or an option button, by its design name.
void click(toolkit::Window& window, toolkit::TextView name);
// The close box of the window's title bar.
void closeBox(toolkit::Window& window);

} // namespace contract::probe
