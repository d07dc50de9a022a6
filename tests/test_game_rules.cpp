/*
 * Checks the rules of the game as plain functions, without a window: turning a random draw into an
 * addend, dealing nine different addends, running the clock, and working out bonus, right rows and
 * score. Most tests are tables, where a _data function adds the rows and its namesake fetches them
 * by column name. The deal takes its random numbers from a callable, so a test can pass in a
 * seeded engine or a fixed script. The tick count belongs to the caller, and advanceClock() raises
 * it through a reference, so a run of calls has to keep using the same variable.
 */
#include "game_rules.h"

#include <QList>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>

using challenge::Int16;
using challenge::RowNumbers;

namespace {

// A draw from the middle of the band that gives `addend`, far from any rounding edge.
float drawFor(int addend) {
    // For 4 this is 3.5 / 9 = 0.389; nine times that is 3.5, whose whole part 3 plus 1 gives 4
    // back.
    return (static_cast<float>(addend) - 0.5f) / 9.0f;
}

QList<float> drawsFor(std::initializer_list<int> addends) {
    QList<float> draws;
    for (int a : addends) {
        draws.append(drawFor(a));
    }
    return draws;
}

// A 24-bit fraction, so every value is exactly a float in [0, 1).
float fraction24(std::mt19937& engine) {
    // Dropping 8 of the engine's 32 bits leaves what a float holds exactly, with (2^24 - 1) / 2^24
    // as the largest result. Converting all 32 bits could round up to 1.0, which is outside the
    // range of a draw.
    return static_cast<float>(engine() >> 8) * 0x1p-24f;
}

// This is 1 - 2^-24, the greatest draw a source in [0, 1) can give in float.
float largestBelowOne() {
    return std::nextafter(1.0f, 0.0f);
}

// Thrown by the scripted source to break out of a deal that keeps asking for draws; it needs no
// content, as its type says enough.
struct ScriptExhausted {};

} // namespace

class TestGameRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addendFromDraw_data();
    void addendFromDraw();
    void addendSweepNeverSkipsOrReachesTen();

    void dealIsPermutationForManySeeds();
    void dealFollowsScript_data();
    void dealFollowsScript();

    void speedFactor_data();
    void speedFactor();
    void advanceClock_data();
    void advanceClock();
    void clockRunsOut_data();
    void clockRunsOut();

    void timeBonus_data();
    void timeBonus();
    void isRowRight_data();
    void isRowRight();
    void score_data();
    void score();
};

void TestGameRules::addendFromDraw_data() {
    QTest::addColumn<float>("draw");
    QTest::addColumn<int>("addend");

    // The rows sit on the edges between two addends, where float rounding decides the result. For
    // the largest draw, 9 x draw + 1 is about 9.9999995, which as a float becomes 9.999999 and not
    // 10, so the whole part stays 9.
    QTest::newRow("zero gives 1") << 0.0f << 1;
    QTest::newRow("last float that stays 1") << 0x1.c71c6ep-4f << 1;
    // In double this draw gives 1.99999994 and so 1; in float the sum rounds to 2.
    QTest::newRow("just under 1/9 rounds up to 2 in float") << 0x1.c71c7p-4f << 2;
    QTest::newRow("nearest float to 1/9 gives 2") << 1.0f / 9.0f << 2;
    QTest::newRow("one half gives 5") << 0.5f << 5;
    QTest::newRow("just under 8/9 rounds up to 9 in float") << 0x1.c71c7p-1f << 9;
    QTest::newRow("largest float below 1 gives 9, not 10") << largestBelowOne() << 9;
}

void TestGameRules::addendFromDraw() {
    QFETCH(float, draw);
    QFETCH(int, addend);
    // Casting to int gives QCOMPARE the same type on both sides.
    QCOMPARE(int(challenge::addendFromDraw(draw)), addend);
}

