#pragma once

#include "surface.h"
#include "window.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <span>

namespace toolkit::qt {

class Timer;

// A top-level window laid out in twips, with a drawing surface under its
// controls, every child named as in the design. Closing hides it for good and
// stops its timers; its owner deletes it.
class Form : public QWidget, public toolkit::Window {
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

    toolkit::Button& button(TextView name) override;
    toolkit::Label& label(TextView name) override;
    toolkit::TextBox& textBox(TextView name) override;
    toolkit::Option& option(TextView name) override;
    toolkit::Timer& timer(TextView name) override;
    Surface& surface() override { return *m_surface; }

    void setTabStops(const std::vector<Text>& names) override;
    void focusFirstStop();

    void showOrRaise() override;
    void close() override { QWidget::close(); }
    bool isClosed() const override { return m_closed; }
    void onClosed(std::function<void()> handler) override { m_onClosed = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    template <class Handle> Handle& handle(TextView name);
    void createControl(const ControlSpec& design);

    std::unique_ptr<Surface> m_surface;
    std::map<Text, std::unique_ptr<toolkit::Control>, std::less<>> m_handles;
    std::map<Text, Timer*, std::less<>> m_timers;
    QList<QWidget*> m_tabStops;
    std::function<void()> m_onClosed;
    bool m_shownBefore = false;
    bool m_closed = false;
};

// The Qt window behind a toolkit window, for tests and tools that look inside.
Form* form(toolkit::Window& window);

} // namespace toolkit::qt
