// Which display and session bus the program picks from its environment,
// before any window.

#include "toolkit/qt/application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using Variable = std::optional<QByteArray>; // nullopt: not set at all

// Lets the optional travel through QVariant, which is how Qt Test keeps the table columns that
// QFETCH later reads back.
Q_DECLARE_METATYPE(Variable)

namespace {
// Unset and empty are different inputs here: nullopt removes the variable, while an empty array
// leaves it set to "". The change lasts for the whole process, so each test sets every variable it
// varies again for every row.
void setVariable(const char* name, const Variable& value) {
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}
} // namespace

// Qt Test runs each _data slot once to fill a table, then the slot of the same name once per row.
// The functions under test are judged by the environment variable they leave behind.
class TestPlatformChoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choice_data();
    void choice();
    void sessionBus_data();
    void sessionBus();
};

// The last column is what QT_QPA_PLATFORM must hold afterwards; nullopt there means that it must
// still be unset.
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
    // Presence is compared first because qgetenv() gives an empty array both for an unset variable
    // and for an empty one.
    QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), chosen.has_value());
    if (chosen)
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), *chosen);
}

// What the runtime folder holds under the name "bus".
enum class RuntimeBus { NoFolder, Nothing, Socket, PlainFile };
Q_DECLARE_METATYPE(RuntimeBus)
// What an earlier dbus-launch left for the display.
enum class Launched { Nothing, Running, Gone };
Q_DECLARE_METATYPE(Launched)

namespace {
// The first file that opens decides, and the result is empty if neither does. Trimming drops the
// line's newline, which would otherwise end up in the file name built from it.
QByteArray machineId() {
    for (const char* path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            return file.readLine().trimmed();
    }
    return {};
}

// A process that has ended, its number not yet used again.
pid_t endedProcess() {
    const pid_t child = fork();
    // _exit() keeps the child from running the exit handlers and flushing the output buffers it
    // inherited from the test.
    if (child == 0)
        _exit(0);
    // Until it is waited for, an ended child remains as a zombie and its number still counts as an
    // existing process.
    waitpid(child, nullptr, 0);
    return child;
}
} // namespace

void TestPlatformChoice::sessionBus_data() {
    QTest::addColumn<Variable>("address");
    QTest::addColumn<RuntimeBus>("runtime");
    QTest::addColumn<Launched>("launched");
    QTest::addColumn<Variable>("chosen");

    const Variable unset;
    // Set, not unset: with no address at all, libdbus may fall back to launching a bus of its own.
    const Variable none("disabled:");
    const Variable named("unix:path=/tmp/a-bus");
    QTest::newRow("the session's bus") << named << RuntimeBus::Nothing << Launched::Nothing << named;
    QTest::newRow("the session's bus before the user's")
        << named << RuntimeBus::Socket << Launched::Nothing << named;
    // The variable stays unset, as D-Bus clients look for "bus" in the runtime folder themselves.
    QTest::newRow("the user's bus in the runtime folder")
        << unset << RuntimeBus::Socket << Launched::Nothing << unset;
    QTest::newRow("no bus: none started") << unset << RuntimeBus::Nothing << Launched::Nothing << none;
    QTest::newRow("no runtime folder, no bus") << unset << RuntimeBus::NoFolder << Launched::Nothing << none;
    QTest::newRow("a plain file is no bus") << unset << RuntimeBus::PlainFile << Launched::Nothing << none;
    // Must equal what sessionBus() writes after the first "=" of its address line; the later "="
    // signs and the comma belong to the address.
    const Variable launched("unix:path=/tmp/dbus-launched,guid=0123");
    QTest::newRow("the bus dbus-launch started for the display, running")
        << unset << RuntimeBus::Nothing << Launched::Running << launched;
    QTest::newRow("the bus dbus-launch started for the display, gone")
        << unset << RuntimeBus::Nothing << Launched::Gone << none;
    QTest::newRow("the user's bus before a launched one")
        << unset << RuntimeBus::Socket << Launched::Running << unset;
    QTest::newRow("an empty address is none")
        << Variable("") << RuntimeBus::Nothing << Launched::Nothing << none;
}

void TestPlatformChoice::sessionBus() {
    QFETCH(Variable, address);
    QFETCH(RuntimeBus, runtime);
    QFETCH(Launched, launched);
    QFETCH(Variable, chosen);

    // A fresh folder for each row serves as both home and runtime folder, and is deleted when the
    // function returns.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray bus = QFile::encodeName(folder.filePath(QStringLiteral("bus")));
    if (runtime == RuntimeBus::Socket) {
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        qstrncpy(where.sun_path, bus.constData(), sizeof where.sun_path);
        QCOMPARE(bind(listener, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
        // The socket file made by bind() stays on disk after the close. Nothing ever listens on
        // it, yet the rows expect it to count as the user's bus.
        close(listener);
    } else if (runtime == RuntimeBus::PlainFile) {
        QFile file(QFile::decodeName(bus));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Keeps the .dbus folder of whoever runs the test out of the result.
    setVariable("HOME", QFile::encodeName(folder.path()));
    // The screen number is not part of the launch file's name: ":7.0" goes with the ending "-7"
    // below.
    setVariable("DISPLAY", Variable(":7.0"));
    if (launched != Launched::Nothing) {
        const QByteArray machine = machineId();
        if (machine.isEmpty())
            QSKIP("this machine has no machine id for dbus-launch to name its file by");
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral(".dbus/session-bus")));
        QFile file(folder.filePath(QStringLiteral(".dbus/session-bus/") + QString::fromLatin1(machine) +
                                   QStringLiteral("-7")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The test's own process number is certain to be running, so no real bus daemon is needed.
        const pid_t daemon = launched == Launched::Running ? getpid() : endedProcess();
        // The text is buffered until the QFile is destroyed at the end of this block, which has to
        // come before the call that looks for the bus.
        file.write("# This file allows processes on the machine to find the running session bus.\n"
                   "DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/dbus-launched,guid=0123\n"
                   "DBUS_SESSION_BUS_PID=" +
                   QByteArray::number(daemon) + "\nDBUS_SESSION_BUS_WINDOWID=4194305\n");
    }
    // NoFolder only unsets the variable; the folder itself still exists as HOME.
    setVariable("XDG_RUNTIME_DIR",
                runtime == RuntimeBus::NoFolder ? Variable() : Variable(QFile::encodeName(folder.path())));
    setVariable("DBUS_SESSION_BUS_ADDRESS", address);
    toolkit::qt::useOnlyARunningSessionBus();
    QCOMPARE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), chosen.has_value());
    if (chosen)
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), *chosen);
}

// No application object is made: a QGuiApplication would read QT_QPA_PLATFORM and need a display
// before the first row could set either.
QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "test_platform_choice.moc"