// Every float in [0.5, 1) is some k * 2^-24, so this sweep covers each of them: it proves that
// no draw below 1 reaches 10, and that the addends climb 1 to 9 in nine near-equal bands.
void TestGameRules::addendSweepNeverSkipsOrReachesTen() {
    // 16,777,216 steps. Below 0.5 floats lie closer together than one step, so there the sweep
    // takes samples.
    constexpr std::uint32_t kSteps = 1u << 24;
    int bandSize[10] = {};
    int previous = 1;
    for (std::uint32_t k = 0; k < kSteps; ++k) {
        const float r = static_cast<float>(k) * 0x1p-24f;
        const int a = challenge::addendFromDraw(r);
        // Besides finding jumps and steps back, this keeps the index into bandSize within 1 to 9:
        // previous starts at 1, so anything lower fails before the count is touched.
        if (a < previous || a > previous + 1 || a > 9) {
            QFAIL(qPrintable(
                QStringLiteral("draw %1 gives %2 after %3").arg(double(r), 0, 'g', 9).arg(a).arg(previous)));
        }
        ++bandSize[a];
        previous = a;
    }
    // As no step may skip a value, ending on 9 means the climb went through all the values
    // between.
    QCOMPARE(previous, 9);
    // Rounding moves a band edge by a few steps at most.
    const double ideal = double(kSteps) / 9.0;
    // The ideal band is 16777216 / 9, about 1864135.1 draws, so a tolerance of 4 allows for moved
    // edges and nothing more.
    for (int a = 1; a <= 9; ++a) {
        QVERIFY2(std::abs(bandSize[a] - ideal) < 4.0, qPrintable(QStringLiteral("addend %1").arg(a)));
    }
}

void TestGameRules::dealIsPermutationForManySeeds() {
    // seenAt[row][value]: over many seeds every row must take every value, or the deal is not random.
    bool seenAt[10][10] = {};
    for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
        // The seeds are fixed, so a failing seed named in the message can be run again with the
        // same deal.
        std::mt19937 engine(seed);
        const RowNumbers rows = challenge::dealRowNumbers([&] { return fraction24(engine); });
        // Rows count from 1; element 0 is unused and must stay 0.
        QCOMPARE(int(rows[0]), 0);
        bool present[10] = {};
        for (int i = 1; i <= challenge::kRows; ++i) {
            const int v = rows[i];
            // The range test stands before present[v] so that a bad value cannot index outside the
            // array. Nine values from 1 to 9 without a repeat are a permutation.
            QVERIFY2(v >= 1 && v <= 9 && !present[v],
                     qPrintable(QStringLiteral("seed %1 row %2 holds %3").arg(seed).arg(i).arg(v)));
            present[v] = true;
            seenAt[i][v] = true;
        }
    }
    // A fair deal misses a given value in a given row with a chance of 8/9, so missing it in all
    // 2000 deals is practically impossible.
    for (int i = 1; i <= challenge::kRows; ++i) {
        for (int v = 1; v <= 9; ++v) {
            QVERIFY2(seenAt[i][v], qPrintable(QStringLiteral("row %1 never got %2").arg(i).arg(v)));
        }
    }
}

