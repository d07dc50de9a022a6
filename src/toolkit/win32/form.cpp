#include "form.h"

#include "application.h"
#include "dpi.h"
#include "text_win32.h"

#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace toolkit::win32 {

namespace {
// The system refused what the program needs to go on: no programming error,
// but nothing to go on with either.
[[noreturn]] void systemFailed(const char* call, TextView name) {
    std::fprintf(stderr, "pikora: %s failed for \"%s\" (error %lu)\n", call, utf8(name).c_str(),
                 GetLastError());
    std::fflush(stderr);
    std::abort();
}

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = 0;
constexpr int kFirstControlId = 100;

COLORREF toColorRef(Colour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// COM starts with the first accessible text, not with the process: the menu
// has none, and would pay COM's start before its first paint.
IAccPropServices* accessibility() {
    static IAccPropServices* services = [] {
        // Kept for the life of the process: the services live in COM.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        IAccPropServices* made = nullptr;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void**>(&made))))
            return static_cast<IAccPropServices*>(nullptr);
        return made;
    }();
    return services;
}

void dropText(HWND hwnd, const wchar_t* property) {
    if (const auto old = reinterpret_cast<UINT_PTR>(RemovePropW(hwnd, property)))
        GlobalDeleteAtom(static_cast<ATOM>(old));
}

// Keeps `text` on the window as a global atom under `property`, in place of
// the one before, so a tool in another process can read it back.
void keepText(HWND hwnd, const wchar_t* property, TextView text) {
    dropText(hwnd, property);
    if (text.empty())
        return;
    const std::wstring wide = toWide(text.substr(0, 255));
    if (const ATOM atom = GlobalAddAtomW(wide.c_str()))
        SetPropW(hwnd, property, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(atom)));
}

// Global atoms outlive the process that made them: each window gives its back.
BOOL CALLBACK dropTexts(HWND hwnd, LPARAM) {
    for (const wchar_t* property : {kNameProperty, kAccessibleNameProperty, kAccessibleDescriptionProperty})
        dropText(hwnd, property);
    return TRUE;
}

Text windowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return fromWide(text);
}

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

// One Win32 control as the core's handles ask it; each call is made only of the kind it fits.
class ControlWindow : public core::NativeControl {
public:
    ControlWindow(const ControlSpec& design, const FontSpec& font, HWND hwnd)
        : m_kind(design.kind)
        , m_name(design.name)
        , m_rect(design.rect)
        , m_background(design.background)
        , m_font(font)
        , m_hwnd(hwnd) {}

    ControlKind kind() const { return m_kind; }
    const Text& name() const { return m_name; }
    const TwipRect& rect() const { return m_rect; }
    const std::optional<Colour>& background() const { return m_background; }
    const FontSpec& font() const { return m_font; }
    HWND hwnd() const { return m_hwnd; }

