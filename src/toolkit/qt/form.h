#pragma once

// The desktop backend, on Qt Widgets.
//
// What it implements: the whole of window.h and program.h, the way the null
// backend's checklist says (null/form.h): a QWidget per window and control,
// Qt's events reported to the core, a QTimer waking the core's timer.
//
// What it does its own way:
// - Twips become pixels at the primary screen's logical DPI; windows are placed on the screen where the
//   designs put them, and the window manager draws their title bars.
// - Every window, control and timer carries its design name as its object name, so tests and
//   accessibility tools find it; the Qt objects behind a window are reachable through form().
// - The look is Fusion with the standard palette everywhere, so desktop themes cannot recolour the design.
// - Drawing is kept as the list of what was drawn, replayed at the device pixel ratio into each repaint of
//   just the pixels it changed; the screen is told at most once a display frame.
// - The keys reach the core from an event filter on every control (Tab from focusNextPrevChild), before
//   the widget's own handling: no button is a default button, and Qt's own arrows among radio buttons
//   never run.
// - A closed window is hidden for good at once (the title bar's close box too); the core tells its owner.
//
// What it cannot do: it cannot stop a window manager from moving its windows elsewhere; on a native
// Wayland session the compositor places them.

#include "surface.h"
#include "timer.h"
#include "toolkit/core/window_base.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <memory>
#include <span>

namespace toolkit::qt {

// A top-level window laid out in twips, with a drawing surface under its
// controls, every child named as in the design.
class Form : public QWidget, public core::WindowBase {
    Q_OBJECT
public:
    Form(const WindowSpec& design, std::span<const ControlSpec> controls, std::span<const TimerSpec> timers);
    ~Form() override;

    // The widget of a control, by its design name.
    template <class T = QWidget> T* control(const QString& name) const {
        T* found = findChild<T*>(name);
        Q_ASSERT_X(found, "Form::control", qPrintable(name));
        return found;
    }

    // The Qt timer behind a design's timer, for tests and tools that watch its ticks.
    Timer* platformTimer(const QString& name) const;

    Surface& surface() override { return *m_surface; }
    // The window's own close() is the design's: the title bar's close box does the same.
    using core::WindowBase::close;

protected:
    std::unique_ptr<core::NativeControl> makeControl(const ControlSpec& design, const FontSpec& font,
                                                     core::NativeControl* container) override;
    std::unique_ptr<core::TimerBase> makeTimer(const TimerSpec& design) override;
    void showFirstTime() override;
    void bringToFront() override;
    void takeOffScreen() override;
    void post(Callback<void()> task) override;
    void applyTabOrder(std::span<core::NativeControl* const> stops) override;

    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Surface> m_surface;
    QHash<const QWidget*, core::NativeControl*> m_natives; // the controls by their widgets
};

// The Qt window behind a toolkit window, for tests and tools that look inside.
Form* form(toolkit::Window& window);

} // namespace toolkit::qt
