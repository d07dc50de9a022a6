/*
 * Holds the part of a window that is the same on every backend: controls and timers in tables
 * searched by name, the tab and arrow keys, clicks, focus and closing. build() fills the tables
 * from the design, getting native objects from makeControl() and makeTimer() and wrapping the
 * controls in typed handles, so it has to come before any lookup, tab stop or key. Key and focus
 * events arrive with a native control, which entryOf() turns back into its table entry. Windows
 * are also linked into one list from construction to destruction, which is how closeEveryWindow()
 * reaches them.
 */
#include "window_base.h"

#include "misuse.h"

#include <algorithm>
#include <string>
#include <vector>

namespace toolkit::core {

namespace {
// The oldest window not yet destroyed; each names the next one made.
WindowBase*& firstWindow() {
    // Handed out by reference, so that the constructor and destructor can rewrite the head just
    // like any other link.
    static WindowBase* first = nullptr;
    return first;
}

// The handle a kind of control answers to.
ControlKind handleKind(ControlKind kind) {
    // Folds variants together for lookups only: label() finds a bordered label too. The entry
    // keeps its exact kind, which isStop() needs to pass over a disabled text box.
    switch (kind) {
    case ControlKind::BorderedLabel:
        return ControlKind::Label;
    case ControlKind::DisabledTextBox:
        return ControlKind::TextBox;
    default:
        return kind;
    }
}

// The article is part of the name because handle() joins two of these into one sentence, such as
// "a button was asked for, but a label is named".
const char* kindName(ControlKind kind) {
    switch (handleKind(kind)) {
    case ControlKind::Button:
        return "a button";
    case ControlKind::Label:
        return "a label";
    case ControlKind::TextBox:
        return "a text box";
    case ControlKind::Frame:
        return "a frame";
    default:
        return "an option button";
    }
}

// The handles the handlers hold: each speaks for one control, in the program's terms.
template <class Interface> class Handle : public Interface {
public:
    explicit Handle(NativeControl& native)
        : m_native(native) {}
    void setAccessibleName(const Text& name) override { m_native.setAccessible(Accessible::Name, name); }
    void setAccessibleDescription(const Text& description) override {
        m_native.setAccessible(Accessible::Description, description);
    }

protected:
    NativeControl& m_native;
};

class ButtonHandle : public Handle<toolkit::Button> {
public:
    using Handle::Handle;
    void onClick(Callback<void()> handler) override { m_handlers.push_back(std::move(handler)); }

