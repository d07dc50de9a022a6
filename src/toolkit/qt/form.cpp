#include "form.h"

#include "fonts_qt.h"
#include "text_qt.h"
#include "timer.h"
#include "twips_qt.h"

#include "toolkit/core/misuse.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <limits>
#include <utility>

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

// A widget as the core's handles ask it; each call is made only of the kind it fits.
class Widget : public core::NativeControl {
public:
    explicit Widget(QWidget* widget)
        : m_widget(widget) {}
    QWidget* widget() const { return m_widget; }

    Text text() const override { return fromQString(static_cast<QLineEdit*>(m_widget)->text()); }
    void setText(const Text& text) override {
        if (auto* label = qobject_cast<QLabel*>(m_widget))
            label->setText(toQString(text));
        else if (auto* box = qobject_cast<QLineEdit*>(m_widget))
            box->setText(toQString(text));
    }
    bool isChecked() const override { return static_cast<QRadioButton*>(m_widget)->isChecked(); }
    void setChecked(bool checked) override { static_cast<QRadioButton*>(m_widget)->setChecked(checked); }
    void setFocus() override { m_widget->setFocus(Qt::OtherFocusReason); }
    void selectAll() override { static_cast<QLineEdit*>(m_widget)->selectAll(); }
    void setAccessible(core::Accessible what, const Text& text) override {
        if (what == core::Accessible::Name)
            m_widget->setAccessibleName(toQString(text));
        else
            m_widget->setAccessibleDescription(toQString(text));
    }

private:
    QWidget* m_widget;
};
} // namespace

Form::Form(const WindowSpec& design, std::span<const ControlSpec> controls, std::span<const TimerSpec> timers)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , WindowBase(design) {
    setObjectName(toQString(design.name));
    setWindowTitle(toQString(design.caption));
    // The drawing is kept in the surface; a resize never needs a full repaint.
    setAttribute(Qt::WA_StaticContents);
    // The surface fills every pixel it repaints with the background itself,
    // so Qt need not fill it first with a painter of its own.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(toQFont(windowFont()));
    setBackground(this, design.background);

    const QRect client = twipsToPixels(design.clientArea);
    setGeometry(client);
    m_surface = std::make_unique<Surface>(this, toQColor(design.background), font());
    build(controls, timers);
}

Form::~Form() = default;

std::unique_ptr<core::NativeControl> Form::makeControl(const ControlSpec& design, const FontSpec& font,
                                                       core::NativeControl* container) {
    QWidget* parent = container ? static_cast<Widget*>(container)->widget() : this;
    const QString caption = toQString(design.caption);
    QWidget* widget = nullptr;
    switch (design.kind) {
    case ControlKind::Button: {
        // Never a default button: Enter presses the focused button only, as the core says.
        auto* button = new QPushButton(caption, parent);
        button->setAutoDefault(false);
        setBackground(button, design.background, QPalette::Button);
        widget = button;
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
        break;
    }
    }
    widget->setObjectName(toQString(design.name));
    widget->setFont(toQFont(font));
    widget->setGeometry(twipsToPixels(design.rect));
    widget->installEventFilter(this);
    auto native = std::make_unique<Widget>(widget);
    if (auto* button = qobject_cast<QPushButton*>(widget))
        QObject::connect(button, &QPushButton::clicked, button,
                         [this, pressed = native.get()] { clicked(*pressed); });
    m_natives.insert(widget, native.get());
    return native;
}

// The core owns the timer, with the window; it is no QObject child of it.
std::unique_ptr<core::TimerBase> Form::makeTimer(const TimerSpec& design) {
    auto timer = std::make_unique<Timer>();
    timer->setObjectName(toQString(design.name));
    return timer;
}

Timer* Form::platformTimer(const QString& name) const {
    return static_cast<Timer*>(&timerBase(fromQString(name)));
}

// Qt's own chain, for what walks it (accessibility tools); Tab itself takes the core's stops.
void Form::applyTabOrder(std::span<core::NativeControl* const> stops) {
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(static_cast<Widget*>(stops[i - 1])->widget(),
                             static_cast<Widget*>(stops[i])->widget());
}

void Form::showFirstTime() {
    show();
    activateWindow();
}

void Form::bringToFront() {
    if (isVisible())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    else
        show();
    raise();
    activateWindow();
}

void Form::takeOffScreen() {
    QWidget::close();
}

// Queued on the application, which outlives every window.
void Form::post(Callback<void()> task) {
    QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
}

// The title bar's close box, or close() through takeOffScreen().
void Form::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted())
        markClosed();
}

// Tab and Backtab reach here from the focused control. Qt's own walk would
// stop at every option of a frame and at controls the design gives no stop.
bool Form::focusNextPrevChild(bool next) {
    return keyPressed(next ? core::Key::Tab : core::Key::BackTab, m_natives.value(focusWidget()));
}

// The other keys the core decides, before the focused control sees them; and
// where the focus goes, for the window to give it back.
bool Form::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn) {
        focusSeen(m_natives.value(widget));
    } else if (event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        if (press->modifiers() &
            (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        static constexpr std::pair<int, core::Key> kKeys[] = {
            {Qt::Key_Return, core::Key::Enter}, {Qt::Key_Enter, core::Key::Enter},
            {Qt::Key_Space, core::Key::Space},  {Qt::Key_Up, core::Key::Up},
            {Qt::Key_Down, core::Key::Down},    {Qt::Key_Left, core::Key::Left},
            {Qt::Key_Right, core::Key::Right}};
        for (const auto& [code, key] : kKeys) {
            if (press->key() == code)
                return keyPressed(key, m_natives.value(widget));
        }
        return false;
    }
    return false;
}

void Form::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activated(m_natives.value(focusWidget()));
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
