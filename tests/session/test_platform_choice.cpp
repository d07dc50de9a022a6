// Which display and session bus the program picks from its environment,
// before any window.

#include "toolkit/qt/application.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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
    void sessionBus_data();
    void sessionBus();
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

// What the runtime folder holds under the name "bus".
enum class RuntimeBus { NoFolder, Nothing, Socket, PlainFile };
Q_DECLARE_METATYPE(RuntimeBus)

void TestPlatformChoice::sessionBus_data() {
    QTest::addColumn<Variable>("address");
    QTest::addColumn<RuntimeBus>("runtime");
    QTest::addColumn<Variable>("chosen");

    const Variable unset;
    const Variable none("disabled:");
    const Variable named("unix:path=/tmp/a-bus");
    QTest::newRow("the session's bus") << named << RuntimeBus::Nothing << named;
    QTest::newRow("the session's bus before the user's") << named << RuntimeBus::Socket << named;
    QTest::newRow("the user's bus in the runtime folder") << unset << RuntimeBus::Socket << unset;
    QTest::newRow("no bus: none started") << unset << RuntimeBus::Nothing << none;
    QTest::newRow("no runtime folder, no bus") << unset << RuntimeBus::NoFolder << none;
    QTest::newRow("a plain file is no bus") << unset << RuntimeBus::PlainFile << none;
    QTest::newRow("an empty address is none") << Variable("") << RuntimeBus::Nothing << none;
}

void TestPlatformChoice::sessionBus() {
    QFETCH(Variable, address);
    QFETCH(RuntimeBus, runtime);
    QFETCH(Variable, chosen);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray bus = QFile::encodeName(folder.filePath(QStringLiteral("bus")));
    if (runtime == RuntimeBus::Socket) {
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        qstrncpy(where.sun_path, bus.constData(), sizeof where.sun_path);
        QCOMPARE(bind(listener, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
        close(listener);
    } else if (runtime == RuntimeBus::PlainFile) {
        QFile file(QFile::decodeName(bus));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    setVariable("XDG_RUNTIME_DIR",
                runtime == RuntimeBus::NoFolder ? Variable() : Variable(QFile::encodeName(folder.path())));
    setVariable("DBUS_SESSION_BUS_ADDRESS", address);
    toolkit::qt::useOnlyARunningSessionBus();
    QCOMPARE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), chosen.has_value());
    if (chosen)
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), *chosen);
}

QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "test_platform_choice.moc"
