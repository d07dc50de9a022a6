#pragma once

#include "surface.h"
#include "toolkit/core/window_base.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <memory>
#include <span>

namespace toolkit::qt {

// A top-level window laid out in twips, with a drawing surface under its
// controls, every child named as in the design. The core keeps its rules;
// this makes its widgets and shows them.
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
    void post(std::function<void()> task) override;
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
