#pragma once

// The bridge between the backend's two halves, both ways. The page's half,
// in page/, makes the elements and draws; the C++ half decides. Elements are
// known by number (0 is none), lengths are CSS pixels, colours 0xRRGGBB (-1 is
// none) and text crosses as UTF-16, the form both sides keep it in. The enums
// below reach the page under the same names, with the numbers written here.
// A number the page never gave out is a fault it throws on; an element gone
// with its window answers as nothing: a setter does nothing, a getter gives
// empty text, 0 or false, and a control made there is 0.

#include "colour.h"
#include "text.h"

#include "callback.h"

namespace toolkit::web {

using ElementId = int;

// What the page tells a listener.
enum class PageEvent {
    Click = 0,    // a button was pressed
    CloseBox = 1, // a window's title bar close box was pressed
    Wake = 2,     // a timer's platform timeout came round
    // To a window: one of its controls took the focus, or the window came to
    // the front with the focus in none of them. The core knows where it goes.
    FocusIn = 3,
    Activated = 4,
    // To a window: its canvas was made anew; the drawing is wanted again.
    Redraw = 5,
};

// The keys the page hands to a window's core, which decides what they do.
enum class PageKey { Tab = 0, BackTab = 1, Enter = 2, Space = 3, Up = 4, Down = 5, Left = 6, Right = 7 };

// Whatever the page calls back: buttons, windows, timers. The page stops
// calling a listener once the element or timer it listens to is gone.
class Listener {
public:
    virtual void onPageEvent(PageEvent event) = 0;

protected:
    ~Listener() = default;
};

// A window, told of the keys the child presses in it: true when the key was
// used, and the page then keeps it from the element and the browser.
class KeyListener {
public:
    virtual bool onPageKey(PageKey key) = 0;

protected:
    ~KeyListener() = default;
};

inline int pageColour(Colour colour) {
    return colour.red << 16 | colour.green << 8 | colour.blue;
}

// Runs `task` once the handler now running has returned, before the page
// does anything else: how a window reports its closing, and how the program ends.
void post(Callback<void()> task);

// The kinds of control the page makes.
enum class PageControl {
    Button = 0,
    Label = 1,
    BorderedLabel = 2,
    TextBox = 3,
    DisabledTextBox = 4,
    Frame = 5,
    Option = 6
};

extern "C" {
// --- Called by the C++ half, written in page/ --------------------------------

// Windows: `left`/`top` is where the client area goes on the desk.
ElementId page_createWindow(Listener* listener, KeyListener* keys, const char16_t* name,
                            const char16_t* caption, int left, int top, int width, int height, int background,
                            const char16_t* fontFamily, double points);
void page_showWindow(ElementId window);
void page_removeWindow(ElementId window);

// Controls, placed in `parent` (0: the client area); no family: the window's font.
ElementId page_addControl(ElementId window, ElementId parent, int kind, const char16_t* name,
                          const char16_t* caption, const char16_t* group, int left, int top, int width,
                          int height, int background, const char16_t* fontFamily, double points);
void page_listen(ElementId control, Listener* listener);
void page_setText(ElementId control, const char16_t* text);
int page_textLength(ElementId control);
void page_copyText(ElementId control, char16_t* buffer, int length);
void page_setChecked(ElementId control, bool checked);
bool page_isChecked(ElementId control);
void page_setAccessible(ElementId control, bool description, const char16_t* text);
void page_focus(ElementId control);
void page_selectAll(ElementId control);
ElementId page_focusedControl(ElementId window); // 0: the focus is elsewhere
void page_setTabIndex(ElementId control, int index);

// The drawing under the controls, in CSS pixels: `count` boxes of four ints
// (left, top, right, bottom, both included) in one colour; a box on a strip
// that grows tick by tick to at most `limit` (the right edge of the box it
// grows within), which the page may show its own way until anything else is
// drawn; and text with the top of its cell at (x, y). The window's
// canvas comes with its first drawing.
void page_fill(ElementId window, const int* boxes, int count, int colour);
void page_grow(ElementId window, int left, int top, int right, int bottom, int limit, int colour);
void page_print(ElementId window, int x, int y, const char16_t* fontFamily, double points, int colour,
                const char16_t* text);
// The advance of `text` and the height of its line, whole CSS pixels.
void page_measure(const char16_t* fontFamily, double points, const char16_t* text, int* advanceAndHeight);

// The double nearest to digits x 10^exponent (see nearest_double.h).
double page_nearestDouble(const char16_t* digits, int count, int exponent);
// Timers and the clock.
int page_startTimer(Listener* listener, int milliseconds);
void page_stopTimer(int timer);
double page_now(); // milliseconds, monotonic
void page_queuePosted();
// The memory `pages` of 64 KiB larger, and the views the page reads it
// through made anew over it (the heap's growth, heap_web.cpp); false when it
// cannot grow.
bool page_growMemory(unsigned pages);

// The desk: what the windows' close boxes are called, and a client area
// the desk keeps whole on a small screen, as every window's own.
void page_nameCloseBoxes(const char16_t* name);
void page_keepInView(int left, int top, int width, int height);
void page_ready();
void page_showRestart(Listener* listener, const char16_t* caption);
void page_removeRestart();

// --- Called by the page, written in program_web.cpp ---------------------------

// Tells `listener` of `event`, a PageEvent.
void pikora_page_event(Listener* listener, int event);
// Tells a window of `key`, a PageKey; 1 when it was used.
int pikora_page_key(KeyListener* window, int key);
// Runs the tasks posted so far, as page_queuePosted asked.
void pikora_run_posted();
}

} // namespace toolkit::web
