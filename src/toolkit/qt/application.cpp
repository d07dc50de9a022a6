#include "application.h"

#include "app_icon.h"
#include "fonts_qt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <clocale>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace toolkit::qt {

namespace {
// One palette for each set of colours in use, so that equal colours share a key.
const QPalette& sharedPalette(const QPalette& palette) {
    static QList<QPalette> shared;
    for (const QPalette& known : std::as_const(shared)) {
        if (known == palette)
            return known;
    }
    shared.append(palette);
    return shared.constLast();
}

// Fusion caches the image of a button's bevel under a key that holds the
// palette's cacheKey(), and every widget's palette has a key of its own. The
// images of a closed window's buttons could never be drawn again, yet stayed
// in the pixmap cache, so every screen opened and closed left the process a
// little larger until the cache was full (10 MiB). Buttons of equal colours
// now share one palette, and so one cached image.
class SharedBevelStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != PE_PanelButtonCommand || !button) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        QStyleOptionButton shared = *button;
        shared.palette = sharedPalette(button->palette);
        QProxyStyle::drawPrimitive(element, &shared, painter, widget);
    }
};
} // namespace

void choosePlatform() {
    // An explicit choice by the user always wins; an empty one is no choice.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    // Native Wayland lets no program place its windows, and the designs place
    // every one: with an X server at hand (XWayland beside the compositor too)
    // the positions hold. With only a compositor, run natively and let it
    // place them rather than fail to start.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "wayland");
}

namespace {
// The bus an earlier dbus-launch started for this X display, while its daemon
// runs: the file it left in the home folder names it. Empty when there is none.
QByteArray busLaunchedForDisplay() {
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray number = display.startsWith(':') ? display.mid(1).split('.').value(0) : QByteArray();
    QByteArray machine;
    for (const char* path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly) && !(machine = file.readLine().trimmed()).isEmpty())
            break;
    }
    if (number.isEmpty() || machine.isEmpty())
        return {};
    QFile file(QDir::homePath() + QStringLiteral("/.dbus/session-bus/") +
               QString::fromLatin1(machine + '-' + number));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray address;
    long daemon = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("DBUS_SESSION_BUS_ADDRESS="))
            address = line.mid(line.indexOf('=') + 1);
        else if (line.startsWith("DBUS_SESSION_BUS_PID="))
            daemon = line.mid(line.indexOf('=') + 1).toLong();
    }
    if (address.isEmpty() || daemon <= 0 || kill(static_cast<pid_t>(daemon), 0) != 0)
        return {};
    return address;
}
} // namespace

void useOnlyARunningSessionBus() {
    // A bus named by the session, or the user's bus where libdbus looks for
    // it next, is used as it is: the screen reader listens there.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (!runtime.isEmpty() && stat((runtime + "/bus").constData(), &bus) == 0 && S_ISSOCK(bus.st_mode) &&
        bus.st_uid == getuid())
        return;
    // One that dbus-launch started for this display, for a program before
    // (a screen reader among them, perhaps), runs still: it is used too.
    if (const QByteArray launched = busLaunchedForDisplay(); !launched.isEmpty()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", launched);
        return;
    }
    // With none, the first look for the bus (the accessibility bridge's, as
    // Qt starts) would make libdbus run dbus-launch: a daemon that outlives
    // the program, and a file under the home folder naming it. With no bus
    // there is no screen reader to tell anything, so the program goes
    // without: an address of no transport libdbus knows fails at once, and
    // starts nothing.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

namespace {
std::thread& fontConfigurationReader() {
    static std::thread reader;
    return reader;
}
} // namespace

void readFontConfigurationAhead() {
    // Qt sets the C library's locale from the environment as it starts; set
    // first, the same, it never changes under the reader.
    std::setlocale(LC_ALL, "");
    // Reading the font configuration (its XML files and caches) took a third
    // of the start's own CPU time, all of it before the first paint; the
    // connection to the display spends about as long waiting on the server.
    fontConfigurationReader() = std::thread([] { FcInit(); });
}

void setUpApplication() {
    // The fonts are needed from here on.
    if (fontConfigurationReader().joinable())
        fontConfigurationReader().join();

    // X's legacy title (WM_NAME) is written through the C library's locale,
    // and in one that is not UTF-8, as where no locale is set at all, the
    // kana of every caption arrive garbled. Qt itself reads text as UTF-8 in
    // any locale; only the character type changes, and only then.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");

    // No display name: Qt would append it to every window title that differs
    // from it, and each title bar must read its designed caption alone.
    // Launchers and task switchers know the program by its name and its
    // desktop file name.
    QApplication::setApplicationName(QStringLiteral("pikora"));
    QApplication::setApplicationVersion(QStringLiteral(PIKORA_DISPLAY_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(PIKORA_APP_ID));

    // The designs fix every colour; a dark desktop theme must not turn the
    // captions white on the pale backgrounds. Fusion draws the designed
    // colours the same on every desktop.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new SharedBevelStyle(fusion));
    QApplication::setPalette(QApplication::style()->standardPalette());

    // One icon for the whole program; no window sets its own.
    QApplication::setWindowIcon(pikoraWindowIcon());

    installFontSubstitutions();
    QApplication::setFont(toQFont(toolkit::defaultWindowFont()));
}

} // namespace toolkit::qt
