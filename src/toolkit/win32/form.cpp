// The Windows backend, on Win32 controls and GDI, with no framework.
//
// What it does its own way:
// - Twips become pixels at each window's DPI (per monitor); the client area is placed where the design
//   puts it, the frame around it sized by AdjustWindowRectExForDpi. A DPI change moves every control,
//   makes its fonts anew and scales the kept drawing.
// - Tab, Shift+Tab, Enter and the arrow keys among options are handled here, not by the dialog manager,
//   so the designed tab order and the one stop per frame hold exactly as on the other backends.
// - Buttons with a colour of their own are owner-drawn; labels, options and the frame take their colours
//   through WM_CTLCOLORSTATIC.
// - Every control keeps its design name as a window property (a global atom), so test tools in another
//   process can find it; accessible names and descriptions go to IAccPropServices.
// - A closed window is hidden at once and destroyed when the event loop brings its close notice.
//
// What it cannot do: it cannot tell which DPI-awareness mode Windows really granted, and it draws the
// themed look only where the system provides one.

#include "form.h"

#include "application.h"
#include "text_win32.h"

#include <oleacc.h>

#include <cassert>

namespace toolkit::win32 {

namespace {
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = 0;
constexpr int kFirstControlId = 100;
constexpr wchar_t kAccessibleNameProperty[] = L"PikoraAccessibleName";
constexpr wchar_t kAccessibleDescriptionProperty[] = L"PikoraAccessibleDescription";

COLORREF toColorRef(Colour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

IAccPropServices* accessibility() {
    static IAccPropServices* services = [] {
        IAccPropServices* made = nullptr;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void**>(&made))))
            return static_cast<IAccPropServices*>(nullptr);
        return made;
    }();
    return services;
}

// Keeps `text` on the window as a global atom under `property`, replacing
// the one before, so a tool in another process can read it back.
void keepText(HWND hwnd, const wchar_t* property, const Text& text) {
    if (const auto old = reinterpret_cast<UINT_PTR>(RemovePropW(hwnd, property)))
        GlobalDeleteAtom(static_cast<ATOM>(old));
    if (text.empty())
        return;
    const std::wstring wide = toWide(text.substr(0, 255));
    if (const ATOM atom = GlobalAddAtomW(wide.c_str()))
        SetPropW(hwnd, property, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(atom)));
}

void dropText(HWND hwnd, const wchar_t* property) {
    if (const auto old = reinterpret_cast<UINT_PTR>(RemovePropW(hwnd, property)))
        GlobalDeleteAtom(static_cast<ATOM>(old));
}

void setAccessibleText(HWND hwnd, const MSAAPROPID& id, const wchar_t* property, const Text& text) {
    keepText(hwnd, property, text);
    if (IAccPropServices* services = accessibility())
        services->SetHwndPropStr(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, id,
                                 toWide(text).c_str());
}

Text windowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return fromWide(text);
}

// The handles the handlers hold: each speaks for one control window.
template <class Interface> class Handle : public Interface {
public:
    explicit Handle(HWND hwnd)
        : m_hwnd(hwnd) {}
    void setAccessibleName(const Text& name) override {
        setAccessibleText(m_hwnd, PROPID_ACC_NAME, kAccessibleNameProperty, name);
    }
    void setAccessibleDescription(const Text& description) override {
        setAccessibleText(m_hwnd, PROPID_ACC_DESCRIPTION, kAccessibleDescriptionProperty, description);
    }

protected:
    HWND m_hwnd;
};

class ButtonHandle : public Handle<toolkit::Button> {
public:
    using Handle::Handle;
    void onClick(std::function<void()> handler) override { m_handler = std::move(handler); }
    void click() {
        if (m_handler) {
            const std::function<void()> handler = m_handler; // it may replace itself
            handler();
        }
    }

private:
    std::function<void()> m_handler;
};

class LabelHandle : public Handle<toolkit::Label> {
public:
    using Handle::Handle;
    Text caption() const override { return windowText(m_hwnd); }
    void setCaption(const Text& caption) override { SetWindowTextW(m_hwnd, toWide(caption).c_str()); }
};

class TextBoxHandle : public Handle<toolkit::TextBox> {
public:
    using Handle::Handle;
    Text text() const override { return windowText(m_hwnd); }
    void setText(const Text& text) override { SetWindowTextW(m_hwnd, toWide(text).c_str()); }
    void setFocus() override { SetFocus(m_hwnd); }
};

