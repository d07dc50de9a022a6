// The desktop backend, on Qt Widgets.
//
// What it does its own way:
// - Twips become pixels at the primary screen's logical DPI; windows are placed on the screen where the
//   designs put them, and the window manager draws their title bars.
// - Every window, control and timer carries its design name as its object name, so tests and
//   accessibility tools find it; the Qt objects behind a window are reachable through form().
// - The look is Fusion with the standard palette everywhere, so desktop themes cannot recolour the design.
// - Drawing goes into a backing image at the device pixel ratio and survives repaints; the screen is told
//   at most once a display frame.
// - A closed window is hidden for good at once; its owner deletes it when told, after the handler.
//
// What it cannot do: it cannot stop a window manager from moving its windows elsewhere; on a native
// Wayland session the compositor places them.

#include "form.h"

#include "fonts_qt.h"
#include "text_qt.h"
#include "timer.h"
#include "twips_qt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <cassert>
#include <limits>

namespace toolkit::qt {

namespace {
void setBackground(QWidget* widget, std::optional<Colour> colour,
                   QPalette::ColorRole role = QPalette::Window) {
    if (!colour)
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(*colour));
    widget->setPalette(palette);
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
        const QRect box = rect().adjusted(0, metrics.height() / 2, -1, -1);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(box.adjusted(1, 1, 0, 0));

        const QString caption = title();
        const int gap = metrics.horizontalAdvance(QLatin1Char(' '));
        const QRect label(2 * gap, 0, metrics.horizontalAdvance(caption) + 2 * gap, metrics.height());
        painter.fillRect(label, palette().color(backgroundRole()));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(label, Qt::AlignCenter, caption);
    }
};

// The handles the handlers hold: each speaks for one widget, in the program's terms.
template <class Interface, class Widget> class Handle : public Interface {
public:
    explicit Handle(Widget* widget)
        : m_widget(widget) {}
    void setAccessibleName(const Text& name) override { m_widget->setAccessibleName(toQString(name)); }
    void setAccessibleDescription(const Text& description) override {
        m_widget->setAccessibleDescription(toQString(description));
    }

protected:
    Widget* m_widget;
};

class ButtonHandle : public Handle<toolkit::Button, QPushButton> {
public:
    using Handle::Handle;
    void onClick(std::function<void()> handler) override {
        QObject::connect(m_widget, &QPushButton::clicked, m_widget, std::move(handler));
    }
};

class LabelHandle : public Handle<toolkit::Label, QLabel> {
public:
    using Handle::Handle;
    Text caption() const override { return fromQString(m_widget->text()); }
    void setCaption(const Text& caption) override { m_widget->setText(toQString(caption)); }
};

class TextBoxHandle : public Handle<toolkit::TextBox, QLineEdit> {
public:
    using Handle::Handle;
    Text text() const override { return fromQString(m_widget->text()); }
    void setText(const Text& text) override { m_widget->setText(toQString(text)); }
    void setFocus() override { m_widget->setFocus(Qt::OtherFocusReason); }
};

class OptionHandle : public Handle<toolkit::Option, QRadioButton> {
public:
    using Handle::Handle;
    bool isSelected() const override { return m_widget->isChecked(); }
    void setSelected(bool selected) override { m_widget->setChecked(selected); }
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

Form::Form(const WindowSpec& design, std::span<const ControlSpec> controls, std::span<const TimerSpec> timers)
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(toQString(design.name));
    setWindowTitle(toQString(design.caption));
    // The drawing is kept in the surface; a resize never needs a full repaint.
    setAttribute(Qt::WA_StaticContents);
    setFont(designFont(design.font, defaultWindowFont()));
    setBackground(this, design.background);

    const QRect client = twipsToPixels(design.clientArea);
    setGeometry(client);
    m_surface = std::make_unique<Surface>(this, client.size(), toQColor(design.background));
    m_surface->setPrintFont(font());

    for (const ControlSpec& control : controls)
        createControl(control);
    for (const TimerSpec& timerDesign : timers) {
        auto* timer = new Timer(this);
        timer->setObjectName(toQString(timerDesign.name));
        timer->setInterval(timerDesign.intervalMilliseconds);
        m_timers.emplace(timerDesign.name, timer);
    }
}

Form::~Form() = default;

