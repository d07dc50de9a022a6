#pragma once

// The null backend: the toolkit in memory, with no display and a clock that
// moves only when told. It is the quickest host for the screens' tests, and
// the checklist for a new backend, which implements the same few things:
//
// - A window: derive from core::WindowBase (form.h), make your own window in
//   the constructor and then call build(). The core keeps the rules: controls
//   by name and kind, the handles, tab stops, the close protocol.
// - Its controls: makeControl() returns a core::NativeControl for a widget or
//   element of each ControlKind, inside its container, calling `clicked` on a
//   button's click (form.cpp).
// - Its screen: showFirstTime(), bringToFront(), takeOffScreen(); a close by
//   the platform itself (a title bar) calls markClosed().
// - Its event loop: post() runs a task once the running handler has returned.
// - Its timer: derive from core::TimerBase with the backend's monotonic clock,
//   start and stop a platform timer in startWaking()/stopWaking(), and call
//   deliverDueTicks() at each wake-up (timer.h).
// - Its drawing: a toolkit::Drawing (core/drawing.h) over a DrawingTarget that
//   converts twips to its pixels, fills boxes of them and prints (surface.h).
// - The program: runProgram() and endProgram() of program.h (program_null.cpp).
// - createWindow(), which makes the backend's window.
//
// Then it joins the contract suite (tests/contract) with a probe, the few
// looks and touches a test needs, and is done when the suite passes.
//
// What it does its own way: nothing is drawn on any screen; text is noted,
// not rasterised; time moves only by advanceClock(); posted tasks run only in
// runPosted(); the keyboard is a focus per window and pressTab().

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
    void post(std::function<void()> task) override;

private:
    class Control;
    Control& control(TextView name) const;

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
