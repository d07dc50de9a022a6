// Stress and fault tests through the real windows: hundreds of opens and
// closes, long runs of clicks, late bursts of ticks around a close, nine
// screens ended at once, huge answers, and nothing of a closed screen left
// behind. The clock is moved by hand, so every tick is one the test asked for.

#include "catch_up.h"
#include "challenge_screen.h"
#include "form1.h"
#include "support.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/form.h"
#include "toolkit/qt/timer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using challenge::ChallengeScreen;
using toolkit::qt::Form;
using toolkit::qt::Timer;

namespace {

constexpr auto kInterval = 60ms; // a screen's tick, on the toolkit's grid
constexpr int kTimeLimit = 500;  // Elapsed at which a game runs out
// A wake-up 18 seconds late: every tick it owes comes at once, as the cap
// on a burst lies beyond it.
constexpr int kLateTicks = 300;
static_assert(kLateTicks < toolkit::CatchUp::kMaxBurst);
constexpr int kMoreLateTicks = 100;
static_assert(kLateTicks + kMoreLateTicks < kTimeLimit);

// Monotonic time that only the test moves.
class ManualClock {
public:
    Timer::Clock source() {
        return [this] { return m_now; };
    }
    void advance(std::chrono::nanoseconds by) { m_now += by; }

    // Moves on by `ticks` intervals, in steps that the burst cap lets through
    // whole, and lets every timer catch up after each step.
    void run(int ticks, std::initializer_list<Timer*> timers) {
        while (ticks > 0) {
            const int step = std::min(ticks, toolkit::CatchUp::kMaxBurst);
            advance(step * kInterval);
            for (Timer* timer : timers)
                timer->deliverDueTicks();
            ticks -= step;
        }
    }

private:
    std::chrono::nanoseconds m_now = 1h; // anything but the epoch
};

// Counts the ticks a timer hands out, from outside the screen that owns it.
class TickTally {
public:
    explicit TickTally(Timer* timer) {
        QObject::connect(timer, &Timer::tick, &m_context, [this] { ++ticks; });
    }
    int ticks = 0;

private:
    QObject m_context;
};

// A window and everything under it, watched until it is gone. A screen owns
// its window, so a screen's window gone is the screen gone.
class Lifetime {
public:
    explicit Lifetime(QObject* root) {
        watch(root);
        for (QObject* child : root->findChildren<QObject*>())
            watch(child);
    }

    // What is still alive, by class and name, for a readable failure.
    QString survivors() const {
        QStringList alive;
        for (const auto& [object, description] : m_watched) {
            if (object)
                alive << description;
        }
        return alive.join(u", "_s);
    }

private:
    void watch(QObject* object) {
        m_watched.emplace_back(object, QString::fromLatin1(object->metaObject()->className()) + u' ' +
                                           object->objectName());
    }

