// Linked with the program's own main(): the program starts exactly as on a
// desktop, and this player then uses it the way a child does. Once the menu is
// on screen it opens challenge 3, plays one game, and ends the program with
// おわり; the exit status is then the one main() returns.
//
// What it saw goes to stdout as "player: ..." lines for the session script.
// With PIKORA_PLAYER_HOLD set it prints "player: ready" once both windows are
// on screen and waits for a line on stdin before it plays, so that the script
// can look at the windows from outside first.
//
// A fault ends the program with status 3; a program that おわり leaves running
// ends with status 4.
//
// Built with PIKORA_DELIBERATE_LEAK, it also loses one allocation of its own
// during the game: the sanitizer run must report it (never shipped).

#include "toolkit/qt/form.h"
#include "toolkit/qt/timer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kChallenge = 3;
constexpr int kWaitMilliseconds = 20000;

void say(const QString& line) {
    std::fputs(qPrintable(u"player: "_s + line + u'\n'), stdout);
    std::fflush(stdout);
}

#ifdef PIKORA_DELIBERATE_LEAK
[[gnu::noinline]] void leakOnPurpose(const QString& score) {
    auto* lost = new QString(u"lost "_s + score);
    say(*lost);
}
#endif

void fail(const QString& why) {
    say(u"FAIL "_s + why);
    QCoreApplication::exit(3);
}

QWidget* topLevel(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    return nullptr;
}

class Player : public QObject {
public:
    explicit Player(QObject* parent)
        : QObject(parent) {}

    void openWindows() {
        QWidget* menu = topLevel(u"Form1"_s);
        if (!menu || !QTest::qWaitForWindowExposed(menu, kWaitMilliseconds))
            return fail(u"the menu is not on screen"_s);
        say(u"platform "_s + QGuiApplication::platformName());
        QTest::mouseClick(menu->findChild<QPushButton*>(u"Command3"_s), Qt::LeftButton);
        m_screen = topLevel(u"Form4"_s);
        if (!m_screen || !QTest::qWaitForWindowExposed(m_screen, kWaitMilliseconds))
            return fail(u"Command3 put no challenge 3 on screen"_s);
        say(u"windows "_s + menu->windowTitle() + u" / "_s + m_screen->windowTitle());

        if (qEnvironmentVariableIsEmpty("PIKORA_PLAYER_HOLD"))
            return play();
        m_stdin = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_stdin, &QSocketNotifier::activated, this, [this] {
            m_stdin->setEnabled(false);
            char line[64];
            [[maybe_unused]] const ssize_t ignored = ::read(STDIN_FILENO, line, sizeof line);
            play();
        });
        say(u"ready"_s);
    }

private:
    template <class T> T* control(const QString& name) const { return m_screen->findChild<T*>(name); }

    void play() {
        if (!m_screen)
            return fail(u"challenge 3 closed before the game"_s);
        // Only the ticks fired below count: the game scores the same on a
        // slow machine as on a fast one.
        auto* timer = qobject_cast<toolkit::qt::Form*>(m_screen)->platformTimer(u"Timer1"_s);
        timer->setClock([] { return std::chrono::nanoseconds{0}; });

        QTest::mouseClick(control<QPushButton>(u"Command2"_s), Qt::LeftButton); // スタート
        for (int row = 1; row <= 9; ++row) {
            const int addend = control<QLabel>(u"Label%1"_s.arg(9 + row))->text().toInt();
            auto* box = control<QLineEdit>(u"Text%1"_s.arg(row));
            QTest::keyClicks(box, QString::number(kChallenge + addend));
        }
        for (int tick = 0; tick < 10; ++tick)
            timer->fire();
        QTest::mouseClick(control<QPushButton>(u"Command3"_s), Qt::LeftButton); // ストップ

        // Nine right answers within the first tenth of the bar: 9 times 10.
        const QString score = control<QLineEdit>(u"Text10"_s)->text();
        say(u"score "_s + score);
#ifdef PIKORA_DELIBERATE_LEAK
        leakOnPurpose(score);
#endif
        for (int row = 1; row <= 9; ++row) {
            const QString mark = control<QLineEdit>(u"Text%1"_s.arg(row))->accessibleDescription();
            if (mark != u"せいかい"_s)
                return fail(u"row %1 marked %2"_s.arg(row).arg(mark));
        }
        if (score != u"90"_s)
            return fail(u"score "_s + score + u", not 90"_s);

        QWidget* menu = topLevel(u"Form1"_s);
        if (!menu)
            return fail(u"the menu went away during the game"_s);
        QTimer::singleShot(10000, qApp, [] {
            say(u"FAIL おわり left the program running"_s);
            QCoreApplication::exit(4);
        });
        say(u"おわり"_s);
        QTest::mouseClick(menu->findChild<QPushButton*>(u"Command10"_s), Qt::LeftButton);
    }

    QPointer<QWidget> m_screen;
    QSocketNotifier* m_stdin = nullptr;
};

// Runs as the QApplication is made, before main() shows the menu; the first
// step waits for the event loop.
void startPlayer() {
    auto* player = new Player(QCoreApplication::instance());
    QMetaObject::invokeMethod(player, &Player::openWindows, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startPlayer)
