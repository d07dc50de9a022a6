#pragma once

#include "liveness.h"
#include "timer_base.h"
#include "window.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace toolkit::core {

enum class Accessible { Name, Description };

// Why a control takes the focus: a handler asked, or the walk along the stops
// (which a text box answers by selecting what it holds, as on Tab).
enum class FocusReason { Program, Tab };

// One control as a backend made it: a widget or element behind the handles
// that the handlers hold. A backend answers only for what its control is; a
// call that means nothing for it (checking a label) is never made.
class NativeControl {
public:
    virtual ~NativeControl() = default;
    // What a text box holds now: the child may have typed in it.
    virtual Text text() const = 0;
    // A label's caption, or a text box's text.
    virtual void setText(const Text& text) = 0;
    // An option button's selection; the child may have changed it.
    virtual bool isChecked() const = 0;
    virtual void setChecked(bool checked) = 0;
    virtual void setFocus(FocusReason reason) = 0;
    virtual void setAccessible(Accessible what, const Text& text) = 0;
};

// A window's rules, the same on every backend: its controls by design name
// and kind, the tab stops, showing, and the close protocol (the timers stop at
// once; the owner hears of it later, from the event loop, and never after it
// destroyed the window).
//
// A backend derives from it, calls build() from its constructor and supplies
// the hooks below: its controls and timers, showing and hiding on its screen,
// posting to its event loop, and the surface.
class WindowBase : public toolkit::Window {
public:
    ~WindowBase() override;

    toolkit::Button& button(TextView name) override;
    toolkit::Label& label(TextView name) override;
    toolkit::TextBox& textBox(TextView name) override;
    toolkit::Option& option(TextView name) override;
    toolkit::Timer& timer(TextView name) override;

    void setTabStops(const std::vector<Text>& names) override;

    void showOrRaise() override;
    void close() override;
    bool isClosed() const override { return m_closed; }
    void onClosed(std::function<void()> handler) override { m_onClosed = std::move(handler); }

    const Text& name() const { return m_name; }

    // Any control of the table, frames too, as the backend made it.
    NativeControl& nativeControl(TextView name) const;
    TimerBase& timerBase(TextView name) const;

    // The focus stops in the designed order: a button or an enabled text box
    // always, an option button only while selected, so the options of one
    // frame make one stop. Null when the window has none.
    NativeControl* firstStop() const;
    // The stop after `from` (or before it), round the window; from none, the
    // first (or the last).
    NativeControl* nextStop(const NativeControl* from, bool backwards) const;

    // Every window made and not yet closed, oldest first.
    static std::vector<WindowBase*> openWindows();

protected:
    explicit WindowBase(const WindowSpec& design);

    // Makes the controls and timers of the tables through the hooks below; the
    // backend's constructor calls it once its own window exists.
    void build(std::span<const ControlSpec> controls, std::span<const TimerSpec> timers);

    // For a backend whose platform closes a window by itself (a title bar's
    // close box): the window is closed from now on, its timers stop and its
    // owner will hear of it. False when it already was closed.
    bool markClosed();

    // The control of `design`, inside `container` (null: the client area). A
    // button calls `clicked` when the child clicks it.
    virtual std::unique_ptr<NativeControl> makeControl(const ControlSpec& design, NativeControl* container,
                                                       std::function<void()> clicked) = 0;
    virtual std::unique_ptr<TimerBase> makeTimer(const TimerSpec& design) = 0;
    // Shows the window for the first time; the focus goes to the first stop after.
    virtual void showFirstTime() = 0;
    // Brings the open window to the front, as it was.
    virtual void bringToFront() = 0;
    // Takes the closed window off the screen for good.
    virtual void takeOffScreen() = 0;
    // Runs `task` from the event loop, once the handler now running has returned.
    virtual void post(std::function<void()> task) = 0;
    // The designed Tab order, for a platform that walks it itself.
    virtual void applyTabOrder(std::span<NativeControl* const> stops) { (void)stops; }

private:
    struct Entry {
        ControlKind kind;
        std::unique_ptr<NativeControl> native;
        std::unique_ptr<toolkit::Control> handle; // none for a frame
    };

    const Entry& entry(TextView name) const;
    template <class Handle> Handle& handle(TextView name, ControlKind kind);
    static bool isStop(const Entry& entry);

    Text m_name;
    std::map<Text, Entry, std::less<>> m_controls;
    std::map<Text, std::unique_ptr<TimerBase>, std::less<>> m_timers;
    std::map<Text, std::vector<NativeControl*>, std::less<>> m_frames; // option buttons by frame
    std::vector<const Entry*> m_stops;
    std::function<void()> m_onClosed;
    bool m_shown = false;
    bool m_closed = false;
    Liveness m_liveness;
};

// The font a design asks for: its own, or the window's where it gives none.
FontSpec designFont(const FontSpec& design, const FontSpec& windowFont);

} // namespace toolkit::core