    std::vector<std::pair<QPointer<QObject>, QString>> m_watched;
};

Form* windowOf(ChallengeScreen* screen) {
    return testing::form(screen);
}

Timer* timerOf(ChallengeScreen* screen) {
    return windowOf(screen)->platformTimer(u"Timer1"_s);
}

QLabel* addendLabel(ChallengeScreen* screen, int row) {
    return windowOf(screen)->control<QLabel>(u"Label"_s + QString::number(9 + row));
}

QLineEdit* answerBox(ChallengeScreen* screen, int row) {
    return windowOf(screen)->control<QLineEdit>(u"Text"_s + QString::number(row));
}

QString scoreOf(ChallengeScreen* screen) {
    return windowOf(screen)->control<QLineEdit>(u"Text10"_s)->text();
}

void click(const Form* window, const QString& button) {
    QTest::mouseClick(window->control<QPushButton>(button), Qt::LeftButton);
}

void click(ChallengeScreen* screen, const QString& button) {
    click(windowOf(screen), button);
}

void chooseSpeed(ChallengeScreen* screen, bool fast) {
    windowOf(screen)->control<QRadioButton>(fast ? u"Option2"_s : u"Option1"_s)->click();
}

int sumOf(ChallengeScreen* screen, int row) {
    return addendLabel(screen, row)->text().toInt() + screen->challengeNumber();
}

// The nine addends are 1 to 9, each once.
bool dealtAPermutation(ChallengeScreen* screen) {
    std::vector<int> addends;
    for (int row = 1; row <= 9; ++row)
        addends.push_back(addendLabel(screen, row)->text().toInt());
    std::sort(addends.begin(), addends.end());
    return addends == std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
}

// The ticks a game gets of `ticks` asked for at one speed: the timer stops
// itself on the tick that reaches the limit, and the ticks after it never come.
int ticksDelivered(int ticks, int factor) {
    return std::min(ticks, (kTimeLimit + factor - 1) / factor);
}

int elapsedAfter(int ticks, int factor) {
    return ticksDelivered(ticks, factor) * factor;
}

// The score table read straight off the game's rules.
int expectedScore(int elapsed, int correct, bool fastAtStop) {
    const int bonus = elapsed < 50 ? 10 : elapsed >= 499 ? 0 : 10 - elapsed / 50;
    return bonus * correct * (fastAtStop ? 2 : 1);
}

enum class Close { EndButton, TitleBar };

} // namespace

Q_DECLARE_METATYPE(Close)

namespace {
// The two ways a child closes a screen, as rows of a table.
void addCloseRows() {
    QTest::addColumn<Close>("how");
    QTest::newRow("お　わ　り") << Close::EndButton;
    QTest::newRow("title bar close box") << Close::TitleBar;
}
} // namespace

class TestStress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { toolkit::qt::setUpApplication(); }
    void init();
    void cleanup();

    void openAndCloseEveryScreen_data();
    void openAndCloseEveryScreen();
    void reopenBeforeTheClosedScreenIsDeleted_data();
    void reopenBeforeTheClosedScreenIsDeleted();
    void longRunsOfStartAndStop();
    void closeAroundABurstOfLateTicks_data();
    void closeAroundABurstOfLateTicks();
    void endWithNineRunningScreens_data();
    void endWithNineRunningScreens();
    void hugeAnswers_data();
    void hugeAnswers();

private:
    ChallengeScreen* open(int number);
    void close(ChallengeScreen* screen, Close how);

    Form* menuWindow() const { return testing::form(m_menu.get()); }

    std::unique_ptr<menu::Form1> m_menu;
    ManualClock m_clock;
};

void TestStress::init() {
    m_menu = std::make_unique<menu::Form1>();
}

// Closing every window ends the program and lets every screen go; the menu's
// own window goes with the menu, when the program's runner lets it go.
void TestStress::cleanup() {
    testing::closeAllWindows();
    if (m_menu)
        QCOMPARE(QApplication::topLevelWidgets(), QWidgetList{menuWindow()});
    m_menu.reset();
    QVERIFY(QApplication::allWidgets().isEmpty());
}

// Opens challenge `number` through the menu, on the test's clock.
ChallengeScreen* TestStress::open(int number) {
    click(menuWindow(), u"Command"_s + QString::number(number));
    ChallengeScreen* screen = m_menu->screen(number);
    if (screen)
        timerOf(screen)->setClock(m_clock.source());
    return screen;
}

void TestStress::close(ChallengeScreen* screen, Close how) {
    if (how == Close::EndButton)
        click(screen, u"Command4"_s);
    else
        static_cast<QWidget*>(windowOf(screen))->close(); // what the title bar's close box does
}

void TestStress::openAndCloseEveryScreen_data() {
    addCloseRows();
}