    // A click reaches every handler while the button lives; one may close
    // and destroy its window.
    void click() {
        const Liveness::Watch self = m_liveness.watch();
        // Liveness is tested before the list is touched, since the list dies with the button. The
        // size is read anew each round, so a handler added during a click still runs in that
        // click. The copy keeps the running handler whole if the list grows or is destroyed under
        // it.
        for (std::size_t h = 0; self.alive() && h < m_handlers.size(); ++h) {
            const Callback<void()> handler = m_handlers[h];
            handler();
        }
    }

private:
    std::vector<Callback<void()>> m_handlers;
    Liveness m_liveness;
};

class LabelHandle : public Handle<toolkit::Label> {
public:
    // The copy starts as the design's caption, so caption() can answer without asking the native
    // control.
    LabelHandle(NativeControl& native, Text caption)
        : Handle(native)
        , m_caption(std::move(caption)) {}
    Text caption() const override { return m_caption; }
    void setCaption(Text caption) override {
        m_caption = std::move(caption);
        m_native.setText(m_caption);
    }

private:
    Text m_caption; // only the program changes it
};

class TextBoxHandle : public Handle<toolkit::TextBox> {
public:
    using Handle::Handle;
    Text text() const override { return m_native.text(); }
    void setText(const Text& text) override { m_native.setText(text); }
    void setFocus() override { m_native.setFocus(); }
};

class OptionHandle : public Handle<toolkit::Option> {
public:
    OptionHandle(NativeControl& native, Callback<void()> clearOthers)
        : Handle(native)
        , m_clearOthers(std::move(clearOthers)) {}
    bool isSelected() const override { return m_native.isChecked(); }
    // Only selecting clears the others; deselecting leaves the frame with no option chosen. The
    // others are unchecked through their native controls, not through this method, so nothing
    // recurses.
    void setSelected(bool selected) override {
        m_native.setChecked(selected);
        if (selected)
            m_clearOthers();
    }

private:
    Callback<void()> m_clearOthers; // the other options of the same frame
};
} // namespace

WindowBase::WindowBase(const WindowSpec& design)
    : m_name(design.name)
    , m_font(design.font.isWindowFont() ? defaultWindowFont() : design.font) {
    // Walks the links themselves rather than the windows, so an empty list needs no case of its
    // own and the new window goes last.
    WindowBase** last = &firstWindow();
    while (*last)
        last = &(*last)->m_nextWindow;
    *last = this;
}

WindowBase::~WindowBase() {
    WindowBase** at = &firstWindow();
    // Has no test for the end of the list: it relies on the constructor having linked this window
    // in.
    while (*at != this)
        at = &(*at)->m_nextWindow;
    *at = m_nextWindow;
}

// Meant to run once for a window: the arrays are sized for exactly these specs, while the counts
// carry on from where they stand. Entries must not move afterwards, because m_lastFocus points at
// them.
void WindowBase::build(std::span<const ControlSpec> controls, std::span<const TimerSpec> timers) {
    m_entries = std::make_unique<Entry[]>(controls.size());
    for (const ControlSpec& design : controls) {
        if (find(design.name))
            misuse("a second control is named", design.name, m_name);
        // Only controls already made can be found, so a frame must stand before its contents in
        // the table; otherwise entry() ends the program.
        NativeControl* container = design.container.empty() ? nullptr : entry(design.container).native.get();
        FontSpec font = design.font.isWindowFont() ? m_font : design.font;
        if (design.kind == ControlKind::TextBox || design.kind == ControlKind::DisabledTextBox)
            font.use = FontUse::Typing;
        // Made in its place, and counted once it is whole.
        Entry& made = m_entries[m_count];
        made.kind = design.kind;
        made.name = design.name;
        made.container = design.container;
        made.native = makeControl(design, font, container);
        NativeControl& native = *made.native;
        switch (handleKind(design.kind)) {
        case ControlKind::Button:
            made.handle = std::make_unique<ButtonHandle>(native);
            break;
        case ControlKind::Label:
            made.handle = std::make_unique<LabelHandle>(native, Text(design.caption));
            break;
        case ControlKind::TextBox:
            made.handle = std::make_unique<TextBoxHandle>(native);
            break;
        case ControlKind::Option:
            // The group is worked out at each selection by comparing container names, so options
            // placed straight on the window, with no container, form one group together.
            made.handle = std::make_unique<OptionHandle>(native, [this, &native] {
                const Entry& selected = *entryOf(&native);
                for (const Entry& other : entries()) {
                    if (isOptionOf(other, selected.container) && &other != &selected)
                        other.native->setChecked(false);
                }
            });
            break;
        default:
            // A frame gets no handle. None of the typed lookups asks for a frame, so handle()
            // reports a mismatch before it would use the null pointer.
            break;
        }
        ++m_count;
    }
    m_timers = std::make_unique<NamedTimer[]>(timers.size());
    for (const TimerSpec& design : timers) {
        std::unique_ptr<TimerBase> timer = makeTimer(design);
        // A TimerBase starts out disabled, and then this only stores the interval; waking begins
        // with setEnabled(true).
        timer->setInterval(design.intervalMilliseconds);
        m_timers[m_timerCount++] = {design.name, std::move(timer)};
    }
}

const WindowBase::Entry* WindowBase::find(TextView name) const {
    for (const Entry& each : entries()) {
        if (each.name == name)
            return &each;
    }
    return nullptr;
}

const WindowBase::Entry& WindowBase::entry(TextView name) const {
    const Entry* found = find(name);
    if (!found)
        misuse("no control is named", name, m_name);
    return *found;
}

template <class Handle> Handle& WindowBase::handle(TextView name, ControlKind kind) {
    const Entry& found = entry(name);
    // Must come before the cast: build() picked the handle's class by the same handleKind(), so
    // equal kinds mean the cast names the right class.
    if (handleKind(found.kind) != kind) {
        misuse({kindName(kind), " was asked for, but ", kindName(found.kind), " is named"}, name, m_name);
    }
    return static_cast<Handle&>(*found.handle);
}

toolkit::Button& WindowBase::button(TextView name) {
    return handle<toolkit::Button>(name, ControlKind::Button);
}
toolkit::Label& WindowBase::label(TextView name) {
    return handle<toolkit::Label>(name, ControlKind::Label);
}
toolkit::TextBox& WindowBase::textBox(TextView name) {
    return handle<toolkit::TextBox>(name, ControlKind::TextBox);
}
toolkit::Option& WindowBase::option(TextView name) {
    return handle<toolkit::Option>(name, ControlKind::Option);
}
toolkit::Timer& WindowBase::timer(TextView name) {
    return timerBase(name);
}

NativeControl& WindowBase::nativeControl(TextView name) const {
    return *entry(name).native;
}

TimerBase& WindowBase::timerBase(TextView name) const {
    for (const NamedTimer& each : namedTimers()) {
        if (each.name == name)
            return *each.timer;
    }
    misuse("no timer is named", name, m_name);
}

// Replaces the whole list. A name may belong to a control that can't be stopped at just now, as
// isStop() is asked at each move, but a name not in the table ends the program.
void WindowBase::setTabStops(std::span<const TextView> names) {
    m_stops = std::make_unique<NativeControl*[]>(names.size());
    m_stopCount = 0;
    for (const TextView name : names)
        m_stops[m_stopCount++] = entry(name).native.get();
    applyTabOrder(stops());
}

// An option counts only while checked, so Tab enters a group at its chosen option and the arrows
// do the rest; a group with none chosen is passed over.
bool WindowBase::isStop(const Entry& entry) {
    switch (entry.kind) {
    case ControlKind::Button:
    case ControlKind::TextBox:
        return true;
    case ControlKind::Option:
        return entry.native->isChecked();
    default:
        return false;
    }
}

const WindowBase::Entry* WindowBase::entryOf(const NativeControl* native) const {
    if (!native)
        return nullptr;
    for (const Entry& each : entries()) {
        if (each.native.get() == native)
            return &each;
    }
    return nullptr;
}

const WindowBase::Entry* WindowBase::nextStop(const Entry* from, bool backwards) const {
    const std::span<NativeControl* const> all = stops();
    const auto count = static_cast<std::ptrdiff_t>(all.size());
    // A focused control that isn't in the list is treated like no focus at all.
    const auto at = std::find(all.begin(), all.end(), from ? from->native.get() : nullptr);
    // From none, the walk starts just outside the list.
    std::ptrdiff_t index = at == all.end() ? (backwards ? count : -1) : at - all.begin();
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        // Adding count before the second remainder keeps the index from going negative. With three
        // stops, going back from 0 gives (-1 % 3 + 3) % 3 = 2; with no start, forwards goes from
        // -1 to 0 and backwards from 3 to 2. The last step returns to the start, so a lone stop
        // finds itself, and an empty list never reaches the division.
        index = ((backwards ? index - 1 : index + 1) % count + count) % count;
        const Entry* stop = entryOf(all[static_cast<std::size_t>(index)]);
        if (isStop(*stop))
            return stop;
    }
    return nullptr;
}