void Form::createControl(const ControlSpec& design) {
    QWidget* parent = design.container.empty() ? this : control(toQString(design.container));
    const QString caption = toQString(design.caption);
    QWidget* widget = nullptr;
    std::unique_ptr<toolkit::Control> handle;
    switch (design.kind) {
    case ControlKind::Button: {
        auto* button = new QPushButton(caption, parent);
        button->setAutoDefault(false);
        setBackground(button, design.background, QPalette::Button);
        widget = button;
        handle = std::make_unique<ButtonHandle>(button);
        break;
    }
    case ControlKind::Label:
    case ControlKind::BorderedLabel: {
        auto* label = new QLabel(caption, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        if (design.kind == ControlKind::BorderedLabel)
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        setBackground(label, design.background);
        widget = label;
        handle = std::make_unique<LabelHandle>(label);
        break;
    }
    case ControlKind::TextBox:
    case ControlKind::DisabledTextBox: {
        auto* box = new QLineEdit(caption, parent);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A text box keeps all it is given; the line edit's own limit would cut
        // a long answer short and change the number it starts with.
        box->setMaxLength(std::numeric_limits<int>::max());
        box->setEnabled(design.kind == ControlKind::TextBox);
        // Answers are numbers: a touch keyboard opens on its digits.
        box->setInputMethodHints(Qt::ImhPreferNumbers);
        setBackground(box, design.background, QPalette::Base);
        widget = box;
        handle = std::make_unique<TextBoxHandle>(box);
        break;
    }
    case ControlKind::Frame: {
        auto* frame = new FrameBox(caption, parent);
        setBackground(frame, design.background);
        widget = frame;
        break;
    }
    case ControlKind::Option: {
        auto* option = new QRadioButton(caption, parent);
        option->setBackgroundRole(QPalette::Window); // buttons fill with Button otherwise
        setBackground(option, design.background);
        widget = option;
        handle = std::make_unique<OptionHandle>(option);
        break;
    }
    }
    widget->setObjectName(toQString(design.name));
    if (!design.font.isWindowFont())
        widget->setFont(designFont(design.font, font()));
    widget->setGeometry(twipsToPixels(design.rect));
    if (handle)
        m_handles.emplace(design.name, std::move(handle));
}

template <class Handle> Handle& Form::handle(TextView name) {
    const auto found = m_handles.find(name);
    assert(found != m_handles.end() && "no control of that name");
    auto* handle = dynamic_cast<Handle*>(found->second.get());
    assert(handle && "a control of another kind");
    return *handle;
}

toolkit::Button& Form::button(TextView name) {
    return handle<toolkit::Button>(name);
}
toolkit::Label& Form::label(TextView name) {
    return handle<toolkit::Label>(name);
}
toolkit::TextBox& Form::textBox(TextView name) {
    return handle<toolkit::TextBox>(name);
}
toolkit::Option& Form::option(TextView name) {
    return handle<toolkit::Option>(name);
}
toolkit::Timer& Form::timer(TextView name) {
    const auto found = m_timers.find(name);
    assert(found != m_timers.end() && "no timer of that name");
    return *found->second;
}

void Form::setTabStops(const std::vector<Text>& names) {
    m_tabStops.clear();
    for (const Text& name : names)
        m_tabStops.append(control(toQString(name)));
    for (qsizetype i = 1; i < m_tabStops.size(); ++i)
        QWidget::setTabOrder(m_tabStops[i - 1], m_tabStops[i]);
}

void Form::focusFirstStop() {
    for (QWidget* stop : std::as_const(m_tabStops)) {
        if (isStop(stop)) {
            stop->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void Form::showOrRaise() {
    if (isVisible()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
    } else {
        show();
    }
    activateWindow();
}

void Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shownBefore) {
        m_shownBefore = true;
        focusFirstStop();
    }
}

// Stops the window's timers at once; the owner hears of it once the handler
// that closed it has returned, and may then delete the window.
void Form::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted() || m_closed)
        return;
    m_closed = true;
    for (const auto& [name, timer] : m_timers)
        timer->setEnabled(false);
    // Queued on the application, which outlives the window the handler may
    // delete; a window deleted first never calls back.
    QMetaObject::invokeMethod(
        qApp,
        [self = QPointer<Form>(this)] {
            if (self && self->m_onClosed) {
                const std::function<void()> handler = self->m_onClosed;
                handler();
            }
        },
        Qt::QueuedConnection);
}

void Form::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    m_surface->paint(painter, event->rect() & rect());
}

} // namespace toolkit::qt

namespace toolkit {

std::unique_ptr<Window> createWindow(const WindowSpec& design, std::span<const ControlSpec> controls,
                                     std::span<const TimerSpec> timers) {
    return std::make_unique<qt::Form>(design, controls, timers);
}

} // namespace toolkit

namespace toolkit::qt {

Form* form(toolkit::Window& window) {
    return static_cast<Form*>(&window);
}

} // namespace toolkit::qt