// Every screen, a hundred times each way, closed in every state a game can be
// in: nothing it owned survives, and its timer never ticks again.
void TestStress::openAndCloseEveryScreen() {
    QFETCH(Close, how);
    const qsizetype menuWidgets = QApplication::allWidgets().size();

    for (int cycle = 0; cycle < 100; ++cycle) {
        for (int number = 1; number <= 9; ++number) {
            ChallengeScreen* screen = open(number);
            QVERIFY(screen && windowOf(screen)->isVisible());
            // Created and loaded anew: nothing of the screen before.
            QCOMPARE(screen->tickCount(), 0);
            QCOMPARE(screen->elapsed(), 0);
            QVERIFY(scoreOf(screen).isEmpty());

            QPointer<Timer> timer = timerOf(screen);
            TickTally tally(timer);
            // Mostly mid-game with the timer running; now and then fresh,
            // stopped by the child, or run out by itself.
            enum { Running, Fresh, Stopped, RanOut };
            const int phase = (cycle + number) % 8;
            const int state = phase <= RanOut ? phase : Running;
            int ticks = 0;
            if (state != Fresh) {
                click(screen, u"Command2"_s);
                ticks = state == RanOut ? kTimeLimit : 1 + cycle % 20;
                m_clock.run(ticks, {timer});
                QCOMPARE(tally.ticks, ticks);
                QCOMPARE(screen->tickCount(), ticks);
                if (state == Stopped)
                    click(screen, u"Command3"_s);
                QCOMPARE(timer->isEnabled(), state == Running);
            }

            const Lifetime lifetime(windowOf(screen));
            close(screen, how);
            QVERIFY(!windowOf(screen)->isVisible());
            QVERIFY(!m_menu->screen(number));
            QVERIFY(!timer->isEnabled());
            // Late ticks fall due before the deletion runs: none is delivered.
            m_clock.advance(2s);
            timer->deliverDueTicks();
            timer->fire();
            QCOMPARE(tally.ticks, ticks);

            testing::flushDeletes();
            QVERIFY2(lifetime.survivors().isEmpty(), qPrintable(lifetime.survivors()));
            QVERIFY(!m_menu->screen(number));
        }
    }
    // Nothing was made outside the screens and left over either.
    QCOMPARE(QApplication::allWidgets().size(), menuWidgets);
}

void TestStress::reopenBeforeTheClosedScreenIsDeleted_data() {
    addCloseRows();
}

// The child closes a screen and opens it again before the event loop has come
// round to deleting it: a fresh screen opens, and stays open.
void TestStress::reopenBeforeTheClosedScreenIsDeleted() {
    QFETCH(Close, how);
    ChallengeScreen* first = open(7);
    click(first, u"Command2"_s);
    m_clock.run(40, {timerOf(first)});
    const Lifetime lifetime(windowOf(first));

    close(first, how);
    ChallengeScreen* again = open(7);
    QVERIFY(again);
    const QPointer<Form> againWindow = windowOf(again);
    testing::flushDeletes();

    QVERIFY2(lifetime.survivors().isEmpty(), qPrintable(lifetime.survivors()));
    QVERIFY(againWindow);
    QCOMPARE(m_menu->screen(7), again);
    QVERIFY(againWindow->isVisible());
    QCOMPARE(again->elapsed(), 0);
    QVERIFY(!timerOf(again)->isEnabled());
    QCOMPARE(testing::visibleWindowNames(), (QStringList{u"Form1"_s, u"Form8"_s}));
}

