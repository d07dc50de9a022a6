/*
 * Runs windows in memory, with no real screen: a control is plain state, the screen is a list of
 * forms with the front one first, and the event loop is a queue that runPosted() empties. Calls
 * such as click(), type() and press() play the child's part. They change the state here and report
 * to the core, whose decisions come back through the controls and the hooks. The screen and the
 * queue are shared by all forms of the program.
 */
#include "form.h"

#include "toolkit/core/misuse.h"

#include <algorithm>
#include <deque>

namespace toolkit::null {

namespace {
std::deque<Callback<void()>>& posted() {
    static std::deque<Callback<void()>> tasks;
    return tasks;
}

// Front first.
std::vector<Form*>& screen() {
    static std::vector<Form*> windows;
    return windows;
}

void putInFront(Form* form) {
    // Taken out first, so that a form is in the list at most once.
    std::erase(screen(), form);
    screen().insert(screen().begin(), form);
}

// At 1440 twips to the inch this makes 15 twips a pixel, so 285 twips are 19 pixels.
constexpr double kDotsPerInch = 96;
} // namespace

// A control is its state and nothing more.
class Form::Control : public core::NativeControl {
public:
    Control(Form& owner, const ControlSpec& design, const FontSpec& font)
        : m_owner(owner)
        , m_kind(design.kind)
        , m_name(design.name)
        , m_text(design.caption)
        , m_font(font) {}

    Text text() const override { return m_text; }
    void setText(const Text& text) override {
        m_text = text;
        m_selected = false;
    }
    bool isChecked() const override { return m_checked; }
    void setChecked(bool checked) override { m_checked = checked; }
    void setFocus() override {
        // A disabled text box refuses the focus, which then stays where it was.
        if (isEnabled())
            m_owner.m_focus = this;
    }
    void selectAll() override { m_selected = true; }
    void setAccessible(core::Accessible what, const Text& text) override {
        (what == core::Accessible::Name ? m_accessibleName : m_accessibleDescription) = text;
    }

