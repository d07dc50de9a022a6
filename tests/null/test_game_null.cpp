// A game's rules played on the null backend: the clock, the score and the
// marks, read from the screen's controls and its drawing in memory. No
// display, no event loop; time moves only when a row moves it.

#include "challenge_screen.h"
#include "random_source.h"
#include "text_number.h"
#include "toolkit/null/form.h"

#include <QTest>

#include <chrono>
#include <memory>
#include <set>

using namespace std::chrono_literals;
using toolkit::Text;

namespace {
constexpr toolkit::Colour kRed = toolkit::rgb(255, 0, 0);
constexpr auto kTick = 60ms; // the toolkit's timer resolution, which Timer1's 10 ms rounds up to

int rowTop(int row) {
    return 1200 + 500 * (row - 1);
}

Text numbered(const char16_t* stem, int n) {
    return Text(stem) + toolkit::decimal(n);
}

// One challenge screen, as a child plays it.
class Game {
public:
    explicit Game(int number, std::uint32_t seed = 1)
        : challenge(std::make_unique<challenge::ChallengeScreen>(number))
        , form(*toolkit::null::form(challenge->window())) {
        challenge->setRandomSource(std::make_unique<toolkit::SeededRandomSource>(seed));
        challenge->window().showOrRaise();
    }

    int addend(int row) const {
        return static_cast<int>(toolkit::textToNumber(form.shownText(numbered(u"Label", 9 + row))));
    }
    Text score() const { return form.shownText(u"Text10"); }
    bool running() { return challenge->window().timer(u"Timer1").isEnabled(); }

    void start() { form.click(u"Command2"); }
    void stop() { form.click(u"Command3"); }
    void chooseFast() { form.click(u"Option2"); }
    void chooseNormal() { form.click(u"Option1"); }

    // Types over what the box holds, as a child who selects it all first.
    void type(int row, const Text& text) {
        challenge->window().textBox(numbered(u"Text", row)).setText({});
        form.type(numbered(u"Text", row), text);
    }
    void answerAll(const std::set<int>& wrongRows = {}) {
        for (int row = 1; row <= 9; ++row) {
            const int sum = addend(row) + challenge->challengeNumber();
            type(row, toolkit::decimal(wrongRows.contains(row) ? sum + 1 : sum));
        }
    }

    // Any red within a pixel of (x, y) twips: a one-pixel line may fall
    // either side of a rounded point.
    bool redNear(int x, int y) const {
        for (int dx = -15; dx <= 15; dx += 15)
            for (int dy = -15; dy <= 15; dy += 15)
                if (form.surface().at(x + dx, y + dy) == kRed)
                    return true;
        return false;
    }
    bool hasCircle(int row) const {
        const int cy = rowTop(row) + 130;
        return redNear(3020, cy) && redNear(3380, cy) && redNear(3200, cy - 180) &&
               form.surface().at(3200, cy) != kRed;
    }
    bool hasCross(int row) const {
        const int top = rowTop(row);
        return redNear(3000, top) && redNear(3300, top) && redNear(3150, top + 125) &&
               redNear(3000, top + 250);
    }

    std::unique_ptr<challenge::ChallengeScreen> challenge;
    toolkit::null::Form& form;
};

// The clock of every screen moves on by `ticks` intervals, in steps the burst cap lets through.
void tick(int ticks) {
    for (; ticks > 0; ticks -= 100)
        toolkit::null::advanceClock(std::min(ticks, 100) * kTick);
}

// What happens to a running game, in clock time: the clock runs with a wake-up
// on every tick, or stalls and wakes once at the end; or the child picks a speed.
struct Step {
    enum { Run, Stall, Fast, Normal } what;
    std::chrono::milliseconds by{};
    int elapsed = 0; // Elapsed after the step
    bool running = true;
};

void play(Game& game, const Step& step) {
    switch (step.what) {
    case Step::Run:
        for (auto left = step.by; left > 0ms; left -= kTick)
            toolkit::null::advanceClock(std::min<std::chrono::nanoseconds>(left, kTick));
        break;
    case Step::Stall:
        toolkit::null::advanceClock(step.by);
        break;
    case Step::Fast:
        game.chooseFast();
        break;
    case Step::Normal:
        game.chooseNormal();
        break;
    }
}
} // namespace