// 10,000 alternating Start and Stop clicks spread over three screens open at
// once, each with its own clock and its own way with the speed: every deal a
// permutation, every clock and score right.
void TestStress::longRunsOfStartAndStop() {
    enum class Pace { Normal, Fast, Switching };
    struct Player {
        ChallengeScreen* screen;
        Pace pace;
        ManualClock clock;
        int elapsed = 0; // a Stop before the first tick scores with the game before's
    };
    std::vector<std::unique_ptr<Player>> players;
    for (auto [number, pace] : {std::pair{2, Pace::Normal}, {5, Pace::Fast}, {9, Pace::Switching}}) {
        auto player = std::make_unique<Player>(Player{open(number), pace, {}, 0});
        QVERIFY(player->screen);
        timerOf(player->screen)->setClock(player->clock.source());
        players.push_back(std::move(player));
    }

    constexpr int kClicks = 10'000;
    for (int game = 0; game < kClicks / 2; ++game) {
        Player& player = *players[static_cast<std::size_t>(game) % players.size()];
        ChallengeScreen* screen = player.screen;
        // The switching screen changes speed between Start and its ticks, and
        // again between its ticks and Stop.
        const bool switching = player.pace == Pace::Switching;
        const bool fastTicks = switching ? game % 2 == 1 : player.pace == Pace::Fast;
        const bool fastAtStop = switching ? game % 5 < 2 : fastTicks;
        chooseSpeed(screen, fastTicks);
        click(screen, u"Command2"_s);
        QVERIFY2(dealtAPermutation(screen), qPrintable(u"game %1"_s.arg(game)));

        // From no tick at all, through every bonus band, to games that run out.
        const int ticks = game % 97 == 0 ? kTimeLimit : (game * 37) % 521;
        player.clock.run(ticks, {timerOf(screen)});
        const int correct = game % 10;
        for (int row = 1; row <= 9; ++row)
            answerBox(screen, row)->setText(QString::number(sumOf(screen, row) + (row > correct)));

        chooseSpeed(screen, fastAtStop);
        click(screen, u"Command3"_s);
        QVERIFY(!timerOf(screen)->isEnabled());
        if (ticks > 0)
            player.elapsed = elapsedAfter(ticks, fastTicks ? 2 : 1);
        QCOMPARE(screen->elapsed(), player.elapsed);
        QCOMPARE(scoreOf(screen).toInt(), expectedScore(player.elapsed, correct, fastAtStop));
    }
}

void TestStress::closeAroundABurstOfLateTicks_data() {
    QTest::addColumn<Close>("how");
    QTest::addColumn<int>("closeOnTick"); // 0: before the burst is delivered
    QTest::addColumn<bool>("deleteAtOnce");

    QTest::newRow("お　わ　り before the burst") << Close::EndButton << 0 << false;
    QTest::newRow("title bar before the burst") << Close::TitleBar << 0 << false;
    QTest::newRow("お　わ　り inside the first tick") << Close::EndButton << 1 << false;
    QTest::newRow("title bar inside the seventh tick") << Close::TitleBar << 7 << false;
    QTest::newRow("お　わ　り inside the last tick of the burst") << Close::EndButton << kLateTicks << false;
    // A handler that spins the event loop lets the owner hear of the close on
    // the spot: the screen and its timer die in the middle of the timer's own
    // burst.
    QTest::newRow("deleted inside the fifth tick") << Close::EndButton << 5 << true;
}

// Seconds of ticks fall due at once while a screen closes; a second screen
// runs beside it and must not notice.
void TestStress::closeAroundABurstOfLateTicks() {
    QFETCH(Close, how);
    QFETCH(int, closeOnTick);
    QFETCH(bool, deleteAtOnce);

    ChallengeScreen* screen = open(4);
    QVERIFY(screen);
    // The screen lives exactly as long as its window.
    const QPointer<Form> window = windowOf(screen);
    ChallengeScreen* bystander = open(6);
    QPointer<Timer> timer = timerOf(screen);
    TickTally tally(timer);
    TickTally bystanderTally(timerOf(bystander));
    click(screen, u"Command2"_s);
    click(bystander, u"Command2"_s);
    const Lifetime lifetime(window);

    QObject closer;
    connect(timer, &Timer::tick, &closer, [&] {
        if (tally.ticks != closeOnTick)
            return;
        close(screen, how);
        if (deleteAtOnce)
            QCoreApplication::sendPostedEvents();
    });
    m_clock.advance(kLateTicks * kInterval);
    if (closeOnTick == 0)
        close(screen, how);
    if (timer)
        timer->deliverDueTicks();
    timerOf(bystander)->deliverDueTicks();

    QCOMPARE(tally.ticks, closeOnTick);
    QCOMPARE(window.isNull(), deleteAtOnce);
    if (window) {
        QCOMPARE(screen->tickCount(), closeOnTick);
        QVERIFY(!window->isVisible());
    }
    // The bystander got every tick it was owed.
    QCOMPARE(bystanderTally.ticks, kLateTicks);
    QCOMPARE(bystander->tickCount(), kLateTicks);

    // More late ticks before the deletion: still none for the closed screen.
    // The bystander's own platform timer may catch up on them while the event
    // loop runs below; they leave its game short of its end.
    m_clock.advance(kMoreLateTicks * kInterval);
    if (timer)
        timer->deliverDueTicks();
    QCOMPARE(tally.ticks, closeOnTick);

    testing::flushDeletes();
    QVERIFY2(lifetime.survivors().isEmpty(), qPrintable(lifetime.survivors()));
    QVERIFY(!m_menu->screen(4));
    QCOMPARE(m_menu->screen(6), bystander);
    QVERIFY(windowOf(bystander)->isVisible() && timerOf(bystander)->isEnabled());
}

