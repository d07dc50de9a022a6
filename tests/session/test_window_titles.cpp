// The title bars as the window manager gets them: runs on a real X server with
// a window manager (x11-session.sh) and reads each window's properties with
// xprop, another client of the server, rather than asking the widgets.

#include "challenge_screen.h"
#include "form1.h"
#include "support.h"
#include "toolkit/qt/application.h"

#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What xprop prints for the property: "NAME = value", or "NAME:" and its
// fields on the lines below, or that the window has no such property.
QString xprop(const QWidget* window, const QString& property) {
    QProcess xprop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // WM_NAME is compound text: xprop can only show it as such in a UTF-8 locale.
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    xprop.setProcessEnvironment(environment);
    xprop.start(u"xprop"_s, {u"-id"_s, QString::number(window->winId()), u"-notype"_s, property});
    if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0)
        return {};
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

// The window class the desktop entry tells launchers to expect.
QString startupWmClass() {
    QFile entry(QStringLiteral(PIKORA_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : entry.readAll().split('\n')) {
        if (line.startsWith("StartupWMClass="))
            return QString::fromUtf8(line.mid(15));
    }
    return {};
}

} // namespace

class TestWindowTitles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() {
        testing::closeAllWindows();
        m_menu.reset();
    }

    void titleBar_data() { windows(); }
    void titleBar();
    void identity_data() { windows(); }
    void identity();

private:
    static void windows();
    QWidget* window(const QString& name) const;

    std::unique_ptr<menu::Form1> m_menu;
};

// The menu and the nine screens, all open at once as a child can have them.
void TestWindowTitles::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    toolkit::qt::setUpApplication();
    m_menu = std::make_unique<menu::Form1>();
    toolkit::qt::Form* menu = toolkit::qt::form(m_menu->window());
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    for (int n = 1; n <= 9; ++n) {
        QTest::mouseClick(menu->control<QPushButton>(u"Command"_s + QString::number(n)), Qt::LeftButton);
        QVERIFY(m_menu->screen(n));
        QVERIFY(QTest::qWaitForWindowExposed(toolkit::qt::form(m_menu->screen(n)->window())));
    }
    // Managed by the window manager, which has read the titles by then.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            QTRY_VERIFY2(xprop(widget, u"WM_STATE"_s).contains(u"window state: Normal"_s),
                         qPrintable(widget->objectName()));
    }
}

void TestWindowTitles::windows() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("menu") << u"Form1"_s << u"ぴ　こ　ら"_s;
    QTest::newRow("challenge 1") << u"Form11"_s << u"１にちょうせん"_s;
    QTest::newRow("challenge 2") << u"form3"_s << u"２にちょうせん"_s;
    QTest::newRow("challenge 3") << u"Form4"_s << u"３にちょうせん"_s;
    QTest::newRow("challenge 4") << u"Form5"_s << u"４にちょうせん"_s;
    QTest::newRow("challenge 5") << u"Form6"_s << u"５にちょうせん"_s;
    QTest::newRow("challenge 6") << u"Form7"_s << u"６にちょうせん"_s;
    QTest::newRow("challenge 7") << u"Form8"_s << u"７にちょうせん"_s;
    QTest::newRow("challenge 8") << u"Form9"_s << u"８にちょうせん"_s;
    QTest::newRow("challenge 9") << u"Form10"_s << u"９にちょうせん"_s;
}

QWidget* TestWindowTitles::window(const QString& name) const {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Exactly the caption, byte for byte: nothing appended, nothing dropped.
void TestWindowTitles::titleBar() {
    QFETCH(QString, window);
    QFETCH(QString, caption);
    const QWidget* shown = this->window(window);
    QVERIFY(shown);
    QCOMPARE(xprop(shown, u"_NET_WM_NAME"_s), u"_NET_WM_NAME = "_s + quoted(caption));
    QCOMPARE(xprop(shown, u"WM_NAME"_s), u"WM_NAME = "_s + quoted(caption));
}

// Task switchers still group the windows under the program and its icon.
void TestWindowTitles::identity() {
    QFETCH(QString, window);
    const QWidget* shown = this->window(window);
    QVERIFY(shown);
    const QString wmClass = startupWmClass();
    QCOMPARE(wmClass, u"pikora"_s);
    // The class, after the instance, which is named after the executable.
    const QString classHint = xprop(shown, u"WM_CLASS"_s);
    QVERIFY2(classHint.startsWith(u"WM_CLASS = "_s) && classHint.endsWith(u", "_s + quoted(wmClass)),
             qPrintable(classHint));
    QVERIFY(xprop(shown, u"_NET_WM_ICON"_s).contains(u"Icon (16 x 16)"_s));
}

QTEST_MAIN(TestWindowTitles)
#include "test_window_titles.moc"