Q_DECLARE_METATYPE(std::vector<Step>)

class TestGameNull : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { toolkit::null::runPosted(); }

    void startDealsAPermutation();
    void answersAreReadLeniently_data();
    void answersAreReadLeniently();
    void stopOnAFreshScreen();
    void stopTwice();
    void stopBeforeTheFirstTickKeepsTheLastClock();
    void aGameOnTheClock_data();
    void aGameOnTheClock();
    void scoreAtAClockTime_data();
    void scoreAtAClockTime();
    void screensRunIndependently();
};

void TestGameNull::startDealsAPermutation() {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        Game game(3, seed);
        game.start();
        std::set<int> seen;
        for (int row = 1; row <= 9; ++row) {
            const Text text = game.form.shownText(numbered(u"Label", 9 + row));
            QVERIFY(text.size() == 1 && text[0] >= u'1' && text[0] <= u'9');
            seen.insert(game.addend(row));
        }
        QCOMPARE(seen.size(), 9u);
    }
}

void TestGameNull::answersAreReadLeniently_data() {
    QTest::addColumn<Text>("before"); // the answer is the right sum between these
    QTest::addColumn<Text>("after");
    QTest::addColumn<bool>("sumInside");
    QTest::addColumn<bool>("right");

    QTest::newRow("plain") << Text() << Text() << true << true;
    QTest::newRow("trailing letters") << Text() << Text(u"abc") << true << true;
    QTest::newRow("leading blanks") << Text(u"  ") << Text() << true << true;
    QTest::newRow("a whole fraction") << Text() << Text(u".0") << true << true;
    QTest::newRow("empty") << Text() << Text() << false << false;
    QTest::newRow("letters") << Text(u"abc") << Text() << false << false;
    QTest::newRow("a blank ends the number") << Text() << Text(u" 1") << true << true;
    QTest::newRow("digits run on") << Text() << Text(u"1") << true << false;
}

void TestGameNull::answersAreReadLeniently() {
    QFETCH(Text, before);
    QFETCH(Text, after);
    QFETCH(bool, sumInside);
    QFETCH(bool, right);

    Game game(8);
    game.start();
    const Text sum = sumInside ? toolkit::decimal(game.addend(4) + 8) : Text();
    game.type(4, before + sum + after);
    game.stop();
    QCOMPARE(game.hasCircle(4), right);
    QCOMPARE(game.hasCross(4), !right);
}

void TestGameNull::stopOnAFreshScreen() {
    Game game(9);
    game.stop();
    QVERIFY(game.score() == u"0");
    for (int row = 1; row <= 9; ++row)
        QVERIFY(game.hasCross(row) && !game.hasCircle(row));
}

void TestGameNull::stopTwice() {
    Game game(2);
    game.start();
    game.answerAll({5});
    tick(60); // bonus 9
    game.stop();
    QVERIFY(game.score() == u"72");

    // Mend row 5 and choose fast: the second stop marks over the first and doubles.
    game.type(5, toolkit::decimal(game.addend(5) + 2));
    game.chooseFast();
    game.stop();
    QVERIFY(game.score() == u"162");
    QVERIFY(game.hasCross(5) && game.hasCircle(5));
}

void TestGameNull::stopBeforeTheFirstTickKeepsTheLastClock() {
    Game game(1);
    game.start();
    tick(320); // bonus 4
    game.stop();
    game.start();
    game.answerAll();
    game.stop();
    QVERIFY(game.score() == u"36");
}