void TestGameRules::dealFollowsScript_data() {
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<QList<int>>("rows");
    // How many draws the deal must use up: nine plus one for each draw that is rejected. It
    // catches a deal that gets the right rows but draws too often.
    QTest::addColumn<int>("consumed");

    QTest::newRow("distinct draws fill the rows in order")
        << drawsFor({4, 7, 1, 9, 2, 8, 3, 6, 5}) << QList<int>{4, 7, 1, 9, 2, 8, 3, 6, 5} << 9;
    // Three extra 5s and one extra 2 are thrown away: 9 + 4 = 13 draws.
    QTest::newRow("repeats of the row before are redrawn, without limit")
        << drawsFor({5, 5, 5, 5, 2, 2, 1, 3, 4, 6, 7, 8, 9}) << QList<int>{5, 2, 1, 3, 4, 6, 7, 8, 9} << 13;
    QTest::newRow("a repeat of row 1 is caught on the last row")
        << drawsFor({9, 1, 2, 3, 4, 5, 6, 7, 9, 8}) << QList<int>{9, 1, 2, 3, 4, 5, 6, 7, 8} << 10;
    // Row 9 turns down 8, 7, 6 and so on to 1 before the 9 comes: 8 draws kept, 8 rejected, 1
    // kept, 17 in all.
    QTest::newRow("the last row waits through every taken value")
        << drawsFor({1, 2, 3, 4, 5, 6, 7, 8, 8, 7, 6, 5, 4, 3, 2, 1, 9})
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << 17;

    // 0x1.c71c7p-4 is a 2 in float but a 1 in double: it must be rejected while row 1 holds 2.
    QList<float> edges{drawFor(2), 0x1.c71c7p-4f, largestBelowOne(), drawFor(9), 0.0f};
    // With the five edge draws giving 2, (2), 9, (9), 1, these six fill rows 4 to 9. Two
    // rejections make 11 draws.
    edges += drawsFor({3, 4, 5, 6, 7, 8});
    QTest::newRow("boundary draws and float rounding decide the candidates")
        << edges << QList<int>{2, 9, 1, 3, 4, 5, 6, 7, 8} << 11;
}

void TestGameRules::dealFollowsScript() {
    QFETCH(QList<float>, draws);
    QFETCH(QList<int>, rows);
    QFETCH(int, consumed);

    qsizetype used = 0;
    RowNumbers dealt{};
    try {
        dealt = challenge::dealRowNumbers([&] {
            // The size is checked before reading, so a deal that wants too many draws ends as a
            // test failure and not as a read past the list.
            if (used == draws.size()) {
                throw ScriptExhausted{};
            }
            return draws[used++];
        });
    } catch (const ScriptExhausted&) {
        QFAIL("the deal drew past the end of the script");
    }
    QCOMPARE(int(used), consumed);
    QCOMPARE(int(dealt[0]), 0);
    // Element 0 is left out, so the list lines up with rows 1 to 9.
    QCOMPARE(QList<int>(dealt.begin() + 1, dealt.end()), rows);
}

void TestGameRules::speedFactor_data() {
    QTest::addColumn<bool>("normal");
    QTest::addColumn<bool>("fast");
    QTest::addColumn<int>("factor");

    // The factor multiplies the tick count in advanceClock(). With neither speed chosen it is 0, a
    // case the clock table below takes up again.
    QTest::newRow("normal") << true << false << 1;
    QTest::newRow("fast") << false << true << 2;
    QTest::newRow("fast is read last and wins") << true << true << 2;
    QTest::newRow("neither stops the clock") << false << false << 0;
}

void TestGameRules::speedFactor() {
    QFETCH(bool, normal);
    QFETCH(bool, fast);
    QFETCH(int, factor);
    QCOMPARE(int(challenge::speedFactor(normal, fast)), factor);
}

void TestGameRules::advanceClock_data() {
    QTest::addColumn<int>("ticksBefore");
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<int>("barRight");

    // Elapsed is (ticksBefore + 1) x factor and the bar ends at 500 + 10 x elapsed: 99 ticks
    // before at factor 2 give 100 x 2 = 200 and 2500.
    QTest::newRow("first tick at normal") << 0 << 1 << 1 << false << 510;
    QTest::newRow("first tick at fast") << 0 << 2 << 2 << false << 520;
    QTest::newRow("normal, tick 499 runs on") << 498 << 1 << 499 << false << 5490;
    QTest::newRow("normal, tick 500 stops at the track end") << 499 << 1 << 500 << true << 5500;
    QTest::newRow("fast, tick 249 runs on") << 248 << 2 << 498 << false << 5480;
    QTest::newRow("fast, tick 250 stops at the track end") << 249 << 2 << 500 << true << 5500;
    QTest::newRow("switch to fast rescales at once") << 99 << 2 << 200 << false << 2500;
    // 500 x 2 = 1000 passes over 500 without meeting it, so stopping has to mean "500 or more".
    // The bar's 10500 is not cut off at the track's end.
    QTest::newRow("late switch to fast overshoots the track") << 499 << 2 << 1000 << true << 10500;
    QTest::newRow("switch back to normal halves the clock") << 199 << 1 << 200 << false << 2500;
    // The tick is still counted, but 42 x 0 = 0 leaves the bar at its left edge.
    QTest::newRow("no speed leaves the bar empty") << 41 << 0 << 0 << false << 500;
}

