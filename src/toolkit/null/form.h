#pragma once

// The null backend: the toolkit in memory, with no display and a clock that
// moves only when told. It is the quickest host for the screens' tests.
//
// What it implements, as every backend does: a window is a core::WindowBase
// (here, Form) whose constructor makes the platform's window and then calls
// build(); the core keeps the rules (controls by name and kind, the handles,
// the tab stops, the keys and the focus, the fonts, the close protocol). The
// checklist for a new backend:
//
// - Controls: makeControl() returns a core::NativeControl for each
//   ControlKind, inside its container, in the font the core resolved (the
//   design's or the window's, windowFont()); setFocus() takes the keyboard,
//   selectAll() selects a box's text (form.cpp).
// - Keys and focus: report, never decide. Tab, Shift+Tab, Enter, Space and the
//   arrows go to keyPressed() with the focused control, and a key it used goes
//   no further; a button's click goes to clicked(); a control taking the
//   focus, or the window losing it, to focusSeen(); the window coming to the
//   front to activated() with its focused control, or none.
// - The screen: showFirstTime(), bringToFront(), takeOffScreen(); a close by
//   the platform itself (a title bar) calls markClosed().
// - DPI: one conversion from twips to the platform's pixels at the window's
//   DPI (twips.h), used by the controls' places and the surface alike.
// - The event loop: post() runs a task once the running handler has returned.
// - Timers: derive from core::TimerBase with the backend's monotonic clock,
//   start and stop a platform timer in startWaking()/stopWaking(), and call
//   deliverDueTicks() at each wake-up (timer.h).
// - Drawing: a toolkit::Drawing (core/drawing.h) over a DrawingTarget that
//   converts twips to its pixels, fills boxes of them and prints (surface.h).
// - The program (program_<backend>.cpp): runProgram() sets the platform up,
//   keeps from the Surroundings what it shows itself (close boxes, a restart
//   button, a screen scaled to keep areas whole) and runs the event loop;
//   endProgram() calls core::closeEveryWindow() and then leaves the loop.
// - createWindow(), which makes the backend's window.
// - The build: a pikora_toolkit_<backend> library in src/toolkit/<backend>
//   linking pikora_backend_core, a row of the backends' table in the top
//   CMakeLists.txt, and the contract suite (tests/contract) with a probe,
//   probe_<backend>.cpp, registered with CTest. It is done when the suite passes.
//
// What it does its own way: nothing is drawn on any screen; text is noted,
// not rasterised; time moves only by advanceClock(); posted tasks run only in
// runPosted(); the keyboard is a focus per window, with press() and type();
// the screen is 96 DPI, always.
//
// What it cannot do: show anything, measure text, or take a key or a click
// from anyone but a test.

#include "surface.h"
#include "timer.h"
#include "toolkit/core/window_base.h"

#include <memory>
#include <span>
#include <vector>

namespace toolkit::null {

// What a test sees of a window and does to it, as a child would.
class Form : public core::WindowBase {
public:
    Form(const WindowSpec& design, std::span<const ControlSpec> controls, std::span<const TimerSpec> timers);
    ~Form() override;

    Surface& surface() override { return m_surface; }

    const Text& caption() const { return m_caption; }
    bool isVisible() const { return m_visible; }
    // Of the windows on the screen, the one in front.
    bool isFront() const;

    // The design name of the control with this window's focus, or none.
    Text focus() const;
    // What a control shows: a caption or a text box's text.
    Text shownText(TextView name) const;
    bool isEnabled(TextView name) const;
    Text accessibleName(TextView name) const;
    Text accessibleDescription(TextView name) const;
    // The font a control shows its text in.
    FontSpec font(TextView name) const;
    // What of a text box's text is selected: all of it, or none.
    Text selectedText(TextView name) const;

    // A child's touches, each doing nothing where the child could not: on a
    // window off the screen or a disabled control.
    void click(TextView name);               // a button, or an option button
    void type(TextView name, TextView text); // into a text box, which takes the focus
    void typeAtFocus(TextView text);         // keys typed into the focused text box
    void press(core::Key key);               // a key, at the focus
    void pressTab(bool backwards = false);
    void pressCloseBox();
    // Brings the window to the front, as a click on its title bar does.
    void activate();

protected:
    std::unique_ptr<core::NativeControl> makeControl(const ControlSpec& design, const FontSpec& font,
                                                     core::NativeControl* container) override;
    std::unique_ptr<core::TimerBase> makeTimer(const TimerSpec& design) override;
    void showFirstTime() override;
    void bringToFront() override;
    void takeOffScreen() override;
    void post(Callback<void()> task) override;

private:
    class Control;
    Control& control(TextView name) const;
    bool touch(Control& target);

    Text m_caption;
    Surface m_surface;
    Control* m_focus = nullptr;
    bool m_visible = false;
};

// The null window behind a toolkit window.
Form* form(toolkit::Window& window);

// Runs what was posted, and what that posts in turn, until nothing is left;
// returns how many tasks ran.
int runPosted();

// The windows on the screen, front first.
std::vector<Form*> windowsOnScreen();

// Whether endProgram() was called since the program started.
bool hasEnded();

} // namespace toolkit::null
