// The contract's probe on the Qt backend: the widgets and the surface's
// backing image, on the offscreen platform; the event loop runs posted calls.

#include "core_clock.h"
#include "probe.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/form.h"
#include "toolkit/qt/text_qt.h"
#include "toolkit/qt/twips_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace contract::probe {

using toolkit::qt::form;

const char* backend() {
    return "qt";
}

int host(int argc, char** argv, const std::function<int(const std::vector<std::string>&)>& suite) {
    QApplication app(argc, argv);
    toolkit::qt::setUpApplication();
    return suite(std::vector<std::string>(argv + 1, argv + argc));
}

void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void useTestClock(toolkit::Window& window, toolkit::TextView timer) {
    core_clock::use(window, timer);
}

void advance(toolkit::Window& window, toolkit::TextView timer, std::chrono::milliseconds by) {
    core_clock::advance(window, timer, by);
}

toolkit::Colour pixel(toolkit::Window& window, int x, int y) {
    const QImage& image = form(window)->surface().image();
    const QColor colour = image.pixelColor(toolkit::qt::twipsToPixels(x, y) * image.devicePixelRatio());
    return toolkit::rgb(colour.red(), colour.green(), colour.blue());
}

bool isShown(toolkit::Window& window) {
    return form(window)->isVisible();
}

namespace {
// The platform activates a window and moves the focus through its own
// events; a child looks only once the event loop has caught up.
void catchUp() {
    QCoreApplication::processEvents();
}
} // namespace

bool isFront(toolkit::Window& window) {
    catchUp();
    return QApplication::activeWindow() == form(window);
}

toolkit::Text focus(toolkit::Window& window) {
    catchUp();
    const QWidget* focused = form(window)->focusWidget();
    return focused ? toolkit::qt::fromQString(focused->objectName()) : toolkit::Text();
}

namespace {
// Where the keyboard's events go: the focused control, else the window.
QWidget* keyTarget(toolkit::Window& window) {
    catchUp();
    QWidget* focused = form(window)->focusWidget();
    return focused ? focused : form(window);
}

// The key's way up goes nowhere when its way down destroyed the window.
void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    const QPointer<QWidget> alive(target);
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    if (alive)
        QApplication::sendEvent(target, &up);
}
} // namespace

void press(toolkit::Window& window, Key key) {
    static constexpr int kKeys[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Space,
                                    Qt::Key_Up,  Qt::Key_Down,    Qt::Key_Left,   Qt::Key_Right};
    const int code = kKeys[static_cast<int>(key)];
    sendKey(keyTarget(window), code, key == Key::BackTab ? Qt::ShiftModifier : Qt::NoModifier,
            key == Key::Space   ? u" "_s
            : key == Key::Enter ? u"\r"_s
                                : QString());
}

void type(toolkit::Window& window, toolkit::TextView text) {
    for (const QChar c : toolkit::qt::toQString(text))
        sendKey(keyTarget(window), Qt::Key_unknown, Qt::NoModifier, QString(c));
}

toolkit::Text selectedText(toolkit::Window& window, toolkit::TextView name) {
    return toolkit::qt::fromQString(
        form(window)->control<QLineEdit>(toolkit::qt::toQString(name))->selectedText());
}

Font font(toolkit::Window& window, toolkit::TextView name) {
    const QFont shown = form(window)->control(toolkit::qt::toQString(name))->font();
    return {toolkit::qt::fromQString(shown.family()), shown.pointSizeF(), shown.weight()};
}

toolkit::Text accessibleName(toolkit::Window& window, toolkit::TextView name) {
    return toolkit::qt::fromQString(form(window)->control(toolkit::qt::toQString(name))->accessibleName());
}

toolkit::Text accessibleDescription(toolkit::Window& window, toolkit::TextView name) {
    return toolkit::qt::fromQString(
        form(window)->control(toolkit::qt::toQString(name))->accessibleDescription());
}

// The offscreen platform activates a window at once, as a window manager
// does after a click on its title bar.
void activate(toolkit::Window& window) {
    form(window)->activateWindow();
    catchUp();
}

void click(toolkit::Window& window, toolkit::TextView name) {
    form(window)->control<QAbstractButton>(toolkit::qt::toQString(name))->click();
}

// What the title bar's close box does.
void closeBox(toolkit::Window& window) {
    static_cast<QWidget*>(form(window))->close();
}

} // namespace contract::probe