class OptionHandle : public Handle<toolkit::Option> {
public:
    using Handle::Handle;
    bool isSelected() const override { return SendMessageW(m_hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void setSelected(bool selected) override {
        if (selected) {
            // The others of the frame are its other option windows.
            for (HWND other = GetWindow(GetParent(m_hwnd), GW_CHILD); other;
                 other = GetWindow(other, GW_HWNDNEXT)) {
                if (other != m_hwnd)
                    SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
        SendMessageW(m_hwnd, BM_SETCHECK, selected ? BST_CHECKED : BST_UNCHECKED, 0);
    }
};

// The frame's options are its children: what they tell their parent goes on
// to the window, and the frame fills itself with its designed colour.
WNDPROC frameBaseProc = nullptr;
LRESULT CALLBACK frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_DRAWITEM:
        return SendMessageW(GetParent(hwnd), message, wParam, lParam);
    case WM_ERASEBKGND: {
        auto brush = reinterpret_cast<HBRUSH>(
            SendMessageW(GetParent(hwnd), WM_CTLCOLORSTATIC, wParam, reinterpret_cast<LPARAM>(hwnd)));
        RECT all;
        GetClientRect(hwnd, &all);
        FillRect(reinterpret_cast<HDC>(wParam), &all, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    default:
        return CallWindowProcW(frameBaseProc, hwnd, message, wParam, lParam);
    }
}
} // namespace

struct Form::Entry {
    ControlSpec design;
    HWND hwnd = nullptr;
    int id = 0;
    std::unique_ptr<toolkit::Control> handle;
};

Form::Form(const WindowSpec& design, std::span<const ControlSpec> controls, std::span<const TimerSpec> timers)
    : m_design(design)
    , m_windowFont(design.font.isWindowFont() ? defaultWindowFont() : design.font) {
    registerClasses();
    static int nextSerial = 1;
    m_serial = nextSerial++;
    liveForms().emplace(m_serial, this);

    m_dpi = static_cast<int>(GetDpiForSystem());
    const PixelRect client = twipsToPixels(design.clientArea, m_dpi);
    RECT frame{client.left, client.top, client.left + client.width, client.top + client.height};
    AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, kWindowExStyle, static_cast<UINT>(m_dpi));
    CreateWindowExW(kWindowExStyle, kFormClass, toWide(design.caption).c_str(), kWindowStyle, frame.left,
                    frame.top, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                    GetModuleHandleW(nullptr), this);
    assert(m_hwnd && "the window could not be made");
    keepText(m_hwnd, kNameProperty, design.name);

    m_surface = std::make_unique<Surface>(m_hwnd, m_dpi, design.clientArea, design.background, m_windowFont);
    int id = kFirstControlId;
    for (const ControlSpec& control : controls)
        createControl(control, id++);
    UINT_PTR timerId = 1;
    for (const TimerSpec& timerDesign : timers)
        m_timers.emplace(timerDesign.name,
                         std::make_unique<Timer>(m_hwnd, timerId++, timerDesign.intervalMilliseconds));
    layout();

    // On a monitor of another DPI than the system's the window learns it only now.
    const int actual = static_cast<int>(GetDpiForWindow(m_hwnd));
    if (actual != m_dpi)
        moveTo(actual, nullptr);
}

Form::~Form() {
    liveForms().erase(m_serial);
    m_timers.clear();
    if (m_hwnd) {
        for (const auto& entry : m_entries) {
            dropText(entry->hwnd, kNameProperty);
            dropText(entry->hwnd, kAccessibleNameProperty);
            dropText(entry->hwnd, kAccessibleDescriptionProperty);
        }
        dropText(m_hwnd, kNameProperty);
        DestroyWindow(m_hwnd);
    }
    for (const auto& [colour, brush] : m_brushes)
        DeleteObject(brush);
}

void Form::createControl(const ControlSpec& design, int id) {
    HWND parent = design.container.empty() ? m_hwnd : entry(design.container).hwnd;
    const std::wstring caption = toWide(design.caption);
    const wchar_t* windowClass = L"BUTTON";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    switch (design.kind) {
    case ControlKind::Button:
        style |= design.background ? BS_OWNERDRAW : BS_PUSHBUTTON;
        break;
    case ControlKind::Label:
    case ControlKind::BorderedLabel:
        windowClass = L"STATIC";
        style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX; // clipped at its edge, as a caption is, never wrapped
        if (design.kind == ControlKind::BorderedLabel)
            style |= WS_BORDER;
        break;
    case ControlKind::TextBox:
    case ControlKind::DisabledTextBox:
        windowClass = L"EDIT";
        // A single-line border and narrow margins: the designed boxes are
        // 400 twips wide, and two digits must fit.
        style |= ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER;
        if (design.kind == ControlKind::DisabledTextBox)
            style |= WS_DISABLED;
        break;
    case ControlKind::Frame:
        style |= BS_GROUPBOX | WS_CLIPCHILDREN;
        break;
    case ControlKind::Option: {
        // The first option of a frame opens its group.
        const bool first = GetWindow(parent, GW_CHILD) == nullptr;
        style |= BS_AUTORADIOBUTTON | (first ? WS_GROUP : 0);
        break;
    }
    }
    HWND hwnd = CreateWindowExW(0, windowClass, caption.c_str(), style, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                nullptr);
    assert(hwnd && "a control could not be made");
    keepText(hwnd, kNameProperty, design.name);

    auto made = std::make_unique<Entry>(Entry{design, hwnd, id, nullptr});
    switch (design.kind) {
    case ControlKind::Button:
        made->handle = std::make_unique<ButtonHandle>(hwnd);
        break;
    case ControlKind::Label:
    case ControlKind::BorderedLabel:
        made->handle = std::make_unique<LabelHandle>(hwnd);
        break;
    case ControlKind::TextBox:
    case ControlKind::DisabledTextBox:
        // A text box keeps all it is given; a limit would cut a long answer
        // short and change the number it starts with.
        SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);
        made->handle = std::make_unique<TextBoxHandle>(hwnd);
        break;
    case ControlKind::Frame:
        frameBaseProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(frameProc)));
        break;
    case ControlKind::Option:
        made->handle = std::make_unique<OptionHandle>(hwnd);
        break;
    }
    m_entries.push_back(std::move(made));
}