// Text is selected only on arrival by Tab or on first focus, so returning to a window leaves the
// selection in its box alone.
void WindowBase::focus(const Entry& to, bool byTab) {
    to.native->setFocus();
    m_lastFocus = &to;
    if (byTab && to.kind == ControlKind::TextBox)
        to.native->selectAll();
}

bool WindowBase::isOptionOf(const Entry& entry, TextView frame) {
    return entry.kind == ControlKind::Option && entry.container == frame;
}

// The arrows move round the options of one frame in the table's order,
// selecting as they go.
void WindowBase::moveAmongOptions(const Entry& from, int step) {
    // Places are counted among this frame's options only. `from` must itself be an option, which
    // keeps count above zero for the remainder below. With three options, Up from the first wants
    // (-1 % 3 + 3) % 3 = 2, the last.
    std::ptrdiff_t count = 0;
    std::ptrdiff_t at = 0;
    for (const Entry& each : entries()) {
        if (!isOptionOf(each, from.container))
            continue;
        if (&each == &from)
            at = count;
        ++count;
    }
    const std::ptrdiff_t wanted = ((at + step) % count + count) % count;
    std::ptrdiff_t index = 0;
    for (const Entry& each : entries()) {
        // index moves on only for options of this frame, because the first test cuts the second
        // short.
        if (isOptionOf(each, from.container) && index++ == wanted) {
            static_cast<toolkit::Option&>(*each.handle).setSelected(true);
            focus(each, false);
            return;
        }
    }
}

