#pragma once

#include "liveness.h"
#include "timer_base.h"
#include "window.h"

#include "callback.h"
#include <memory>
#include <span>

namespace toolkit::core {

enum class Accessible { Name, Description };

// The keys a backend reports to the core, which decides what they do.
enum class Key { Tab, BackTab, Enter, Space, Up, Down, Left, Right };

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
    // Takes the keyboard, leaving what a text box holds as it was.
    virtual void setFocus() = 0;
    // Selects all a text box holds, so that typing replaces it.
    virtual void selectAll() = 0;
    virtual void setAccessible(Accessible what, const Text& text) = 0;
};

// A window's rules, the same on every backend: its controls by design name
// and kind, the tab stops, showing, and the close protocol (the timers stop at
// once; the owner hears of it later, from the event loop, and never after it
// destroyed the window).
//
// The keyboard's rules too: where Tab goes, what Enter, Space and the arrows
// do, which control takes the focus when the window comes to the front. The
// backend only reports what the child did (keyPressed, clicked, focusSeen,
// activated); the core decides and tells the controls.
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

    void setTabStops(std::span<const TextView> names) override;

    void showOrRaise() override;
    void close() override;
    bool isClosed() const override { return m_closed; }
    void onClosed(Callback<void()> handler) override { m_onClosed = std::move(handler); }

    const Text& name() const { return m_name; }
    // The window's font: the design's, or the toolkit's default.
    const FontSpec& windowFont() const { return m_font; }

    // Any control of the table, frames too, as the backend made it.
    NativeControl& nativeControl(TextView name) const;
    TimerBase& timerBase(TextView name) const;

    // The child pressed `key` with the focus on `focused` (null: on none of
    // this window's controls). True when the key did something here: the
    // backend then keeps it from the control and the platform.
    bool keyPressed(Key key, NativeControl* focused);
    // The child clicked a button, or the platform pressed it.
    void clicked(NativeControl& button);
    // The control that has the focus now, as the platform says: the one the
    // window gives the focus back to when it comes to the front again.
    void focusSeen(NativeControl* focused);
    // The window came to the front with the focus on `focused` (null: on none
    // of its controls): it gets back the control it last had, or its first stop.
    void activated(NativeControl* focused);

protected:
    explicit WindowBase(const WindowSpec& design);

    // Makes the controls and timers of the tables through the hooks below; the
    // backend's constructor calls it once its own window exists.
    void build(std::span<const ControlSpec> controls, std::span<const TimerSpec> timers);

    // For a backend whose platform closes a window by itself (a title bar's
    // close box): the window is closed from now on, its timers stop and its
    // owner will hear of it. False when it already was closed.
    bool markClosed();

    // The control of `design` in `font` (the design's own, or the window's),
    // inside `container` (null: the client area). A button reports its
    // clicks to clicked().
    virtual std::unique_ptr<NativeControl> makeControl(const ControlSpec& design, const FontSpec& font,
                                                       NativeControl* container) = 0;
    virtual std::unique_ptr<TimerBase> makeTimer(const TimerSpec& design) = 0;
    // Shows the window for the first time; the focus goes to the first stop after.
    virtual void showFirstTime() = 0;
    // Brings the open window to the front, as it was.
    virtual void bringToFront() = 0;
    // Takes the closed window off the screen for good.
    virtual void takeOffScreen() = 0;
    // Runs `task` from the event loop, once the handler now running has returned.
    virtual void post(Callback<void()> task) = 0;
    // The designed Tab order, for a platform that walks it itself.
    virtual void applyTabOrder(std::span<NativeControl* const> stops) { (void)stops; }

private:
    struct Entry {
        ControlKind kind;
        TextView name;
        TextView container; // the frame of an option button
        std::unique_ptr<NativeControl> native;
        std::unique_ptr<toolkit::Control> handle; // none for a frame
    };
    struct NamedTimer {
        TextView name;
        std::unique_ptr<TimerBase> timer;
    };

    const Entry* find(TextView name) const;
    const Entry& entry(TextView name) const;
    const Entry* entryOf(const NativeControl* native) const;
    template <class Handle> Handle& handle(TextView name, ControlKind kind);
    static bool isStop(const Entry& entry);
    // The focus stops in the designed order: a button or an enabled text box
    // always, an option button only while selected, so the options of one
    // frame make one stop.
    const Entry* nextStop(const Entry* from, bool backwards) const;
    // Moves the focus to `to`; a text box reached by Tab has all it holds
    // selected, so typing replaces it.
    void focus(const Entry& to, bool byTab);
    static bool isOptionOf(const Entry& entry, TextView frame);
    void moveAmongOptions(const Entry& from, int step);

    Text m_name;
    // In the table's order, made at once for the whole table; a window has a
    // few dozen, looked up by name only as it is made and when the program asks.
    std::span<const Entry> entries() const { return {m_entries.get(), m_count}; }
    std::unique_ptr<Entry[]> m_entries;
    std::size_t m_count = 0;
    std::span<const NamedTimer> namedTimers() const { return {m_timers.get(), m_timerCount}; }
    std::unique_ptr<NamedTimer[]> m_timers;
    std::size_t m_timerCount = 0;
    // The controls of the designed order.
    std::span<NativeControl* const> stops() const { return {m_stops.get(), m_stopCount}; }
    std::unique_ptr<NativeControl*[]> m_stops;
    std::size_t m_stopCount = 0;
    const Entry* m_lastFocus = nullptr;
    FontSpec m_font;
    Callback<void()> m_onClosed;
    bool m_shown = false;
    bool m_closed = false;
    Liveness m_liveness;
    // The windows not yet destroyed make a list, oldest first: a handful.
    WindowBase* m_nextWindow = nullptr;
    friend void closeEveryWindow();
};

// Ends the program's windows at endProgram(): every open window closes, its
// timers stop and its owner hears of it. The backend then leaves its event loop.
void closeEveryWindow();

} // namespace toolkit::core
