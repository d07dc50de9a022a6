#pragma once

// The Windows backend, on Win32 controls and GDI, with no framework.
//
// What it implements: the whole of window.h and program.h, the way the null
// backend's checklist says (null/form.h): a top-level window per window, the
// system's controls, the messages reported to the core, WM_TIMER waking the
// core's timer.
//
// What it does its own way:
// - Twips become pixels at each window's DPI (per monitor); the client area is placed where the design
//   puts it, the frame around it sized for that DPI (dpi.h). A DPI change moves every control,
//   makes its fonts anew and scales the kept drawing.
// - The keys the core decides are taken from the event loop before the control sees them, not by the
//   dialog manager, so the designed tab order and the one stop per frame hold as on the other backends;
//   the focus a window had is told to the core as it loses activation.
// - Buttons with a colour of their own are owner-drawn; labels, options and the frame take their colours
//   through WM_CTLCOLORSTATIC.
// - Every control keeps its design name as a window property (a global atom), so test tools in another
//   process can find it; accessible names and descriptions go to IAccPropServices.
// - A closed window is destroyed at once, as a modeless dialog is; its owner hears of it from the event
//   loop (a task posted to a message-only window), as the core's close protocol says.
// - A system call that fails where the program cannot go on ends it, naming the call and the error.
//
// What it cannot do: it cannot tell which DPI-awareness mode Windows really granted, it draws the
// themed look only where the system provides one, and the title bars are the system's own.

#include "fonts_win32.h"
#include "surface.h"
#include "timer.h"
#include "toolkit/core/window_base.h"

#include <windows.h>

#include <map>
#include <memory>
#include <span>
#include <vector>

namespace toolkit::win32 {

class ControlWindow;

// A top-level window laid out in twips at its DPI, with a DIB surface under
// its controls. Every window and control carries its design name as a window
// property (kNameProperty, a global atom), so tools in another process find it.
class Form : public core::WindowBase {
public:
    Form(const WindowSpec& design, std::span<const ControlSpec> controls, std::span<const TimerSpec> timers);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Surface& surface() override { return *m_surface; }

    HWND hwnd() const { return m_hwnd; }
    int dpi() const { return m_dpi; }
    // The window of a control, by its design name, and the name of a control window.
    HWND controlWindow(TextView name) const;
    Text controlName(HWND control) const;

    // The keys the core decides, taken before the control sees them; true
    // when the key was used.
    bool handleKey(const MSG& message);

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The program window that `hwnd` is or lies in, or null.
    static Form* fromHwnd(HWND hwnd);

protected:
    std::unique_ptr<core::NativeControl> makeControl(const ControlSpec& design, const FontSpec& font,
                                                     core::NativeControl* container) override;
    std::unique_ptr<core::TimerBase> makeTimer(const TimerSpec& design) override;
    void showFirstTime() override;
    void bringToFront() override;
    void takeOffScreen() override;
    void post(Callback<void()> task) override;

private:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void setFont(const ControlWindow& control);
    void layout();
    void moveTo(int dpi, const RECT* suggested);
    ControlWindow* controlOf(HWND hwnd) const;
    HBRUSH brushFor(HWND control, HDC dc);
    void drawButton(const DRAWITEMSTRUCT& item);
    void destroy();

    TwipRect m_clientArea;
    HWND m_hwnd = nullptr;
    int m_dpi = 96;
    FontCache m_fonts;
    std::unique_ptr<Surface> m_surface;
    std::vector<ControlWindow*> m_controls; // in table order; the core owns them
    std::vector<Timer*> m_timers;
    std::map<COLORREF, HBRUSH> m_brushes;
};

// The Win32 window behind a toolkit window, for tests and tools that look inside.
Form* form(toolkit::Window& window);

// The name under which every window and control keeps its design name.
inline constexpr wchar_t kNameProperty[] = L"PikoraName";
// What it last told screen readers, kept the same way for tools that check it.
inline constexpr wchar_t kAccessibleNameProperty[] = L"PikoraAccessibleName";
inline constexpr wchar_t kAccessibleDescriptionProperty[] = L"PikoraAccessibleDescription";
// The class of every program window, for tools that look for them.
inline constexpr wchar_t kFormClass[] = L"PikoraForm";

} // namespace toolkit::win32