// How long a game lasts in clock time: 500 ticks of 60 ms at ふつう, 250 at
// はやい; a stalled clock owes its ticks; a new speed rescales the clock.
void TestGameNull::aGameOnTheClock_data() {
    QTest::addColumn<bool>("fast");
    QTest::addColumn<std::vector<Step>>("steps");

    QTest::newRow("ふつう runs out at 30 s") << false
                                             << std::vector<Step>{{Step::Run, 3000ms, 50},
                                                                  {Step::Run, 26940ms, 499},
                                                                  {Step::Run, 60ms, 500, false},
                                                                  {Step::Run, 3000ms, 500, false}};
    QTest::newRow("はやい runs out at 15 s")
        << true << std::vector<Step>{{Step::Run, 14940ms, 498}, {Step::Run, 60ms, 500, false}};
    QTest::newRow("a 3 s stall owes 50 ticks, and the game still ends at 30 s")
        << false
        << std::vector<Step>{{Step::Run, 9000ms, 150},
                             {Step::Stall, 3000ms, 200},
                             {Step::Run, 17940ms, 499},
                             {Step::Run, 60ms, 500, false}};
    QTest::newRow("a stall past the end stops the clock at the end")
        << true << std::vector<Step>{{Step::Stall, 20000ms, 500, false}, {Step::Run, 600ms, 500, false}};
    QTest::newRow("はやい at 6 s doubles the clock at the next tick, and it ends at 15 s")
        << false
        << std::vector<Step>{{Step::Run, 6000ms, 100},
                             {Step::Fast, {}, 100},
                             {Step::Run, 60ms, 202},
                             {Step::Run, 8880ms, 498},
                             {Step::Run, 60ms, 500, false}};
    QTest::newRow("ふつう at 6 s halves the clock at the next tick, and it ends at 30 s")
        << true
        << std::vector<Step>{{Step::Run, 6000ms, 200},
                             {Step::Normal, {}, 200},
                             {Step::Run, 60ms, 101},
                             {Step::Run, 23880ms, 499},
                             {Step::Run, 60ms, 500, false}};
    QTest::newRow("はやい at 20 s is past the end: it ends on the next tick")
        << false
        << std::vector<Step>{{Step::Run, 19980ms, 333}, {Step::Fast, {}, 333}, {Step::Run, 60ms, 668, false}};
}

void TestGameNull::aGameOnTheClock() {
    QFETCH(bool, fast);
    QFETCH(std::vector<Step>, steps);

    Game game(5);
    if (fast)
        game.chooseFast();
    game.start();
    std::chrono::milliseconds clock{};
    for (const Step& step : steps) {
        play(game, step);
        clock += step.by;
        const QByteArray at = QByteArray::number(static_cast<int>(clock.count())) + " ms";
        QVERIFY2(game.challenge->elapsed() == step.elapsed,
                 at + ": Elapsed " + QByteArray::number(game.challenge->elapsed()));
        QVERIFY2(game.running() == step.running, at);
    }
}

// The score of nine right answers stopped at a clock time.
void TestGameNull::scoreAtAClockTime_data() {
    QTest::addColumn<bool>("fast");
    QTest::addColumn<int>("stopAtMs");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<Text>("score");

    QTest::newRow("ふつう at 12.0 s: bonus 6") << false << 12000 << 200 << Text(u"54");
    QTest::newRow("はやい at 6.0 s: bonus 6, doubled") << true << 6000 << 200 << Text(u"108");
    QTest::newRow("ふつう at 2.94 s: bonus 10") << false << 2940 << 49 << Text(u"90");
    QTest::newRow("ふつう at 29.94 s: Elapsed 499 scores 0") << false << 29940 << 499 << Text(u"0");
    QTest::newRow("ふつう at 29.88 s: Elapsed 498, bonus 1") << false << 29880 << 498 << Text(u"9");
}

void TestGameNull::scoreAtAClockTime() {
    QFETCH(bool, fast);
    QFETCH(int, stopAtMs);
    QFETCH(int, elapsed);
    QFETCH(Text, score);

    Game game(3);
    if (fast)
        game.chooseFast();
    game.start();
    game.answerAll();
    play(game, {Step::Run, std::chrono::milliseconds(stopAtMs)});
    game.stop();
    QCOMPARE(game.challenge->elapsed(), elapsed);
    QCOMPARE(QString::fromStdU16String(game.score()), QString::fromStdU16String(score));
}

// One clock for all, each screen its own timer and game.
void TestGameNull::screensRunIndependently() {
    Game one(1);
    Game nine(9);
    one.start();
    nine.chooseFast();
    nine.start();
    tick(10);
    QCOMPARE(one.challenge->elapsed(), 10);
    QCOMPARE(nine.challenge->elapsed(), 20);
    one.stop();
    tick(10);
    QCOMPARE(one.challenge->elapsed(), 10);
    QCOMPARE(nine.challenge->elapsed(), 40);
    QVERIFY(!one.running());
    QVERIFY(nine.running());
    QVERIFY(nine.score().empty());
}

QTEST_APPLESS_MAIN(TestGameNull)
#include "test_game_null.moc"
