/*
 * Builds a window from its design on the page and carries what happens there back to the core. The
 * constructor makes the page's window first, then the surface and the control table, because
 * makeControl needs the window's number and the table. Calls to the page go by element number;
 * events come back through the listener pointers handed to it, buttons answering for themselves
 * and the form for the window. Focus and key events name no control, so focusedControl asks the
 * page and looks the number up in the table.
 */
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
    // Option breaks out to here, so the function returns a value on every path without a default
    // case.
    return PageControl::Option;
}

// An element as the core's handles ask it; the page tells a button's clicks,
// which go on to the core.
class Element : public core::NativeControl, private Listener {
public:
    Element(ElementId id, core::WindowBase* clicksTo)
        : m_id(id)
        , m_clicksTo(clicksTo) {
        // Only buttons register, which is why onPageEvent can use m_clicksTo without a null check.
        if (m_clicksTo)
            page_listen(id, this);
    }
    ElementId id() const { return m_id; }

    Text text() const override {
        // The length sizes the buffer the page then fills; an element gone with its window gives 0
        // and so empty text.
        Text text(static_cast<std::size_t>(page_textLength(m_id)), u'\0');
        page_copyText(m_id, text.data(), static_cast<int>(text.size()));
        return text;
    }
    void setText(const Text& text) override { page_setText(m_id, text.c_str()); }
    bool isChecked() const override { return page_isChecked(m_id); }
    // The page's radio group clears the other options.
    void setChecked(bool checked) override { page_setChecked(m_id, checked); }
    void setFocus() override { page_focus(m_id); }
    void selectAll() override { page_selectAll(m_id); }
    void setAccessible(core::Accessible what, const Text& text) override {
        page_setAccessible(m_id, what == core::Accessible::Description, text.c_str());
    }

private:
    void onPageEvent(PageEvent) override { m_clicksTo->clicked(*this); }

    ElementId m_id;
    core::WindowBase* m_clicksTo; // the window of a button; null for others
};

ElementId idOf(const core::NativeControl* control) {
    // The cast holds because makeControl hands out nothing but Elements; null becomes 0, which
    // page_addControl takes as the client area.
    return control ? static_cast<const Element*>(control)->id() : 0;
}
} // namespace

Form::Form(const WindowSpec& design, std::span<const ControlSpec> controls, std::span<const TimerSpec> timers)
    : WindowBase(design) {
    const PixelRect client = pixels(design.clientArea);
    // The window's font is the print font too.
    Text family = fontFamily(windowFont().face);
    m_element = page_createWindow(this, this, Text(design.name).c_str(), Text(design.caption).c_str(),
                                  client.left, client.top, client.width, client.height,
                                  pageColour(design.background), family.c_str(), windowFont().points);
    // The family is moved away only now, after the page has read it through c_str().
    m_surface = std::make_unique<Surface>(m_element, std::move(family), windowFont().points);
    // Room for every design up front: makeControl appends without a bounds check, so it may run at
    // most controls.size() times.
    m_natives = std::make_unique<std::pair<ElementId, core::NativeControl*>[]>(controls.size());
    build(controls, timers);
}

Form::~Form() {
    if (!isClosed())
        page_removeWindow(m_element);
}

std::unique_ptr<core::NativeControl> Form::makeControl(const ControlSpec& design, const FontSpec& font,
                                                       core::NativeControl* container) {
    // One radio group per frame and window.
    Text group;
    // An option with container Level in window Quiz joins the group Quiz-Level; other kinds pass
    // an empty group.
    if (design.kind == ControlKind::Option)
        group.append(name()).append(u"-").append(design.container);
    const PixelRect rect = pixels(design.rect);
    const ElementId id = page_addControl(
        m_element, idOf(container), static_cast<int>(pageControl(design.kind)), Text(design.name).c_str(),
        Text(design.caption).c_str(), group.c_str(), rect.left, rect.top, rect.width, rect.height,
        design.background ? pageColour(*design.background) : -1, fontFamily(font).c_str(), font.points);
    auto native = std::make_unique<Element>(id, design.kind == ControlKind::Button ? this : nullptr);
    // The table only borrows the pointer; the caller owns the control and must keep it while
    // focusedControl can still find it.
    m_natives[m_nativeCount++] = {id, native.get()};
    return native;
}

std::unique_ptr<core::TimerBase> Form::makeTimer(const TimerSpec&) {
    return std::make_unique<Timer>();
}

// The order in tabindex too, for what reads the page; Tab itself asks the core.
void Form::applyTabOrder(std::span<core::NativeControl* const> stops) {
    // Numbering starts at 1, since HTML puts tabindex 0 after the positive values.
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

void Form::post(Callback<void()> task) {
    // The qualifier matters: a plain post would name this method and recurse.
    web::post(std::move(task));
}

core::NativeControl* Form::focusedControl() const {
    const ElementId focused = page_focusedControl(m_element);
    for (const auto& [id, native] : std::span(m_natives.get(), m_nativeCount)) {
        if (id == focused)
            return native;
    }
    return nullptr;
}

void Form::onPageEvent(PageEvent event) {
    switch (event) {
    case PageEvent::CloseBox:
        close();
        break;
    case PageEvent::FocusIn:
        focusSeen(focusedControl());
        break;
    case PageEvent::Activated:
        activated(focusedControl());
        break;
    case PageEvent::Redraw:
        m_surface->replay();
        break;
    default:
        break;
    }
}

bool Form::onPageKey(PageKey key) {
    // Indexed by PageKey's numbers, so the order must follow that enum: 2 gives Enter, 7 gives
    // Right.
    static constexpr core::Key kKeys[] = {core::Key::Tab,   core::Key::BackTab, core::Key::Enter,
                                          core::Key::Space, core::Key::Up,      core::Key::Down,
                                          core::Key::Left,  core::Key::Right};
    return keyPressed(kKeys[static_cast<int>(key)], focusedControl());
}

} // namespace toolkit::web

namespace toolkit {

std::unique_ptr<Window> createWindow(const WindowSpec& design, std::span<const ControlSpec> controls,
                                     std::span<const TimerSpec> timers) {
    return std::make_unique<web::Form>(design, controls, timers);
}

} // namespace toolkit
