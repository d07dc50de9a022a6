#pragma once

#include "page.h"
#include "surface.h"
#include "toolkit/core/window_base.h"

#include <map>
#include <memory>
#include <span>

namespace toolkit::web {

// A window on the page: a dialog on the desk with a title bar the page draws,
// its controls native elements named as in the design, a canvas under them.
// The core keeps its rules; this makes its elements and shows them.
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
    void post(std::function<void()> task) override;
    void applyTabOrder(std::span<core::NativeControl* const> stops) override;

private:
    void onPageEvent(PageEvent event) override; // the close box and the focus
    bool onPageKey(PageKey key) override;
    core::NativeControl* focusedControl() const;

    ElementId m_element = 0;
    std::unique_ptr<Surface> m_surface;
    std::map<ElementId, core::NativeControl*> m_natives; // the controls by their elements
};

} // namespace toolkit::web
