#pragma once

#include "fonts_win32.h"
#include "surface.h"
#include "timer.h"
#include "window.h"

#include <windows.h>

#include <map>
#include <memory>
#include <span>
#include <vector>

namespace toolkit::win32 {

// A top-level window laid out in twips at its DPI, with a DIB surface under
// its controls. Every control carries its design name as a window property
// (kNameProperty, a global atom), so tools outside the process find it.
class Form : public toolkit::Window {
public:
    Form(const WindowSpec& design, std::span<const ControlSpec> controls, std::span<const TimerSpec> timers);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    toolkit::Button& button(TextView name) override;
    toolkit::Label& label(TextView name) override;
    toolkit::TextBox& textBox(TextView name) override;
    toolkit::Option& option(TextView name) override;
    toolkit::Timer& timer(TextView name) override;
    Surface& surface() override { return *m_surface; }

    void setTabStops(const std::vector<Text>& names) override;
    void showOrRaise() override;
    void close() override;
    bool isClosed() const override { return m_closed; }
    void onClosed(std::function<void()> handler) override { m_onClosed = std::move(handler); }

    HWND hwnd() const { return m_hwnd; }
    // The window of a control, by its design name; null if the table lacks it.
    HWND controlWindow(TextView name) const;
    int dpi() const { return m_dpi; }

    // Tab, Enter and the arrow keys, taken before the control sees them;
    // true when the key was used.
    bool handleKey(const MSG& message);
    // The close notice, back from the event loop.
    void deliverClosed();

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static Form* fromHwnd(HWND hwnd);

private:
    struct Entry;

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void createControl(const ControlSpec& design, int id);
    void layout();
    void moveTo(int dpi, const RECT* suggested);
    Entry* entryOf(HWND control);
    Entry& entry(TextView name);
    template <class Handle> Handle& handle(TextView name);
    HBRUSH brushFor(HWND control, HDC dc);
    void drawButton(const DRAWITEMSTRUCT& item);
    void tab(bool forward);
    void focusFirstStop();
    bool isStop(const Entry& entry) const;
    void moveAmongOptions(Entry& from, int step);

    WindowSpec m_design;
    HWND m_hwnd = nullptr;
    int m_dpi = 96;
    int m_serial = 0;
    FontSpec m_windowFont;
    FontCache m_fonts;
    std::unique_ptr<Surface> m_surface;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::map<Text, std::unique_ptr<Timer>, std::less<>> m_timers;
    std::map<COLORREF, HBRUSH> m_brushes;
    std::vector<Text> m_tabStops;
    HWND m_lastFocus = nullptr;
    std::function<void()> m_onClosed;
    bool m_shownBefore = false;
    bool m_closed = false;
};

// The name under which every control keeps its design name.
inline constexpr wchar_t kNameProperty[] = L"PikoraName";
// The class of every program window, for tools that look for them.
inline constexpr wchar_t kFormClass[] = L"PikoraForm";

} // namespace toolkit::win32
