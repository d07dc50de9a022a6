// Which display the program picks from its environment, before any window.

#include "toolkit/qt/application.h"

#include <QTest>

#include <optional>

using Variable = std::optional<QByteArray>; // nullopt: not set at all

Q_DECLARE_METATYPE(Variable)

namespace {
void setVariable(const char* name, const Variable& value) {
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}
} // namespace

class TestPlatformChoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choice_data();
    void choice();
};

void TestPlatformChoice::choice_data() {
    QTest::addColumn<Variable>("platform");
    QTest::addColumn<Variable>("display");
    QTest::addColumn<Variable>("waylandDisplay");
    QTest::addColumn<Variable>("chosen");

    const Variable unset;
    QTest::newRow("X11 desktop") << unset << Variable(":0") << unset << Variable("xcb");
    QTest::newRow("Wayland with XWayland: X, so the windows keep their places")
        << unset << Variable(":0") << Variable("wayland-0") << Variable("xcb");
    QTest::newRow("Wayland alone: native") << unset << unset << Variable("wayland-0") << Variable("wayland");
    QTest::newRow("an empty DISPLAY is no X server")
        << unset << Variable("") << Variable("wayland-0") << Variable("wayland");
    QTest::newRow("no display: left to Qt") << unset << unset << unset << unset;
    QTest::newRow("the user's Wayland wins over XWayland")
        << Variable("wayland") << Variable(":0") << Variable("wayland-0") << Variable("wayland");
    QTest::newRow("the user's choice wins on X11")
        << Variable("offscreen") << Variable(":0") << unset << Variable("offscreen");
    QTest::newRow("an empty choice is none")
        << Variable("") << Variable(":0") << Variable("wayland-0") << Variable("xcb");
}

void TestPlatformChoice::choice() {
    QFETCH(Variable, platform);
    QFETCH(Variable, display);
    QFETCH(Variable, waylandDisplay);
    QFETCH(Variable, chosen);

    setVariable("QT_QPA_PLATFORM", platform);
    setVariable("DISPLAY", display);
    setVariable("WAYLAND_DISPLAY", waylandDisplay);
    toolkit::qt::choosePlatform();
    QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), chosen.has_value());
    if (chosen)
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), *chosen);
}

QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "test_platform_choice.moc"