void TestGameRules::advanceClock() {
    QFETCH(int, ticksBefore);
    QFETCH(int, factor);
    QFETCH(int, elapsed);
    QFETCH(bool, stop);
    QFETCH(int, barRight);

    // A named variable is needed here because advanceClock() writes the raised count back into it.
    auto ticks = static_cast<Int16>(ticksBefore);
    const challenge::TickResult result = challenge::advanceClock(ticks, static_cast<Int16>(factor));
    QCOMPARE(int(ticks), ticksBefore + 1);
    QCOMPARE(int(result.elapsed), elapsed);
    QCOMPARE(result.stopTimer, stop);
    QCOMPARE(int(result.barRight), barRight);
}

void TestGameRules::clockRunsOut_data() {
    QTest::addColumn<bool>("normal");
    QTest::addColumn<bool>("fast");
    QTest::addColumn<int>("lastTick");

    QTest::newRow("normal runs out after 500 ticks") << true << false << 500;
    QTest::newRow("fast runs out after 250 ticks") << false << true << 250;
}

void TestGameRules::clockRunsOut() {
    QFETCH(bool, normal);
    QFETCH(bool, fast);
    QFETCH(int, lastTick);

    const Int16 factor = challenge::speedFactor(normal, fast);
    // Carried from call to call, unlike in the table test above, so this checks that the count
    // builds up over a whole game.
    Int16 ticks = 0;
    for (int n = 1; n <= lastTick; ++n) {
        const challenge::TickResult result = challenge::advanceClock(ticks, factor);
        QCOMPARE(int(result.elapsed), n * factor);
        QCOMPARE(int(result.barRight), challenge::kTrackLeft + challenge::kBarTwipsPerUnit * n * factor);
        // Must be false on each earlier tick and true on the last, so stopping too soon fails as
        // well as stopping too late.
        QCOMPARE(result.stopTimer, n == lastTick);
    }
    QCOMPARE(int(ticks), lastTick);
}

void TestGameRules::timeBonus_data() {
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<int>("bonus");

    // Values below zero count as the first band, so even the smallest Int16 earns 10 and no more.
    QTest::newRow("int16 minimum") << int(std::numeric_limits<Int16>::min()) << 10;
    QTest::newRow("-1") << -1 << 10;
    QTest::newRow("0") << 0 << 10;
    // Each bonus spans 50 units, so both sides of every edge are listed: 149 / 50 is 2 and 10 - 2
    // = 8, while 150 / 50 is 3 and gives 7.
    QTest::newRow("49 last of 10") << 49 << 10;
    QTest::newRow("50 first of 9") << 50 << 9;
    QTest::newRow("99 last of 9") << 99 << 9;
    QTest::newRow("100 first of 8") << 100 << 8;
    QTest::newRow("149 last of 8") << 149 << 8;
    QTest::newRow("150 first of 7") << 150 << 7;
    QTest::newRow("199 last of 7") << 199 << 7;
    QTest::newRow("200 first of 6") << 200 << 6;
    QTest::newRow("249 last of 6") << 249 << 6;
    QTest::newRow("250 first of 5") << 250 << 5;
    QTest::newRow("299 last of 5") << 299 << 5;
    QTest::newRow("300 first of 4") << 300 << 4;
    QTest::newRow("349 last of 4") << 349 << 4;
    QTest::newRow("350 first of 3") << 350 << 3;
    QTest::newRow("399 last of 3") << 399 << 3;
    QTest::newRow("400 first of 2") << 400 << 2;
    QTest::newRow("449 last of 2") << 449 << 2;
    QTest::newRow("450 first of 1") << 450 << 1;
    QTest::newRow("498 last of 1") << 498 << 1;
    // The exception to the bands: 10 - 499 / 50 would still be 1, but the last band ends one unit
    // early, at 498.
    QTest::newRow("499 already 0") << 499 << 0;
    QTest::newRow("500 time is up") << 500 << 0;
    QTest::newRow("1000 overshoot") << 1000 << 0;
    QTest::newRow("int16 maximum") << int(std::numeric_limits<Int16>::max()) << 0;
}

