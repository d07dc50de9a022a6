#include "form.h"

#include "fonts_web.h"
#include "timer.h"
#include "twips_web.h"

namespace toolkit::web {

namespace {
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

// An element as the core's handles ask it; the page tells a button's clicks.
class Element : public core::NativeControl, private Listener {
public:
    Element(ElementId id, std::function<void()> clicked)
        : m_id(id)
        , m_clicked(std::move(clicked)) {
        if (m_clicked)
            page_listen(id, this);
    }
    ElementId id() const { return m_id; }

    Text text() const override {
        Text text(static_cast<std::size_t>(page_textLength(m_id)), u'\0');
        page_copyText(m_id, text.data(), static_cast<int>(text.size()));
        return text;
    }
    void setText(const Text& text) override { page_setText(m_id, text.c_str()); }
    bool isChecked() const override { return page_isChecked(m_id); }
    // The page's radio group clears the other options.
    void setChecked(bool checked) override { page_setChecked(m_id, checked); }
    void setFocus(core::FocusReason) override { page_focus(m_id); }
    void setAccessible(core::Accessible what, const Text& text) override {
        page_setAccessible(m_id, what == core::Accessible::Description, text.c_str());
    }

private:
    void onPageEvent(PageEvent) override { m_clicked(); }

    ElementId m_id;
    std::function<void()> m_clicked;
};

ElementId idOf(const core::NativeControl* control) {
    return control ? static_cast<const Element*>(control)->id() : 0;
}
} // namespace

Form::Form(const WindowSpec& design, std::span<const ControlSpec> controls, std::span<const TimerSpec> timers)
    : WindowBase(design)
    , m_font(core::designFont(design.font, defaultWindowFont())) {
    const PixelRect client = pixels(design.clientArea);
    m_element = page_createWindow(this, design.name.c_str(), design.caption.c_str(), client.left, client.top,
                                  client.width, client.height, pageColour(design.background),
                                  fontFamily(m_font.face).c_str(), m_font.points);
    m_surface = std::make_unique<Surface>(m_element, m_font);
    build(controls, timers);
}

Form::~Form() {
    if (!isClosed())
        page_removeWindow(m_element);
}

std::unique_ptr<core::NativeControl>
Form::makeControl(const ControlSpec& design, core::NativeControl* container, std::function<void()> clicked) {
    // One radio group per frame and window.
    const Text group = design.kind == ControlKind::Option ? name() + u'-' + design.container : Text();
    const Text family = design.font.isWindowFont() ? Text() : fontFamily(design.font.face);
    const PixelRect rect = pixels(design.rect);
    const ElementId id =
        page_addControl(m_element, idOf(container), static_cast<int>(pageControl(design.kind)),
                        design.name.c_str(), design.caption.c_str(), group.c_str(), rect.left, rect.top,
                        rect.width, rect.height, design.background ? pageColour(*design.background) : -1,
                        family.empty() ? nullptr : family.c_str(), design.font.points);
    auto native = std::make_unique<Element>(id, std::move(clicked));
    m_natives.emplace(id, native.get());
    return native;
}

std::unique_ptr<core::TimerBase> Form::makeTimer(const TimerSpec&) {
    return std::make_unique<Timer>();
}

// The order in tabindex too, for what reads the page; Tab itself asks the core.
void Form::applyTabOrder(std::span<core::NativeControl* const> stops) {
    int index = 0;
    for (const core::NativeControl* stop : stops)
        page_setTabIndex(idOf(stop), ++index);
}

void Form::showFirstTime() {
    page_showWindow(m_element);
}

void Form::bringToFront() {
    page_showWindow(m_element);
}

void Form::takeOffScreen() {
    page_removeWindow(m_element);
}

void Form::post(std::function<void()> task) {
    defer(std::move(task));
}

void Form::onPageEvent(PageEvent event) {
    core::NativeControl* to = nullptr;
    switch (event) {
    case PageEvent::CloseBox:
        close();
        return;
    case PageEvent::FocusNext:
    case PageEvent::FocusPrevious: {
        const auto focused = m_natives.find(page_focusedControl(m_element));
        to = nextStop(focused == m_natives.end() ? nullptr : focused->second,
                      event == PageEvent::FocusPrevious);
        break;
    }
    case PageEvent::FocusFirst:
        to = firstStop();
        break;
    default:
        return;
    }
    if (to)
        to->setFocus(core::FocusReason::Tab);
}

} // namespace toolkit::web

namespace toolkit {

std::unique_ptr<Window> createWindow(const WindowSpec& design, std::span<const ControlSpec> controls,
                                     std::span<const TimerSpec> timers) {
    return std::make_unique<web::Form>(design, controls, timers);
}

} // namespace toolkit
