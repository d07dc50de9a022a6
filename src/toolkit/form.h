#pragma once

#include "fonts.h"
#include "surface.h"
#include "twips.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <span>

namespace toolkit {

class Timer;

// A window as its design gives it.
struct WindowSpec {
    QString name;
    QString caption;
    TwipRect clientArea; // on the screen
    QColor background;
    FontSpec font; // empty: the toolkit's default window font
};

enum class ControlKind {
    Button,
    Label,
    BorderedLabel,   // label with a single-line border
    TextBox,         // right-aligned text
    DisabledTextBox, // shown, neither editable nor focusable
    Frame,
    Option, // option button inside the frame named by `container`
};

// One row of a window's control table.
struct ControlSpec {
    ControlKind kind;
    QString name;
    QString caption;
    TwipRect rect;          // relative to the window, or to the container
    QColor background = {}; // invalid: the style's own
    FontSpec font = {};     // empty: the window font
    QString container = {};
};

// A top-level window laid out in twips, with a drawing surface under its
// controls. It is destroyed when closed, with its controls and timers.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const WindowSpec& design);
    ~Form() override;

    void addControls(std::span<const ControlSpec> controls);
    Timer* addTimer(const QString& name, int intervalMilliseconds);

    template <class T = QWidget> T* control(const QString& name) const {
        T* found = findChild<T*>(name);
        Q_ASSERT_X(found, "Form::control", qPrintable(name));
        return found;
    }

    // The Tab order of the focusable controls, first stop first. A group of
    // option buttons is one stop: its selected button.
    void setTabStops(const QList<QWidget*>& stops);
    void focusFirstStop();

    // Shows the window without blocking; an open window only comes to the front.
    void showOrRaise();

    Surface& surface() { return *m_surface; }

    // Closed and only waiting for its deferred deletion: never to be shown again.
    bool isClosed() const { return m_closed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Stops the window's timers at once; the window itself goes a moment later.
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createControl(const ControlSpec& design);

    std::unique_ptr<Surface> m_surface;
    QList<QWidget*> m_tabStops;
    bool m_shownBefore = false;
    bool m_closed = false;
};

} // namespace toolkit