void TestStress::endWithNineRunningScreens_data() {
    QTest::addColumn<bool>("burstDue"); // seconds of ticks due and undelivered
    QTest::addColumn<bool>("fromATick");
    // The runner lets the program go once its event loop has ended, which may
    // be before the windows' owners have heard of the closing.
    QTest::addColumn<bool>("letGoFirst");
    QTest::newRow("after their ticks") << false << false << false;
    QTest::newRow("with a burst of ticks due") << true << false << false;
    QTest::newRow("from inside a tick of the fifth screen") << false << true << false;
    QTest::newRow("from inside a tick, the program let go before the closing is heard of")
        << false << true << true;
}

// おわり ends everything at once, however busy the screens are.
void TestStress::endWithNineRunningScreens() {
    QFETCH(bool, burstDue);
    QFETCH(bool, fromATick);
    QFETCH(bool, letGoFirst);

    std::vector<QPointer<Timer>> timers;
    std::vector<std::unique_ptr<TickTally>> tallies;
    std::vector<std::unique_ptr<Lifetime>> lifetimes;
    for (int number = 1; number <= 9; ++number) {
        ChallengeScreen* screen = open(number);
        QVERIFY(screen);
        chooseSpeed(screen, number % 2 == 0);
        click(screen, u"Command2"_s);
        timers.emplace_back(timerOf(screen));
        tallies.push_back(std::make_unique<TickTally>(timerOf(screen)));
        lifetimes.push_back(std::make_unique<Lifetime>(windowOf(screen)));
    }
    const Lifetime menuLifetime(menuWindow());

    // A few ticks all round: every screen runs its own game at its own speed.
    m_clock.advance(30 * kInterval);
    for (Timer* timer : timers)
        timer->deliverDueTicks();
    for (int number = 1; number <= 9; ++number) {
        QCOMPARE(tallies[static_cast<std::size_t>(number - 1)]->ticks, 30);
        QCOMPARE(m_menu->screen(number)->elapsed(), number % 2 == 0 ? 60 : 30);
    }

    QObject ender;
    if (fromATick) {
        connect(timers[4], &Timer::tick, &ender, [this] { click(menuWindow(), u"Command10"_s); });
        m_clock.advance(kLateTicks * kInterval);
        for (Timer* timer : timers) {
            if (timer)
                timer->deliverDueTicks();
        }
    } else {
        if (burstDue)
            m_clock.advance(kLateTicks * kInterval);
        click(menuWindow(), u"Command10"_s);
    }
    QVERIFY(testing::visibleWindowNames().isEmpty());
    QVERIFY(menuWindow()->isClosed());

    // From a tick, the screens before the fifth had their burst (the fast ones
    // ran out inside it), the fifth ended it all on its first late tick, and
    // the rest never ticked again.
    const auto ticksOf = [fromATick](std::size_t i) {
        const int factor = (i + 1) % 2 == 0 ? 2 : 1;
        return !fromATick ? 30 : i < 4 ? ticksDelivered(30 + kLateTicks, factor) : i == 4 ? 31 : 30;
    };
    for (std::size_t i = 0; i < 9; ++i) {
        QCOMPARE(tallies[i]->ticks, ticksOf(i));
        QVERIFY(!timers[i]->isEnabled());
    }
    m_clock.advance(3s);
    for (Timer* timer : timers) {
        timer->deliverDueTicks();
        timer->fire();
    }
    for (std::size_t i = 0; i < 9; ++i)
        QCOMPARE(tallies[i]->ticks, ticksOf(i));

    if (letGoFirst)
        m_menu.reset();
    testing::flushDeletes();
    for (const auto& lifetime : lifetimes)
        QVERIFY2(lifetime->survivors().isEmpty(), qPrintable(lifetime->survivors()));
    // What the runner does once the event loop has ended.
    m_menu.reset();
    QVERIFY2(menuLifetime.survivors().isEmpty(), qPrintable(menuLifetime.survivors()));
    QVERIFY(QApplication::allWidgets().isEmpty());
}

