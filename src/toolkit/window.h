#pragma once

// What the program asks of a windowing platform, in the designs' own terms:
// windows built from control tables in twips, controls found by their design
// names, a periodic timer, and immediate drawing on a window's client area.
// A backend (qt/, web/, win32/, and null/ in memory for tests) implements it
// over the rules of core/; a program links exactly one. null/form.h says what
// a backend supplies.

#include "colour.h"
#include "fonts.h"
#include "text.h"
#include "twips.h"

#include "callback.h"
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace toolkit {

// The tables below are the designs' own data: they name their texts by view.
// A window keeps the names of its controls and timers as they are, so those
// live as long as the window (the designs' literals do); everything else it
// copies as it is made.

// A window as its design gives it.
struct WindowSpec {
    TextView name;
    TextView caption;
    TwipRect clientArea; // on the screen
    Colour background;
    FontSpec font = {}; // window font: empty gives the toolkit's default
};

enum class ControlKind {
    Button,
    Label,
    BorderedLabel,   // label with a single-line border
    TextBox,         // right-aligned text
    DisabledTextBox, // shown, neither editable nor focusable
    Frame,
    Option, // option button inside the frame named by `container`
};

// One row of a window's control table.
struct ControlSpec {
    ControlKind kind;
    TextView name;
    TextView caption;
    TwipRect rect;                         // relative to the window, or to the container
    std::optional<Colour> background = {}; // none: the style's own
    FontSpec font = {};                    // empty: the window font
    TextView container = {};
};

struct TimerSpec {
    TextView name;
    int intervalMilliseconds;
};

// What every control can tell a screen reader.
class Control {
public:
    virtual ~Control() = default;
    virtual void setAccessibleName(const Text& name) = 0;
    virtual void setAccessibleDescription(const Text& description) = 0;
};

class Button : public Control {
public:
    virtual void onClick(Callback<void()> handler) = 0;
};

class Label : public Control {
public:
    virtual Text caption() const = 0;
    virtual void setCaption(Text caption) = 0;
};

class TextBox : public Control {
public:
    virtual Text text() const = 0;
    virtual void setText(const Text& text) = 0;
    virtual void setFocus() = 0;
};

class Option : public Control {
public:
    virtual bool isSelected() const = 0;
    // Selecting one option of a frame clears the others.
    virtual void setSelected(bool selected) = 0;
};

// While enabled it calls its tick handler on the UI thread, one tick at a time,
// catching up on ticks a late wake-up owes (catch_up.h).
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual int interval() const = 0;
    virtual void onTick(Callback<void()> handler) = 0;
};

// Immediate drawing on a window's client area, in twips from its top left
// corner. Later drawing covers earlier drawing; the controls stay above it all.
class Surface {
public:
    virtual ~Surface() = default;
    // Filled box from corner to corner, both included, edge and inside in one colour.
    virtual void box(int x1, int y1, int x2, int y2, Colour colour) = 0;
    // One pixel wide.
    virtual void line(int x1, int y1, int x2, int y2, Colour colour) = 0;
    virtual void circle(int centreX, int centreY, int radius, Colour colour) = 0;
    // Sets one pixel in the foreground colour and places the next text there.
    virtual void point(int x, int y) = 0;
    // Prints from the current place in the foreground colour and the print
    // font, no background, then moves to the start of the next line.
    virtual void print(const Text& text) = 0;
    virtual void setPrintFontSize(double points) = 0;
};

// A top-level window laid out in twips, with a drawing surface under its
// controls. Showing never blocks; closing stops its timers at once and takes it
// off the screen for good.
class Window {
public:
    virtual ~Window() = default;

    // Controls by their design names; asking for a name the table lacks, or of
    // another kind, is a programming error.
    virtual Button& button(TextView name) = 0;
    virtual Label& label(TextView name) = 0;
    virtual TextBox& textBox(TextView name) = 0;
    virtual Option& option(TextView name) = 0;
    virtual Timer& timer(TextView name) = 0;
    virtual Surface& surface() = 0;

    // The Tab order of the focusable controls by name, first stop first. The
    // options of one frame make one stop: the selected one. The window opens
    // with the focus on its first stop.
    virtual void setTabStops(std::span<const TextView> names) = 0;

    // Shows the window; an open window only comes to the front, as it was.
    virtual void showOrRaise() = 0;
    virtual void close() = 0;
    // Closed by close() or its title bar: never to be shown again.
    virtual bool isClosed() const = 0;

    // Called once after the window has closed, from the event loop when no
    // handler of the window is running, so the owner may destroy it there. A
    // window destroyed first never calls it.
    virtual void onClosed(Callback<void()> handler) = 0;
};

// Makes a window from its design, hidden until shown.
std::unique_ptr<Window> createWindow(const WindowSpec& design, std::span<const ControlSpec> controls,
                                     std::span<const TimerSpec> timers = {});

} // namespace toolkit
