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

void pressTab(toolkit::Window& window, bool backwards) {
    catchUp();
    QWidget* target = form(window)->focusWidget();
    QKeyEvent press(QEvent::KeyPress, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                    backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(target ? target : form(window), &press);
}

void click(toolkit::Window& window, toolkit::TextView name) {
    form(window)->control<QAbstractButton>(toolkit::qt::toQString(name))->click();
}

// What the title bar's close box does.
void closeBox(toolkit::Window& window) {
    static_cast<QWidget*>(form(window))->close();
}

} // namespace contract::probe
