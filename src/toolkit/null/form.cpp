#include "form.h"

#include "toolkit/core/misuse.h"

#include <algorithm>
#include <deque>

namespace toolkit::null {

namespace {
std::deque<std::function<void()>>& posted() {
    static std::deque<std::function<void()>> tasks;
    return tasks;
}

// Front first.
std::vector<Form*>& screen() {
    static std::vector<Form*> windows;
    return windows;
}

void putInFront(Form* form) {
    std::erase(screen(), form);
    screen().insert(screen().begin(), form);
}

constexpr double kDotsPerInch = 96;
} // namespace

// A control is its state and nothing more.
class Form::Control : public core::NativeControl {
public:
    Control(Form& owner, const ControlSpec& design, std::function<void()> clicked)
        : m_owner(owner)
        , m_kind(design.kind)
        , m_name(design.name)
        , m_text(design.caption)
        , m_clicked(std::move(clicked)) {}

    Text text() const override { return m_text; }
    void setText(const Text& text) override { m_text = text; }
    bool isChecked() const override { return m_checked; }
    void setChecked(bool checked) override { m_checked = checked; }
    void setFocus(core::FocusReason) override {
        if (isEnabled())
            m_owner.m_focus = this;
    }
    void setAccessible(core::Accessible what, const Text& text) override {
        (what == core::Accessible::Name ? m_accessibleName : m_accessibleDescription) = text;
    }

    ControlKind kind() const { return m_kind; }
    const Text& name() const { return m_name; }
    bool isEnabled() const { return m_kind != ControlKind::DisabledTextBox; }
    const Text& accessibleName() const { return m_accessibleName; }
    void click() const {
        if (m_clicked)
            m_clicked();
    }
    void type(TextView text) { m_text += text; }

private:
    Form& m_owner;
    ControlKind m_kind;
    Text m_name;
    Text m_text;
    bool m_checked = false;
    Text m_accessibleName;
    Text m_accessibleDescription;
    std::function<void()> m_clicked;
};

Form::Form(const WindowSpec& design, std::span<const ControlSpec> controls, std::span<const TimerSpec> timers)
    : WindowBase(design)
    , m_caption(design.caption)
    , m_surface(twipsToPixels(design.clientArea.width, kDotsPerInch),
                twipsToPixels(design.clientArea.height, kDotsPerInch), design.background,
                core::designFont(design.font, defaultWindowFont()).points) {
    build(controls, timers);
}

Form::~Form() {
    std::erase(screen(), this);
}

std::unique_ptr<core::NativeControl> Form::makeControl(const ControlSpec& design, core::NativeControl*,
                                                       std::function<void()> clicked) {
    return std::make_unique<Control>(*this, design, std::move(clicked));
}

std::unique_ptr<core::TimerBase> Form::makeTimer(const TimerSpec&) {
    return std::make_unique<Timer>();
}

void Form::showFirstTime() {
    m_visible = true;
    putInFront(this);
}

void Form::bringToFront() {
    putInFront(this);
}

void Form::takeOffScreen() {
    m_visible = false;
    std::erase(screen(), this);
}

void Form::post(std::function<void()> task) {
    posted().push_back(std::move(task));
}

bool Form::isFront() const {
    return !screen().empty() && screen().front() == this;
}

Form::Control& Form::control(TextView name) const {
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

void Form::click(TextView name) {
    Control& target = control(name);
    if (!m_visible || !target.isEnabled())
        return;
    putInFront(this);
    if (target.kind() == ControlKind::Option) {
        target.setFocus(core::FocusReason::Program);
        option(name).setSelected(true);
    } else {
        target.setFocus(core::FocusReason::Program);
        target.click();
    }
}

void Form::type(TextView name, TextView text) {
    Control& target = control(name);
    if (!m_visible || !target.isEnabled())
        return;
    if (target.kind() != ControlKind::TextBox)
        core::misuse("typed into something that is no text box:", name, this->name());
    target.setFocus(core::FocusReason::Program);
    target.type(text);
}

void Form::pressTab(bool backwards) {
    if (core::NativeControl* next = nextStop(m_focus, backwards))
        next->setFocus(core::FocusReason::Tab);
}

void Form::pressCloseBox() {
    if (m_visible)
        close();
}

Form& form(toolkit::Window& window) {
    return static_cast<Form&>(window);
}

int runPosted() {
    int ran = 0;
    while (!posted().empty()) {
        const std::function<void()> task = std::move(posted().front());
        posted().pop_front();
        task();
        ++ran;
    }
    return ran;
}

std::vector<Form*> windowsOnScreen() {
    return screen();
}

} // namespace toolkit::null

namespace toolkit {

std::unique_ptr<Window> createWindow(const WindowSpec& design, std::span<const ControlSpec> controls,
                                     std::span<const TimerSpec> timers) {
    return std::make_unique<null::Form>(design, controls, timers);
}

} // namespace toolkit