    ControlKind kind() const { return m_kind; }
    const Text& name() const { return m_name; }
    bool isEnabled() const { return m_kind != ControlKind::DisabledTextBox; }
    const Text& accessibleName() const { return m_accessibleName; }
    const Text& accessibleDescription() const { return m_accessibleDescription; }
    const FontSpec& font() const { return m_font; }
    Text selectedText() const { return m_selected ? m_text : Text(); }
    // A click in a box puts the caret at its end.
    void clickInto() { m_selected = false; }
    // What is typed replaces what is selected, else goes at the end.
    void type(TextView text) {
        // With "12" selected, typing "7" leaves "7"; with nothing selected it leaves "127".
        if (m_selected)
            m_text.clear();
        m_selected = false;
        m_text += text;
    }

private:
    Form& m_owner;
    ControlKind m_kind;
    Text m_name;
    Text m_text;
    bool m_checked = false;
    Text m_accessibleName;
    Text m_accessibleDescription;
    FontSpec m_font;
    bool m_selected = false; // all of a text box's text, or none
};

Form::Form(const WindowSpec& design, std::span<const ControlSpec> controls, std::span<const TimerSpec> timers)
    : WindowBase(design)
    , m_caption(design.caption)
    , m_surface(twipsToPixels(design.clientArea.width, kDotsPerInch),
                twipsToPixels(design.clientArea.height, kDotsPerInch), design.background,
                windowFont().points) {
    // build() calls the virtual hooks of this class, so it can run only here, once the base and
    // the members exist, and not in the base's constructor.
    build(controls, timers);
}

Form::~Form() {
    // A form destroyed while still on screen must not leave its pointer in the shared list.
    std::erase(screen(), this);
}

std::unique_ptr<core::NativeControl> Form::makeControl(const ControlSpec& design, const FontSpec& font,
                                                       core::NativeControl*) {
    return std::make_unique<Control>(*this, design, font);
}

std::unique_ptr<core::TimerBase> Form::makeTimer(const TimerSpec&) {
    return std::make_unique<Timer>();
}

void Form::showFirstTime() {
    m_visible = true;
    putInFront(this);
}

void Form::bringToFront() {
    // Only the order changes; unlike activate(), this reports nothing to the core.
    putInFront(this);
}

void Form::takeOffScreen() {
    // From here on clicks, typing, keys and the close box do nothing to this form.
    m_visible = false;
    std::erase(screen(), this);
}

void Form::post(Callback<void()> task) {
    posted().push_back(std::move(task));
}

bool Form::isFront() const {
    return !screen().empty() && screen().front() == this;
}

Form::Control& Form::control(TextView name) const {
    // The cast holds because makeControl() makes every control of this form a Control.
    return static_cast<Control&>(nativeControl(name));
}

Text Form::focus() const {
    return m_focus ? m_focus->name() : Text();
}

Text Form::shownText(TextView name) const {
    return control(name).text();
}

bool Form::isEnabled(TextView name) const {
    return control(name).isEnabled();
}

Text Form::accessibleName(TextView name) const {
    return control(name).accessibleName();
}

Text Form::accessibleDescription(TextView name) const {
    return control(name).accessibleDescription();
}

FontSpec Form::font(TextView name) const {
    return control(name).font();
}

Text Form::selectedText(TextView name) const {
    return control(name).selectedText();
}

// A touch comes to the window first, and gives the control the focus.
bool Form::touch(Control& target) {
    if (!m_visible || !target.isEnabled())
        return false;
    // The order matters: coming to the front lets the core give the focus back to the control that
    // last had it, and the touched control must win over that. setFocus() only changes this form's
    // state, so focusSeen() then tells the core.
    activate();
    target.setFocus();
    focusSeen(&target);
    return true;
}

void Form::click(TextView name) {
    Control& target = control(name);
    if (!touch(target))
        return;
    // setChecked() would change this one control and no other, so the selection goes through the
    // core's handle. Controls of other kinds only take the focus.
    if (target.kind() == ControlKind::Option)
        option(name).setSelected(true);
    else if (target.kind() == ControlKind::Button)
        clicked(target);
}

void Form::type(TextView name, TextView text) {
    Control& target = control(name);
    if (m_visible && target.isEnabled() && target.kind() != ControlKind::TextBox)
        core::misuse("typed into something that is no text box:", name, this->name());
    if (!touch(target))
        return;
    // The click drops any selection, so a box holding "12" that is given "3" ends as "123".
    // typeAtFocus() keeps the selection, and there the same box, if selected, ends as "3".
    target.clickInto();
    target.type(text);
}

void Form::typeAtFocus(TextView text) {
    if (m_visible && m_focus && m_focus->kind() == ControlKind::TextBox)
        m_focus->type(text);
}

void Form::press(core::Key key) {
    // The result is not needed: a key the core leaves alone has no control or platform here to go
    // to.
    if (m_visible)
        keyPressed(key, m_focus);
}

void Form::pressTab(bool backwards) {
    press(backwards ? core::Key::BackTab : core::Key::Tab);
}

void Form::activate() {
    // A form already in front keeps its focus as it is, and the core hears nothing.
    if (!m_visible || isFront())
        return;
    putInFront(this);
    activated(m_focus);
}

void Form::pressCloseBox() {
    if (m_visible)
        close();
}

Form* form(toolkit::Window& window) {
    // Unchecked: the window must be one that this backend's createWindow() made.
    return static_cast<Form*>(&window);
}

int runPosted() {
    int ran = 0;
    while (!posted().empty()) {
        // Taken off the queue before it runs, because a task may post more or call runPosted()
        // itself. Tasks posted meanwhile run in the same call and count: two tasks, one of which
        // posts a third, return 3.
        const Callback<void()> task = std::move(posted().front());
        posted().pop_front();
        task();
        ++ran;
    }
    return ran;
}

std::vector<Form*> windowsOnScreen() {
    // A copy, so it stays as it was when windows open or close later; its pointers own nothing.
    return screen();
}

} // namespace toolkit::null

namespace toolkit {

std::unique_ptr<Window> createWindow(const WindowSpec& design, std::span<const ControlSpec> controls,
                                     std::span<const TimerSpec> timers) {
    return std::make_unique<null::Form>(design, controls, timers);
}

} // namespace toolkit
