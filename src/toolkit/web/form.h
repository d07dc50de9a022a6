#pragma once

// The browser backend: the program's windows on a web page, built with
// Emscripten, its page half in page/ (page.h is the bridge).
//
// What it implements: the whole of window.h and program.h, the way the null
// backend's checklist says (null/form.h): a dialog element per window, the
// browser's own controls, the page's events and keys reported to the core.
//
// What it does its own way:
// - The page is the screen: windows sit on a desk element that fills the
//   viewport, and window positions are page positions, 15 twips a CSS pixel.
// - Title bars are drawn by the page (icon, caption, close box), and windows
//   move and come to the front there. Under a mouse the windows keep their
//   designed size and the page scrolls; on a touch screen the desk is scaled
//   to fill it, small controls get tappable areas round them, a small screen
//   shows one window at a time, and a digit keypad types into the answer boxes.
// - The page hands the keys the core decides to it on their way down and
//   keeps from the browser what the core used, so a browser never clicks a
//   button the core pressed; a key an input method is composing stays the
//   input method's.
// - Drawing goes to a canvas, made with the first drawing, as boxes of CSS
//   pixels the core rasterised; at a new pixel ratio the core draws again.
// - Timers run on performance.now(), woken by a timeout at each point of their period.
// - Ending the program leaves the page open, with a button that starts again.
// - main() returns once the program has started; the page's event loop runs on.
//
// What it cannot do: place windows outside the page, keep a window in front
// of another tab, or make the browser's own chrome (its tabs, its zoom) the
// program's.

#include "page.h"
#include "surface.h"
#include "toolkit/core/window_base.h"

#include <memory>
#include <span>
#include <utility>

namespace toolkit::web {

// A window on the page: a dialog on the desk with a title bar the page draws,
// its controls native elements named as in the design, a canvas under them.
class Form : public core::WindowBase, private Listener, private KeyListener {
public:
    Form(const WindowSpec& design, std::span<const ControlSpec> controls, std::span<const TimerSpec> timers);
    ~Form() override;

    toolkit::Surface& surface() override { return *m_surface; }
    ElementId element() const { return m_element; }

protected:
    std::unique_ptr<core::NativeControl> makeControl(const ControlSpec& design, const FontSpec& font,
                                                     core::NativeControl* container) override;
    std::unique_ptr<core::TimerBase> makeTimer(const TimerSpec& design) override;
    void showFirstTime() override;
    void bringToFront() override;
    void takeOffScreen() override;
    void post(Callback<void()> task) override;
    void applyTabOrder(std::span<core::NativeControl* const> stops) override;

private:
    void onPageEvent(PageEvent event) override; // the close box and the focus
    bool onPageKey(PageKey key) override;
    core::NativeControl* focusedControl() const;

    ElementId m_element = 0;
    std::unique_ptr<Surface> m_surface;
    // The controls by their elements, a few dozen, made at once for the table.
    std::unique_ptr<std::pair<ElementId, core::NativeControl*>[]> m_natives;
    std::size_t m_nativeCount = 0;
};

} // namespace toolkit::web
