#pragma once

#include "page.h"
#include "surface.h"
#include "timer.h"
#include "window.h"

#include <map>
#include <memory>
#include <span>
#include <vector>

namespace toolkit::web {

// A window on the page: a dialog on the desk with a title bar the page draws,
// its controls native elements named as in the design, a canvas under them.
// Closing takes it off the page with its controls, drawing and timers for good;
// its owner deletes it.
class Form : public toolkit::Window, private Listener {
public:
    Form(const WindowSpec& design, std::span<const ControlSpec> controls, std::span<const TimerSpec> timers);
    ~Form() override;

    toolkit::Button& button(TextView name) override;
    toolkit::Label& label(TextView name) override;
    toolkit::TextBox& textBox(TextView name) override;
    toolkit::Option& option(TextView name) override;
    toolkit::Timer& timer(TextView name) override;
    toolkit::Surface& surface() override { return *m_surface; }

    void setTabStops(const std::vector<Text>& names) override;

    void showOrRaise() override;
    void close() override;
    bool isClosed() const override { return m_closed; }
    void onClosed(std::function<void()> handler) override { m_onClosed = std::move(handler); }

    // Every window that is open now, oldest first.
    static std::vector<Form*> openWindows();

private:
    struct Control {
        ControlKind kind;
        ElementId element;
        std::unique_ptr<toolkit::Control> handle; // none for a frame
    };

    void onPageEvent(PageEvent event) override; // the close box
    void createControl(const ControlSpec& design);
    template <class Handle> Handle& handle(TextView name, ControlKind kind);
    ElementId element(TextView name) const;

    Text m_name;
    FontSpec m_font;
    ElementId m_element = 0;
    int m_serial = 0; // tells a deferred report whether this window still exists
    std::unique_ptr<Surface> m_surface;
    std::map<Text, Control, std::less<>> m_controls;
    std::map<Text, std::unique_ptr<Timer>, std::less<>> m_timers;
    std::function<void()> m_onClosed;
    bool m_closed = false;
};

} // namespace toolkit::web
