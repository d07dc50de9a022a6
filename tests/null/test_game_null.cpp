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
constexpr auto kTick = 10ms;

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
        , form(toolkit::null::form(challenge->window())) {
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
} // namespace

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