// Returns true when the key has been dealt with here. Without a known focused control the kind
// falls back to a label, for which Tab alone does anything.
bool WindowBase::keyPressed(Key key, NativeControl* focused) {
    const Entry* from = entryOf(focused);
    const ControlKind kind = from ? from->kind : ControlKind::Label;
    switch (key) {
    case Key::Tab:
    case Key::BackTab:
        if (const Entry* to = nextStop(from, key == Key::BackTab))
            focus(*to, true);
        return true;
    case Key::Enter:
    case Key::Space:
        // Either presses the focused button; Enter in a box does nothing.
        if (kind == ControlKind::Button) {
            // The click may destroy this window, so no member is touched after it.
            clicked(*focused);
            return true;
        }
        // Enter in an enabled text box is swallowed, while Space there is reported as not handled.
        return key == Key::Enter && kind == ControlKind::TextBox;
    case Key::Up:
    case Key::Left:
    case Key::Down:
    case Key::Right:
        if (kind != ControlKind::Option)
            return false;
        moveAmongOptions(*from, key == Key::Up || key == Key::Left ? -1 : 1);
        return true;
    }
    return false;
}

void WindowBase::clicked(NativeControl& button) {
    const Entry* found = entryOf(&button);
    if (found && found->kind == ControlKind::Button)
        static_cast<ButtonHandle&>(*found->handle).click(); // last: a handler may destroy this window
}

// An unknown or null control leaves the remembered focus as it was.
void WindowBase::focusSeen(NativeControl* focused) {
    if (const Entry* seen = entryOf(focused))
        m_lastFocus = seen;
}

void WindowBase::activated(NativeControl* focused) {
    if (focused) {
        focusSeen(focused);
        return;
    }
    // Focus goes back to where it last was; if that is nothing, or a kind that takes no focus, the
    // first stop gets it as if by Tab.
    const bool canTakeIt = m_lastFocus && m_lastFocus->kind != ControlKind::DisabledTextBox &&
                           m_lastFocus->kind != ControlKind::Label && m_lastFocus->kind != ControlKind::Frame;
    if (canTakeIt)
        focus(*m_lastFocus, false);
    else if (const Entry* first = nextStop(nullptr, false))
        focus(*first, true);
}

void WindowBase::showOrRaise() {
    if (m_closed)
        return;
    if (m_shown) {
        bringToFront();
        return;
    }
    // Set before the window is shown, so a call that comes in meanwhile raises it instead of
    // showing it twice.
    m_shown = true;
    showFirstTime();
    if (const Entry* first = nextStop(nullptr, false))
        focus(*first, true);
}

void WindowBase::close() {
    if (markClosed())
        takeOffScreen();
}

// True only for the first call, so close() takes the window off the screen once. The flag goes up
// before anything else, and nothing here lowers it: a closed window can't be shown again.
bool WindowBase::markClosed() {
    if (m_closed)
        return false;
    m_closed = true;
    for (const NamedTimer& each : namedTimers())
        each.timer->setEnabled(false);
    // The owner may destroy the window when told, so it is told only from the
    // event loop, and a window destroyed first never tells.
    post([this, self = m_liveness.watch()] {
        if (self.alive() && m_onClosed) {
            const Callback<void()> handler = m_onClosed;
            handler();
        }
    });
    return true;
}

// The first open window each time: closing one may destroy others.
void closeEveryWindow() {
    for (;;) {
        // Closed windows stay linked until destroyed, so they are skipped here; each round marks
        // one more as closed, which moves the loop towards its end.
        WindowBase* open = firstWindow();
        while (open && open->m_closed)
            open = open->m_nextWindow;
        if (!open)
            return;
        open->close();
    }
}

} // namespace toolkit::core