void TestGameRules::timeBonus() {
    QFETCH(int, elapsed);
    QFETCH(int, bonus);
    // The narrowing cast loses nothing, as the table stays within the Int16 limits it lists.
    QCOMPARE(challenge::timeBonus(static_cast<Int16>(elapsed)), bonus);
}

void TestGameRules::isRowRight_data() {
    QTest::addColumn<double>("answer");
    QTest::addColumn<double>("addend");
    QTest::addColumn<int>("challengeNumber");
    QTest::addColumn<bool>("right");

    // A row is right when the answer equals addend + challenge number exactly, with no tolerance
    // and no rounding to whole numbers: 12.5 fails against 7 + 5 but passes against 7.5 + 5.
    QTest::newRow("12 is 7 plus 5") << 12.0 << 7.0 << 5 << true;
    QTest::newRow("12.5 is not 7 plus 5") << 12.5 << 7.0 << 5 << false;
    QTest::newRow("one too few") << 11.0 << 7.0 << 5 << false;
    QTest::newRow("the challenge number alone is wrong") << 5.0 << 7.0 << 5 << false;
    QTest::newRow("a hair off is wrong") << 12.000000000001 << 7.0 << 5 << false;
    QTest::newRow("fractions that add up") << 12.5 << 7.5 << 5 << true;
    QTest::newRow("negative addend") << 2.0 << -3.0 << 5 << true;
    QTest::newRow("negative answer that fits") << -2.0 << -7.0 << 5 << true;
    QTest::newRow("negative answer to a positive sum") << -12.0 << 7.0 << 5 << false;
    // Blank boxes read as 0 and 0, and 0 is not 0 + 3, so an unplayed row does not count as right.
    QTest::newRow("empty row before any start") << 0.0 << 0.0 << 3 << false;
}

void TestGameRules::isRowRight() {
    QFETCH(double, answer);
    QFETCH(double, addend);
    QFETCH(int, challengeNumber);
    QFETCH(bool, right);
    QCOMPARE(challenge::isRowRight(answer, addend, challengeNumber), right);
}

void TestGameRules::score_data() {
    QTest::addColumn<int>("bonus");
    QTest::addColumn<int>("correct");
    QTest::addColumn<bool>("fast");
    QTest::addColumn<int>("expected");

    // Expected is bonus x correct, doubled at fast: 7 x 4 = 28 at normal, 1 x 3 x 2 = 6 at fast. A
    // zero in either factor wins over the doubling.
    QTest::newRow("all right at normal, top bonus") << 10 << 9 << false << 90;
    QTest::newRow("all right at fast, top bonus") << 10 << 9 << true << 180;
    QTest::newRow("none right at normal") << 10 << 0 << false << 0;
    QTest::newRow("none right at fast") << 10 << 0 << true << 0;
    QTest::newRow("time up at fast") << 0 << 9 << true << 0;
    QTest::newRow("some right at normal") << 7 << 4 << false << 28;
    QTest::newRow("some right at fast") << 1 << 3 << true << 6;
}

void TestGameRules::score() {
    QFETCH(int, bonus);
    QFETCH(int, correct);
    QFETCH(bool, fast);
    QFETCH(int, expected);
    QCOMPARE(int(challenge::score(bonus, correct, fast)), expected);
}

// Runs the tests without creating an application object, which these functions do not need.
QTEST_APPLESS_MAIN(TestGameRules)
#include "test_game_rules.moc"
