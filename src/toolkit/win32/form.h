#pragma once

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
// its controls. The core keeps its rules; this makes its Win32 controls, shows
// them and takes the keys the dialog manager would. Every window and control
// carries its design name as a window property (kNameProperty, a global
// atom), so tools in another process find it.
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
    void post(std::function<void()> task) override;

private:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void layout();
    void moveTo(int dpi, const RECT* suggested);
    ControlWindow* controlOf(HWND hwnd) const;
    HBRUSH brushFor(HWND control, HDC dc);
    void drawButton(const DRAWITEMSTRUCT& item);
    void destroy();

    WindowSpec m_design;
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