void TestStress::hugeAnswers_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("fullWidthSum");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("right");

    constexpr qsizetype kLong = 100'000;
    const QString mixed = u"7x８"_s.repeated(kLong / 3);
    QTest::newRow("the sum, then 100,000 letters") << QString() << false << QString(kLong, u'x') << true;
    QTest::newRow("the sum, then 100,000 digits") << QString() << false << QString(kLong, u'3') << false;
    QTest::newRow("the full-width sum, then 100,000 full-width digits")
        << QString() << true << QString(kLong, u'５') << false;
    QTest::newRow("the full-width sum, then letters and digits of both widths")
        << QString() << true << u'a' + mixed << true;
    QTest::newRow("100,000 blanks, then the sum") << QString(kLong, u' ') << false << QString() << true;
    QTest::newRow("100,000 zeros, then the sum") << QString(kLong, u'0') << false << QString() << true;
    QTest::newRow("100,000 full-width zeros, then the sum")
        << QString(kLong, u'０') << false << QString() << true;
    QTest::newRow("100,000 letters, then the sum") << QString(kLong, u'x') << false << QString() << false;
    QTest::newRow("digits of both widths and letters, then the sum") << mixed << false << QString() << false;
}

// Answers of a hundred thousand characters, pasted into three rows: the boxes
// keep all of them and the rows are judged by the number they start with.
void TestStress::hugeAnswers() {
    QFETCH(QString, before);
    QFETCH(bool, fullWidthSum);
    QFETCH(QString, after);
    QFETCH(bool, right);

    ChallengeScreen* screen = open(8);
    click(screen, u"Command2"_s);
    m_clock.run(120, {timerOf(screen)});

    // The first, middle and last rows get the huge answer, the others the
    // plain sum.
    const std::vector<int> hugeRows{1, 5, 9};
    for (int row = 1; row <= 9; ++row) {
        QString sum = QString::number(sumOf(screen, row));
        const bool huge = std::find(hugeRows.begin(), hugeRows.end(), row) != hugeRows.end();
        if (!huge) {
            answerBox(screen, row)->setText(sum);
            continue;
        }
        if (fullWidthSum) {
            for (QChar& digit : sum)
                digit = QChar(digit.unicode() - u'0' + u'０');
        }
        const QString answer = before + sum + after;
        QLineEdit* box = answerBox(screen, row);
        QGuiApplication::clipboard()->setText(answer);
        box->setFocus();
        QTest::keySequence(box, QKeySequence::Paste);
        QCOMPARE(box->text().size(), answer.size());
    }
    QCoreApplication::processEvents(); // the boxes paint all of it
    click(screen, u"Command3"_s);
    const int correct = 6 + (right ? 3 : 0);
    QCOMPARE(scoreOf(screen), QString::number(expectedScore(120, correct, false)));
}

QTEST_MAIN(TestStress)
#include "test_stress.moc"
