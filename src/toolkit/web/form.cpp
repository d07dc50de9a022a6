#include "form.h"

#include "fonts_web.h"
#include "twips_web.h"

#include <cassert>

namespace toolkit::web {

namespace {
// Windows not yet destroyed, by serial: a report queued by a window that has
// gone since finds nothing here.
std::map<int, Form*>& liveWindows() {
    static std::map<int, Form*> windows;
    return windows;
}
int nextSerial = 1;

PageControl pageControl(ControlKind kind) {
    switch (kind) {
    case ControlKind::Button:
        return PageControl::Button;
    case ControlKind::Label:
        return PageControl::Label;
    case ControlKind::BorderedLabel:
        return PageControl::BorderedLabel;
    case ControlKind::TextBox:
        return PageControl::TextBox;
    case ControlKind::DisabledTextBox:
        return PageControl::DisabledTextBox;
    case ControlKind::Frame:
        return PageControl::Frame;
    case ControlKind::Option:
        break;
    }
    return PageControl::Option;
}

// The handle a kind of control answers to.
[[maybe_unused]] ControlKind handleKind(ControlKind kind) {
    switch (kind) {
    case ControlKind::BorderedLabel:
        return ControlKind::Label;
    case ControlKind::DisabledTextBox:
        return ControlKind::TextBox;
    default:
        return kind;
    }
}

// The handles the handlers hold: each speaks for one element, in the program's terms.
template <class Interface> class Handle : public Interface {
public:
    explicit Handle(ElementId element)
        : m_element(element) {}
    void setAccessibleName(const Text& name) override { page_setAccessible(m_element, false, name.c_str()); }
    void setAccessibleDescription(const Text& description) override {
        page_setAccessible(m_element, true, description.c_str());
    }

protected:
    ElementId m_element;
};

class ButtonHandle : public Handle<toolkit::Button>, private Listener {
public:
    explicit ButtonHandle(ElementId element)
        : Handle(element) {
        page_listen(element, this);
    }
    void onClick(std::function<void()> handler) override { m_handlers.push_back(std::move(handler)); }

private:
    void onPageEvent(PageEvent) override {
        const std::vector<std::function<void()>> handlers = m_handlers;
        for (const auto& handler : handlers)
            handler();
    }
    std::vector<std::function<void()>> m_handlers;
};

class LabelHandle : public Handle<toolkit::Label> {
public:
    LabelHandle(ElementId element, Text caption)
        : Handle(element)
        , m_caption(std::move(caption)) {}
    Text caption() const override { return m_caption; }
    void setCaption(const Text& caption) override {
        m_caption = caption;
        page_setText(m_element, caption.c_str());
    }

private:
    Text m_caption; // only the program changes it
};

class TextBoxHandle : public Handle<toolkit::TextBox> {
public:
    using Handle::Handle;
    Text text() const override {
        Text text(static_cast<std::size_t>(page_textLength(m_element)), u'\0');
        page_copyText(m_element, text.data(), static_cast<int>(text.size()));
        return text;
    }
    void setText(const Text& text) override { page_setText(m_element, text.c_str()); }
    void setFocus() override { page_focus(m_element); }
};

class OptionHandle : public Handle<toolkit::Option> {
public:
    using Handle::Handle;
    bool isSelected() const override { return page_isChecked(m_element); }
    // The page's radio group clears the other options.
    void setSelected(bool selected) override { page_setChecked(m_element, selected); }
};
} // namespace

Form::Form(const WindowSpec& design, std::span<const ControlSpec> controls, std::span<const TimerSpec> timers)
    : m_name(design.name)
    , m_font(designFont(design.font, defaultWindowFont()))
    , m_serial(nextSerial++) {
    const PixelRect client = pixels(design.clientArea);
    m_element = page_createWindow(this, design.name.c_str(), design.caption.c_str(), client.left, client.top,
                                  client.width, client.height, pageColour(design.background),
                                  fontFamily(m_font.face).c_str(), m_font.points);
    m_surface = std::make_unique<Surface>(m_element, m_font);
    for (const ControlSpec& control : controls)
        createControl(control);
    for (const TimerSpec& timer : timers)
        m_timers.emplace(timer.name, std::make_unique<Timer>(timer.intervalMilliseconds));
    liveWindows().emplace(m_serial, this);
}

Form::~Form() {
    liveWindows().erase(m_serial);
    m_timers.clear();
    if (!m_closed)
        page_removeWindow(m_element);
}

void Form::createControl(const ControlSpec& design) {
    const ElementId parent = design.container.empty() ? 0 : element(design.container);
    // One radio group per frame and window.
    const Text group = design.kind == ControlKind::Option ? m_name + u'-' + design.container : Text();
    const Text family = design.font.isWindowFont() ? Text() : fontFamily(design.font.face);
    const PixelRect rect = pixels(design.rect);
    const ElementId id =
        page_addControl(m_element, parent, static_cast<int>(pageControl(design.kind)), design.name.c_str(),
                        design.caption.c_str(), group.c_str(), rect.left, rect.top, rect.width, rect.height,
                        design.background ? pageColour(*design.background) : -1,
                        family.empty() ? nullptr : family.c_str(), design.font.points);

    std::unique_ptr<toolkit::Control> handle;
    switch (design.kind) {
    case ControlKind::Button:
        handle = std::make_unique<ButtonHandle>(id);
        break;
    case ControlKind::Label:
    case ControlKind::BorderedLabel:
        handle = std::make_unique<LabelHandle>(id, design.caption);
        break;
    case ControlKind::TextBox:
    case ControlKind::DisabledTextBox:
        handle = std::make_unique<TextBoxHandle>(id);
        break;
    case ControlKind::Frame:
        break;
    case ControlKind::Option:
        handle = std::make_unique<OptionHandle>(id);
        break;
    }
    m_controls.emplace(design.name, Control{design.kind, id, std::move(handle)});
}

ElementId Form::element(TextView name) const {
    const auto found = m_controls.find(name);
    assert(found != m_controls.end() && "no control of that name");
    return found->second.element;
}

template <class Handle> Handle& Form::handle(TextView name, [[maybe_unused]] ControlKind kind) {
    const auto found = m_controls.find(name);
    assert(found != m_controls.end() && "no control of that name");
    assert(handleKind(found->second.kind) == kind && "a control of another kind");
    return static_cast<Handle&>(*found->second.handle);
}

toolkit::Button& Form::button(TextView name) {
    return handle<toolkit::Button>(name, ControlKind::Button);
}
toolkit::Label& Form::label(TextView name) {
    return handle<toolkit::Label>(name, ControlKind::Label);
}
toolkit::TextBox& Form::textBox(TextView name) {
    return handle<toolkit::TextBox>(name, ControlKind::TextBox);
}
toolkit::Option& Form::option(TextView name) {
    return handle<toolkit::Option>(name, ControlKind::Option);
}
toolkit::Timer& Form::timer(TextView name) {
    const auto found = m_timers.find(name);
    assert(found != m_timers.end() && "no timer of that name");
    return *found->second;
}

// The page keeps the order in tabindex and moves the focus along it within
// the window; an option stands for its frame only while selected.
void Form::setTabStops(const std::vector<Text>& names) {
    int index = 0;
    for (const Text& name : names)
        page_setTabIndex(element(name), ++index);
}

// The first show puts the focus on the first stop; later ones bring the
// window to the front as it was.
void Form::showOrRaise() {
    if (!m_closed)
        page_showWindow(m_element);
}

// Stops the window's timers and takes it off the page at once; the owner hears
// of it once the handler that closed it has returned, and may then delete it.
void Form::close() {
    if (m_closed)
        return;
    m_closed = true;
    for (const auto& [name, timer] : m_timers)
        timer->setEnabled(false);
    page_removeWindow(m_element);
    defer([serial = m_serial] {
        const auto found = liveWindows().find(serial);
        if (found != liveWindows().end() && found->second->m_onClosed) {
            const std::function<void()> handler = found->second->m_onClosed;
            handler();
        }
    });
}

void Form::onPageEvent(PageEvent event) {
    if (event == PageEvent::CloseBox)
        close();
}

std::vector<Form*> Form::openWindows() {
    std::vector<Form*> open;
    for (const auto& [serial, form] : liveWindows()) {
        if (!form->m_closed)
            open.push_back(form);
    }
    return open;
}

} // namespace toolkit::web

namespace toolkit {

std::unique_ptr<Window> createWindow(const WindowSpec& design, std::span<const ControlSpec> controls,
                                     std::span<const TimerSpec> timers) {
    return std::make_unique<web::Form>(design, controls, timers);
}

} // namespace toolkit