    Text text() const override { return windowText(m_hwnd); }
    void setText(const Text& text) override { SetWindowTextW(m_hwnd, toWide(text).c_str()); }
    bool isChecked() const override { return SendMessageW(m_hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void setChecked(bool checked) override {
        SendMessageW(m_hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    void setFocus() override { SetFocus(m_hwnd); }
    void selectAll() override { SendMessageW(m_hwnd, EM_SETSEL, 0, -1); }
    void setAccessible(core::Accessible what, const Text& text) override {
        const bool name = what == core::Accessible::Name;
        keepText(m_hwnd, name ? kAccessibleNameProperty : kAccessibleDescriptionProperty, text);
        if (IAccPropServices* services = accessibility())
            services->SetHwndPropStr(m_hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                     name ? PROPID_ACC_NAME : PROPID_ACC_DESCRIPTION, toWide(text).c_str());
    }

private:
    // What the design says that the control needs later: the table is gone by then.
    ControlKind m_kind;
    Text m_name;
    TwipRect m_rect;
    std::optional<Colour> m_background;
    FontSpec m_font;
    HWND m_hwnd;
};

Form::Form(const WindowSpec& design, std::span<const ControlSpec> controls, std::span<const TimerSpec> timers)
    : WindowBase(design)
    , m_clientArea(design.clientArea) {
    registerClasses();
    m_dpi = systemDpi();
    const PixelRect client = twipsToPixels(design.clientArea, m_dpi);
    RECT frame{client.left, client.top, client.left + client.width, client.top + client.height};
    frameForClient(frame, kWindowStyle, kWindowExStyle, m_dpi);
    CreateWindowExW(kWindowExStyle, kFormClass, toWide(design.caption).c_str(), kWindowStyle, frame.left,
                    frame.top, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                    GetModuleHandleW(nullptr), this);
    if (!m_hwnd)
        systemFailed("CreateWindowExW", design.name);
    keepText(m_hwnd, kNameProperty, design.name);

    m_surface = std::make_unique<Surface>(m_hwnd, m_dpi, design.clientArea, design.background, windowFont());
    build(controls, timers);

    // On a monitor of another DPI than the system's the window learns it only now.
    const int actual = windowDpi(m_hwnd);
    if (actual != m_dpi)
        moveTo(actual, nullptr);
}

Form::~Form() {
    destroy();
    for (const auto& [colour, brush] : m_brushes)
        DeleteObject(brush);
}

void Form::destroy() {
    if (!m_hwnd)
        return;
    dropTexts(m_hwnd, 0);
    EnumChildWindows(m_hwnd, dropTexts, 0);
    DestroyWindow(m_hwnd);
}

std::unique_ptr<core::NativeControl> Form::makeControl(const ControlSpec& design, const FontSpec& font,
                                                       core::NativeControl* container) {
    HWND parent = container ? static_cast<ControlWindow*>(container)->hwnd() : m_hwnd;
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
        // A single-line border and no margins (see layout()): the designed
        // boxes are 400 twips wide, and two digits must fit.
        style |= ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER;
        if (design.kind == ControlKind::DisabledTextBox)
            style |= WS_DISABLED;
        break;
    case ControlKind::Frame:
        style |= BS_GROUPBOX | WS_CLIPCHILDREN;
        break;
    case ControlKind::Option:
        // The first option of a frame opens its group.
        style |= BS_AUTORADIOBUTTON | (GetWindow(parent, GW_CHILD) ? 0 : WS_GROUP);
        break;
    }
    const int id = kFirstControlId + static_cast<int>(m_controls.size());
    // Made in its place: a move after would cost each control its own round of messages.
    const PixelRect rect = twipsToPixels(design.rect, m_dpi);
    HWND hwnd = CreateWindowExW(
        0, windowClass, toWide(design.caption).c_str(), style, rect.left, rect.top, rect.width, rect.height,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        systemFailed("CreateWindowExW", design.name);
    keepText(hwnd, kNameProperty, design.name);
    if (design.kind == ControlKind::TextBox || design.kind == ControlKind::DisabledTextBox) {
        // A text box keeps all it is given; a limit would cut a long answer
        // short and change the number it starts with.
        SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);
    }
    if (design.kind == ControlKind::Frame)
        frameBaseProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(frameProc)));
    auto made = std::make_unique<ControlWindow>(design, font, hwnd);
    setFont(*made);
    m_controls.push_back(made.get());
    return made;
}

std::unique_ptr<core::TimerBase> Form::makeTimer(const TimerSpec&) {
    auto timer = std::make_unique<Timer>(m_hwnd, m_timers.size() + 1);
    m_timers.push_back(timer.get());
    return timer;
}

void Form::setFont(const ControlWindow& control) {
    SendMessageW(control.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(m_fonts.font(control.font(), m_dpi)),
                 FALSE);
    // A new font resets a box's margins to the font's own.
    if (control.kind() == ControlKind::TextBox || control.kind() == ControlKind::DisabledTextBox)
        SendMessageW(control.hwnd(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
}

// Every position and font at the window's new DPI.
void Form::layout() {
    for (ControlWindow* control : m_controls) {
        const PixelRect rect = twipsToPixels(control->rect(), m_dpi);
        MoveWindow(control->hwnd(), rect.left, rect.top, rect.width, rect.height, FALSE);
        setFont(*control);
    }
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void Form::moveTo(int dpi, const RECT* suggested) {
    m_dpi = dpi;
    m_surface->setDpi(dpi);
    RECT frame{0, 0, twipsToPixels(m_clientArea.width, dpi), twipsToPixels(m_clientArea.height, dpi)};
    frameForClient(frame, kWindowStyle, kWindowExStyle, dpi);
    RECT now;
    GetWindowRect(m_hwnd, &now);
    const POINT at = suggested ? POINT{suggested->left, suggested->top} : POINT{now.left, now.top};
    SetWindowPos(m_hwnd, nullptr, at.x, at.y, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // A system that keeps its title bars at another DPI than it said frames
    // the client area differently: the frame gives way to the designed size.
    RECT client;
    GetClientRect(m_hwnd, &client);
    const int wrongWidth = client.right - twipsToPixels(m_clientArea.width, dpi);
    const int wrongHeight = client.bottom - twipsToPixels(m_clientArea.height, dpi);
    if (wrongWidth != 0 || wrongHeight != 0)
        SetWindowPos(m_hwnd, nullptr, 0, 0, frame.right - frame.left - wrongWidth,
                     frame.bottom - frame.top - wrongHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    layout();
}

ControlWindow* Form::controlOf(HWND hwnd) const {
    for (ControlWindow* control : m_controls) {
        if (control->hwnd() == hwnd)
            return control;
    }
    return nullptr;
}

HWND Form::controlWindow(TextView name) const {
    return static_cast<ControlWindow&>(nativeControl(name)).hwnd();
}

Text Form::controlName(HWND control) const {
    const ControlWindow* found = controlOf(control);
    return found ? found->name() : Text();
}

bool Form::handleKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || (GetKeyState(VK_CONTROL) & 0x8000) ||
        (GetKeyState(VK_MENU) & 0x8000))
        return false;
    const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
    static constexpr std::pair<WPARAM, core::Key> kKeys[] = {
        {VK_RETURN, core::Key::Enter}, {VK_SPACE, core::Key::Space}, {VK_UP, core::Key::Up},
        {VK_DOWN, core::Key::Down},    {VK_LEFT, core::Key::Left},   {VK_RIGHT, core::Key::Right}};
    if (message.wParam == VK_TAB)
        return keyPressed(shift ? core::Key::BackTab : core::Key::Tab, controlOf(message.hwnd));
    for (const auto& [code, key] : kKeys) {
        if (message.wParam == code && !shift)
            return keyPressed(key, controlOf(message.hwnd));
    }
    return false;
}

void Form::showFirstTime() {
    ShowWindow(m_hwnd, SW_SHOW);
    SetForegroundWindow(m_hwnd);
}

void Form::bringToFront() {
    if (IsIconic(m_hwnd))
        ShowWindow(m_hwnd, SW_RESTORE);
    SetWindowPos(m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(m_hwnd);
}

// Destroyed at once, as a modeless dialog is from its own button's WM_COMMAND;
// the core keeps the controls' objects, and the owner hears from the event loop.
void Form::takeOffScreen() {
    destroy();
}

void Form::post(Callback<void()> task) {
    win32::post(std::move(task));
}

HBRUSH Form::brushFor(HWND control, HDC dc) {
    const ControlWindow* found = controlOf(control);
    if (!found || !found->background())
        return nullptr;
    const COLORREF colour = toColorRef(*found->background());
    SetBkColor(dc, colour);
    HBRUSH& brush = m_brushes[colour];
    if (!brush)
        brush = CreateSolidBrush(colour);
    return brush;
}

void Form::drawButton(const DRAWITEMSTRUCT& item) {
    const ControlWindow* found = controlOf(item.hwndItem);
    if (!found || !found->background())
        return;
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    const bool pressed = item.itemState & ODS_SELECTED;
    HBRUSH fill = CreateSolidBrush(toColorRef(*found->background()));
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
    HWND top = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
    if (!top)
        return nullptr;
    wchar_t name[32] = {};
    GetClassNameW(top, name, 32);
    if (std::wstring_view(name) != kFormClass)
        return nullptr;
    return reinterpret_cast<Form*>(GetWindowLongPtrW(top, GWLP_USERDATA));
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
        // Typing leaves a box scrolled to its caret at the end; a number a
        // hair wider than its box would then show only its last digit. Left
        // alone, it shows from its first.
        if (HIWORD(wParam) == EN_KILLFOCUS)
            SendMessageW(reinterpret_cast<HWND>(lParam), EM_SETSEL, 0, 0);
        if (HIWORD(wParam) == BN_CLICKED) {
            if (ControlWindow* button = controlOf(reinterpret_cast<HWND>(lParam)))
                clicked(*button); // last: the handler may close this window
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
        for (Timer* timer : m_timers) {
            if (timer->id() == wParam) {
                timer->deliverDueTicks();
                break;
            }
        }
        return 0;
    case WM_CLOSE:
        close(); // the title bar's close box is the design's close
        return 0;
    case WM_ACTIVATE:
        // A top-level window without the dialog manager forgets its focus when
        // it loses activation: the core keeps it, and gives it back.
        if (LOWORD(wParam) == WA_INACTIVE)
            focusSeen(controlOf(GetFocus()));
        else
            activated(controlOf(GetFocus()));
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

namespace toolkit::win32 {

Form* form(toolkit::Window& window) {
    return static_cast<Form*>(&window);
}

} // namespace toolkit::win32
