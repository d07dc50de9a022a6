/*
 * Builds a Qt window from its design: the constructor sets up the top-level widget, its font and
 * its drawing surface, and addControls() turns each table row into a child widget. Object names
 * tie it together, since control() finds a widget by the name createControl() gave it. The first
 * show event places the focus, and an accepted close stops the timers while Qt's deletion is still
 * pending.
 */
#include "form.h"

#include "timer.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

namespace toolkit {

namespace {
void setBackground(QWidget* widget, QColor colour, QPalette::ColorRole role = QPalette::Window) {
    if (!colour.isValid())
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
    // A plain widget leaves its background unfilled unless asked; a button or line edit paints its
    // Button or Base colour itself.
    if (role == QPalette::Window)
        widget->setAutoFillBackground(true);
}

// A frame in its own flat colour: an etched line around it, broken by the
// caption, and none of the style's shading over the designed colour.
class FrameBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        // The top line runs at half the caption's height. In a 100 by 50 widget with 16-pixel
        // metrics the box covers x 0 to 98 and y 8 to 48. drawRect() paints one pixel past the
        // width and height it is given, so the light line, one pixel right and down, ends on the
        // widget's last pixels, 99 and 49.
        const QRect box = rect().adjusted(0, metrics.height() / 2, -1, -1);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(box.adjusted(1, 1, 0, 0));

        const QString caption = title();
        const int gap = metrics.horizontalAdvance(QLatin1Char(' '));
        const QRect label(2 * gap, 0, metrics.horizontalAdvance(caption) + 2 * gap, metrics.height());
        // Filled after the lines, to break them, and before the text, which it would cover.
        painter.fillRect(label, palette().color(backgroundRole()));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(label, Qt::AlignCenter, caption);
    }
};

// The focus stop of a widget, or null where it takes none: an option button
// stands for its group only while selected.
bool isStop(const QWidget* widget) {
    if (!widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus))
        return false;
    const auto* option = qobject_cast<const QRadioButton*>(widget);
    return !option || option->isChecked();
}
} // namespace

Form::Form(const WindowSpec& design)
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(design.name);
    setWindowTitle(design.caption);
    // Qt deletes the form after an accepted close, so it must be made with new and pointers to it
    // go stale.
    setAttribute(Qt::WA_DeleteOnClose);
    // The drawing is kept in the surface; a resize never needs a full repaint.
    setAttribute(Qt::WA_StaticContents);
    setFont(designFont(design.font, defaultWindowFont()));
    setBackground(this, design.background);

    const QRect client = twipsToPixels(design.clientArea);
    setGeometry(client);
    m_surface = std::make_unique<Surface>(this, client.size(), design.background);
    m_surface->setPrintFont(font());
}

Form::~Form() = default;

QWidget* Form::createControl(const ControlSpec& design) {
    // The container is looked up among the widgets made so far, so a frame's row must come before
    // its options'. Radio buttons with the same parent exclude each other, which makes a frame's
    // options one group.
    QWidget* parent = design.container.isEmpty() ? this : control(design.container);
    QWidget* widget = nullptr;
    switch (design.kind) {
    case ControlKind::Button: {
        auto* button = new QPushButton(design.caption, parent);
        button->setAutoDefault(false);
        setBackground(button, design.background, QPalette::Button);
        widget = button;
        break;
    }
    case ControlKind::Label:
    case ControlKind::BorderedLabel: {
        auto* label = new QLabel(design.caption, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Left to guess, Qt would show a caption that looks like markup as rich text.
        label->setTextFormat(Qt::PlainText);
        if (design.kind == ControlKind::BorderedLabel)
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        setBackground(label, design.background);
        widget = label;
        break;
    }
    case ControlKind::TextBox:
    case ControlKind::DisabledTextBox: {
        auto* box = new QLineEdit(design.caption, parent);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A text box keeps all it is given; the line edit's own limit would cut
        // a long answer short and change the number it starts with.
        box->setMaxLength(std::numeric_limits<int>::max());
        box->setEnabled(design.kind == ControlKind::TextBox);
        setBackground(box, design.background, QPalette::Base);
        widget = box;
        break;
    }
    case ControlKind::Frame: {
        auto* frame = new FrameBox(design.caption, parent);
        setBackground(frame, design.background);
        widget = frame;
        break;
    }
    case ControlKind::Option: {
        auto* option = new QRadioButton(design.caption, parent);
        option->setBackgroundRole(QPalette::Window); // buttons fill with Button otherwise
        setBackground(option, design.background);
        widget = option;
        break;
    }
    }
    widget->setObjectName(design.name);
    if (!design.font.face.isEmpty())
        widget->setFont(designFont(design.font, font()));
    widget->setGeometry(twipsToPixels(design.rect));
    return widget;
}

void Form::addControls(std::span<const ControlSpec> controls) {
    for (const ControlSpec& design : controls)
        createControl(design);
}

Timer* Form::addTimer(const QString& name, int intervalMilliseconds) {
    // As a child of the form the timer is deleted with it, and closeEvent() can find it.
    auto* timer = new Timer(this);
    timer->setObjectName(name);
    timer->setInterval(intervalMilliseconds);
    return timer;
}

void Form::setTabStops(const QList<QWidget*>& stops) {
    m_tabStops = stops;
    // Each call links one pair, so they go front to back: stops A, B, C give A-B, then B-C.
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void Form::focusFirstStop() {
    for (QWidget* stop : std::as_const(m_tabStops)) {
        if (isStop(stop)) {
            // The Tab reason makes a line edit select all it holds, so typing replaces it.
            stop->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void Form::showOrRaise() {
    if (isVisible()) {
        // A minimized window still counts as visible, and raise() alone would not restore it.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
    } else {
        show();
    }
    activateWindow();
}

void Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later show events, as after a hide, leave the focus where the child had it.
    if (!m_shownBefore) {
        m_shownBefore = true;
        focusFirstStop();
    }
}

void Form::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        // The deletion waits for the event loop, and until then a running timer could still fire
        // into the closed window.
        m_closed = true;
        for (Timer* timer : findChildren<Timer*>())
            timer->setEnabled(false);
    }
}

void Form::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    m_surface->paint(painter, event->rect() & rect());
}

} // namespace toolkit