// Every position and font at the window's DPI: after creation and after a DPI change.
void Form::layout() {
    for (const auto& entry : m_entries) {
        const PixelRect rect = twipsToPixels(entry->design.rect, m_dpi);
        MoveWindow(entry->hwnd, rect.left, rect.top, rect.width, rect.height, FALSE);
        const FontSpec& font = entry->design.font.isWindowFont() ? m_windowFont : entry->design.font;
        SendMessageW(entry->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_fonts.font(font, m_dpi)), FALSE);
        // A new font resets a box's margins to the font's own.
        if (entry->design.kind == ControlKind::TextBox || entry->design.kind == ControlKind::DisabledTextBox)
            SendMessageW(entry->hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
    }
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void Form::moveTo(int dpi, const RECT* suggested) {
    m_dpi = dpi;
    m_surface->setDpi(dpi);
    RECT frame{0, 0, twipsToPixels(m_design.clientArea.width, dpi),
               twipsToPixels(m_design.clientArea.height, dpi)};
    AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, kWindowExStyle, static_cast<UINT>(dpi));
    RECT now;
    GetWindowRect(m_hwnd, &now);
    const POINT at = suggested ? POINT{suggested->left, suggested->top} : POINT{now.left, now.top};
    SetWindowPos(m_hwnd, nullptr, at.x, at.y, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    layout();
}

Form::Entry* Form::entryOf(HWND control) {
    for (const auto& entry : m_entries) {
        if (entry->hwnd == control)
            return entry.get();
    }
    return nullptr;
}

Form::Entry& Form::entry(TextView name) {
    for (const auto& entry : m_entries) {
        if (entry->design.name == name)
            return *entry;
    }
    assert(false && "no control of that name");
    __builtin_trap();
}

HWND Form::controlWindow(TextView name) const {
    for (const auto& entry : m_entries) {
        if (entry->design.name == name)
            return entry->hwnd;
    }
    return nullptr;
}

template <class Wanted> Wanted& Form::handle(TextView name) {
    auto* found = dynamic_cast<Wanted*>(entry(name).handle.get());
    assert(found && "a control of another kind");
    return *found;
}

toolkit::Button& Form::button(TextView name) {
    return handle<toolkit::Button>(name);
}
toolkit::Label& Form::label(TextView name) {
    return handle<toolkit::Label>(name);
}
toolkit::TextBox& Form::textBox(TextView name) {
    return handle<toolkit::TextBox>(name);
}
toolkit::Option& Form::option(TextView name) {
    return handle<toolkit::Option>(name);
}
toolkit::Timer& Form::timer(TextView name) {
    const auto found = m_timers.find(name);
    assert(found != m_timers.end() && "no timer of that name");
    return *found->second;
}

void Form::setTabStops(const std::vector<Text>& names) {
    for (const Text& name : names)
        (void)entry(name); // a name the table lacks fails here, not at the first Tab
    m_tabStops = names;
}

bool Form::isStop(const Entry& entry) const {
    if (!IsWindowEnabled(entry.hwnd) || !IsWindowVisible(entry.hwnd))
        return false;
    return entry.design.kind != ControlKind::Option ||
           SendMessageW(entry.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Form::focusFirstStop() {
    for (const Text& name : m_tabStops) {
        Entry& stop = entry(name);
        if (isStop(stop)) {
            SetFocus(stop.hwnd);
            return;
        }
    }
}

void Form::tab(bool forward) {
    const int count = static_cast<int>(m_tabStops.size());
    if (count == 0)
        return;
    HWND focus = GetFocus();
    int at = forward ? -1 : count; // nothing focused: the first (or last) stop
    for (int i = 0; i < count; ++i) {
        if (entry(m_tabStops[static_cast<std::size_t>(i)]).hwnd == focus)
            at = i;
    }
    for (int step = 1; step <= count; ++step) {
        const int next = ((at + (forward ? step : -step)) % count + count) % count;
        Entry& stop = entry(m_tabStops[static_cast<std::size_t>(next)]);
        if (isStop(stop)) {
            SetFocus(stop.hwnd);
            // As a dialog does: a box reached by Tab has its text selected, so typing replaces it.
            if (stop.design.kind == ControlKind::TextBox)
                SendMessageW(stop.hwnd, EM_SETSEL, 0, -1);
            return;
        }
    }
}

void Form::moveAmongOptions(Entry& from, int step) {
    std::vector<Entry*> options;
    for (const auto& entry : m_entries) {
        if (entry->design.kind == ControlKind::Option && entry->design.container == from.design.container)
            options.push_back(entry.get());
    }
    const int count = static_cast<int>(options.size());
    for (int i = 0; i < count; ++i) {
        if (options[static_cast<std::size_t>(i)] == &from) {
            Entry* next = options[static_cast<std::size_t>(((i + step) % count + count) % count)];
            static_cast<OptionHandle*>(next->handle.get())->setSelected(true);
            SetFocus(next->hwnd);
            return;
        }
    }
}

bool Form::handleKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || (GetKeyState(VK_CONTROL) & 0x8000) ||
        (GetKeyState(VK_MENU) & 0x8000))
        return false;
    Entry* focused = entryOf(message.hwnd);
    switch (message.wParam) {
    case VK_TAB:
        tab(!(GetKeyState(VK_SHIFT) & 0x8000));
        return true;
    case VK_RETURN:
        // Enter presses the focused button, as Space does; in a box it does nothing.
        if (focused && focused->design.kind == ControlKind::Button) {
            static_cast<ButtonHandle*>(focused->handle.get())->click();
            return true;
        }
        return focused && focused->design.kind == ControlKind::TextBox;
    case VK_UP:
    case VK_LEFT:
    case VK_DOWN:
    case VK_RIGHT:
        if (focused && focused->design.kind == ControlKind::Option) {
            moveAmongOptions(*focused, message.wParam == VK_UP || message.wParam == VK_LEFT ? -1 : 1);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void Form::showOrRaise() {
    if (m_closed)
        return;
    if (!IsWindowVisible(m_hwnd)) {
        ShowWindow(m_hwnd, SW_SHOW);
        if (!m_shownBefore) {
            m_shownBefore = true;
            focusFirstStop();
        }
    } else {
        if (IsIconic(m_hwnd))
            ShowWindow(m_hwnd, SW_RESTORE);
        SetWindowPos(m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    SetForegroundWindow(m_hwnd);
}

// Stops the timers and hides the window at once; it is destroyed, and its
// owner told, when the event loop brings the notice, after the handler that
// closed it has returned.
void Form::close() {
    if (m_closed)
        return;
    m_closed = true;
    for (const auto& [name, timer] : m_timers)
        timer->setEnabled(false);
    ShowWindow(m_hwnd, SW_HIDE);
    postCloseNotice(m_serial);
}

void Form::deliverClosed() {
    if (m_hwnd) {
        m_timers.clear();
        for (const auto& entry : m_entries) {
            dropText(entry->hwnd, kNameProperty);
            dropText(entry->hwnd, kAccessibleNameProperty);
            dropText(entry->hwnd, kAccessibleDescriptionProperty);
        }
        dropText(m_hwnd, kNameProperty);
        DestroyWindow(m_hwnd);
    }
    if (m_onClosed) {
        const std::function<void()> handler = m_onClosed; // it may destroy this window
        handler();
    }
}

HBRUSH Form::brushFor(HWND control, HDC dc) {
    const Entry* found = entryOf(control);
    if (!found || !found->design.background)
        return nullptr;
    const COLORREF colour = toColorRef(*found->design.background);
    SetBkColor(dc, colour);
    HBRUSH& brush = m_brushes[colour];
    if (!brush)
        brush = CreateSolidBrush(colour);
    return brush;
}

void Form::drawButton(const DRAWITEMSTRUCT& item) {
    const Entry* found = entryOf(item.hwndItem);
    if (!found || !found->design.background)
        return;
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    const bool pressed = item.itemState & ODS_SELECTED;
    HBRUSH fill = CreateSolidBrush(toColorRef(*found->design.background));
    FillRect(dc, &area, fill);
    DeleteObject(fill);
    DrawEdge(dc, &area, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    HGDIOBJ oldFont =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT text = area;
    if (pressed)
        OffsetRect(&text, 1, 1);
    const std::wstring caption = toWide(windowText(item.hwndItem));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    if (item.itemState & ODS_FOCUS) {
        RECT focus = area;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(dc, &focus);
    }
}

Form* Form::fromHwnd(HWND hwnd) {
    for (HWND top = GetAncestor(hwnd, GA_ROOT); top;) {
        wchar_t name[32] = {};
        GetClassNameW(top, name, 32);
        if (std::wstring_view(name) != kFormClass)
            return nullptr;
        return reinterpret_cast<Form*>(GetWindowLongPtrW(top, GWLP_USERDATA));
    }
    return nullptr;
}

LRESULT CALLBACK Form::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        form->m_hwnd = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return form->handleMessage(message, wParam, lParam);
}

LRESULT Form::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the surface covers the whole client area
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_hwnd, &paint);
        m_surface->paint(dc, paint.rcPaint);
        EndPaint(m_hwnd, &paint);
        return 0;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            Entry* clicked = entryOf(reinterpret_cast<HWND>(lParam));
            if (clicked && clicked->design.kind == ControlKind::Button)
                static_cast<ButtonHandle*>(clicked->handle.get())->click();
        }
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (HBRUSH brush = brushFor(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
            return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_DRAWITEM:
        drawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_TIMER:
        for (const auto& [name, timer] : m_timers) {
            if (timer->id() == wParam) {
                timer->deliverDueTicks();
                break;
            }
        }
        return 0;
    case WM_CLOSE:
        close();
        return 0;
    case WM_ACTIVATE:
        // A top-level window without the dialog manager forgets its focus when
        // it loses activation; keep it, and give it back.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(m_hwnd, focus))
                m_lastFocus = focus;
        } else if (m_lastFocus && IsWindow(m_lastFocus) && IsWindowEnabled(m_lastFocus)) {
            SetFocus(m_lastFocus);
        } else {
            focusFirstStop();
        }
        return 0;
    case WM_DPICHANGED:
        moveTo(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

} // namespace toolkit::win32

namespace toolkit {

std::unique_ptr<Window> createWindow(const WindowSpec& design, std::span<const ControlSpec> controls,
                                     std::span<const TimerSpec> timers) {
    return std::make_unique<win32::Form>(design, controls, timers);
}

} // namespace toolkit
