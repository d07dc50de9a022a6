/*
 * Plays whole games through the Game driver and checks both the numbers the challenge keeps and
 * the pixels its window shows. A test starts a game, types answers, moves time on by counted ticks
 * or by milliseconds, and mostly ends by reading the challenge, the timer, the controls or a
 * Snapshot. Snapshot positions are in twips, and a new one is taken after each stage that is to be
 * looked at. Answers meant to be scored in a started game must be typed after start(), which
 * empties the boxes.
 */
#include "game_driver.h"
#include "support.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/text_qt.h"

#include <QPaintEvent>
#include <QPointer>

using namespace Qt::StringLiterals;
using testing::Game;
using testing::hasCircle;
using testing::hasCross;
using testing::rowTop;
using testing::Snapshot;

namespace {
// Colours of the bare window, of the empty track and answer boxes, and of the bar. QColor is a
// plain value that needs no application object, so these can be built before main() runs.
const QColor kScreen = toolkit::qt::toQColor(toolkit::designColour(0x00C0FFFF));
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);

} // namespace

class TestGame : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { toolkit::qt::setUpApplication(); }
    void cleanup();

    void startFollowsTheDrawsItIsGiven();
    void startClearsAndDraws();
    void startDuringAGameStartsOver();
    void clock_data();
    void clock();
    void barFollowsTheClock();
    void lateSwitchPaintsPastTheTrack();
    void aTickRepaintsOnlyTheTrack();
    void scoring_data();
    void scoring();
    void nextStartWipesTheMarksOnly();
};

void TestGame::cleanup() {
    testing::closeAllWindows();
}

void TestGame::startFollowsTheDrawsItIsGiven() {
    using testing::drawFor;
    Game game(2);
    // Repeats are drawn again for the same row until a new addend comes.
    auto script = std::make_unique<testing::ScriptedRandomSource>(
        std::deque<float>{drawFor(4), drawFor(4), drawFor(7), drawFor(1), drawFor(7), drawFor(4), drawFor(9),
                          drawFor(2), drawFor(3), drawFor(2), drawFor(8), drawFor(6), drawFor(5)});
    // Ownership moves to the challenge on the next line, so this raw pointer is kept to read the
    // reseed count afterwards. The source has to be in place before start(), which does the
    // drawing.
    testing::ScriptedRandomSource* source = script.get();
    game.challenge->setRandomSource(std::move(script));
    game.start();
    QStringList labels;
    for (int row = 1; row <= 9; ++row)
        labels << game.addendLabel(row)->text();
    // Traced through the script: 4, (4), 7, 1, (7), (4), 9, 2, 3, (2), 8, 6, 5. The four draws in
    // brackets are already taken and skipped, so 13 draws fill 9 rows.
    QCOMPARE(labels, (QStringList{u"4"_s, u"7"_s, u"1"_s, u"9"_s, u"2"_s, u"3"_s, u"8"_s, u"6"_s, u"5"_s}));
    // The source is reseeded once for the whole deal, not once per draw.
    QCOMPARE(source->reseeds, 1);
}

void TestGame::startClearsAndDraws() {
    Game game(5);
    QApplication::setActiveWindow(game.screen);
    // The focus check further down needs an active window, as focusWidget() reports nothing for an
    // inactive one.
    QVERIFY(QTest::qWaitForWindowActive(game.screen));
    game.typeAnswer(1, u"6"_s);
    game.typeAnswer(9, u"14"_s);
    game.stop(); // leaves a score and marks behind
    QVERIFY(!game.score().isEmpty());

    game.start();
    for (int row = 1; row <= 9; ++row)
        QVERIFY(game.answerBox(row)->text().isEmpty());
    QVERIFY(game.score().isEmpty());
    QCOMPARE(QApplication::focusWidget(), game.answerBox(1));
    QVERIFY(game.timer()->isEnabled());
    QCOMPARE(game.challenge->tickCount(), 0);

    const Snapshot shot(game.screen);
    // The track is white end to end, and the scale is printed under it.
    for (int x : {510, 3000, 5490})
        QCOMPARE(shot.at(x, 400), kWhite);
    // The track ends at 5500 twips, so 5520 must already be bare window.
    QCOMPARE(shot.at(5520, 400), kScreen);
    // Counts the pixels that differ from the background around the "10", stepping 15 twips, which
    // is one pixel at 96 DPI. The low threshold leaves room for fonts that draw the digits
    // differently.
    int inked = 0;
    for (int x = 350; x < 650; x += 15)
        for (int y = 750; y < 1050; y += 15)
            inked += shot.at(x, y) != kScreen;
    QVERIFY2(inked > 5, "the scale's \"10\" is missing");
    // Each scale text is printed from its point: nothing left of the "0".
    QCOMPARE(shot.at(5380, 850), kScreen);
}

void TestGame::startDuringAGameStartsOver() {
    Game game(1);
    game.start();
    // 200 ticks at normal speed bring the bar to 500 + 10 x 200 = 2500, so 2000 lies well inside
    // it.
    game.tick(200);
    QCOMPARE(Snapshot(game.screen).at(2000, 400), kBlue);

    game.start();
    QVERIFY(game.timer()->isEnabled());
    // start() resets the tick count but not the elapsed value, which is worked out from the count
    // at each tick: 200 stays until the next tick makes it 1 x 1 = 1.
    QCOMPARE(game.challenge->tickCount(), 0);
    QCOMPARE(game.challenge->elapsed(), 200); // the next tick sets it anew
    QCOMPARE(Snapshot(game.screen).at(1000, 400), kWhite);
    game.tick();
    QCOMPARE(game.challenge->elapsed(), 1);
}

// How long a game lasts on the clock: Timer1 ticks every 60 ms, 500 ticks at
// normal and 250 at fast. A stall of 3 s in the middle owes its 50 ticks at once.
void TestGame::clock_data() {
    QTest::addColumn<bool>("fast");
    QTest::addColumn<int>("ms");
    QTest::addColumn<bool>("stall"); // the clock stalls for 3 s at 9 s
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<bool>("running");

    // Elapsed is ms / 60 times the speed factor, until 500 stops the clock: 14940 / 60 = 249
    // ticks, doubled at fast to 498.
    QTest::newRow("normal, one tick at 60 ms") << false << 60 << false << 1 << true;
    QTest::newRow("normal, 29.94 s") << false << 29940 << false << 499 << true;
    QTest::newRow("normal runs out at 30 s") << false << 30000 << false << 500 << false;
    QTest::newRow("normal, the clock after the end") << false << 36000 << false << 500 << false;
    QTest::newRow("normal, 12 s with a stall") << false << 12000 << true << 200 << true;
    QTest::newRow("normal with a stall still runs out at 30 s") << false << 30000 << true << 500 << false;
    QTest::newRow("fast, one tick at 60 ms") << true << 60 << false << 2 << true;
    QTest::newRow("fast, 14.94 s") << true << 14940 << false << 498 << true;
    QTest::newRow("fast runs out at 15 s") << true << 15000 << false << 500 << false;
    QTest::newRow("fast with a stall still runs out at 15 s") << true << 15000 << true << 500 << false;
}

void TestGame::clock() {
    QFETCH(bool, fast);
    QFETCH(int, ms);
    QFETCH(bool, stall);
    QFETCH(int, elapsed);
    QFETCH(bool, running);

    Game game(4);
    if (fast)
        game.chooseFast();
    game.start();
    using std::chrono::milliseconds;
    // The stall splits the time into 9 s running, 3 s stalled and the rest, so a stall row needs
    // an ms of at least 12000; at exactly 12000 the last run is 0 ms long.
    if (stall) {
        game.run(milliseconds(9000));
        game.stall(milliseconds(3000));
        game.run(milliseconds(ms - 12000));
    } else {
        game.run(milliseconds(ms));
    }
    QCOMPARE(game.challenge->elapsed(), elapsed);
    QCOMPARE(game.timer()->isEnabled(), running);

    // The bar ends at 500 + 10 x Elapsed, and the track stays white beyond it.
    const Snapshot shot(game.screen);
    const int right = 500 + 10 * elapsed;
    QCOMPARE(shot.at(510, 400), kBlue);
    // One pixel left of the bar's end and just under its top edge at 250. For elapsed 1 this is
    // 495, which falls in pixel column 33 just as the track's start at 500 does.
    QCOMPARE(shot.at(right - 15, 260), kBlue);
    // Near the end there is no white left to probe: the sample 30 twips beyond the bar must still
    // lie before 5500.
    if (right < 5470)
        QCOMPARE(shot.at(right + 30, 590), kWhite);
}

void TestGame::barFollowsTheClock() {
    Game game(6);
    game.start();
    game.tick(100);
    game.chooseFast();
    game.tick();
    // The count goes from 100 to 101 and the whole of it is doubled, giving 202; adding 2 to the
    // former 100 would give 102.
    QCOMPARE(game.challenge->elapsed(), 202); // rescaled at once, not added up
    game.tick(48);
    QCOMPARE(game.challenge->elapsed(), 298);

    // Back to normal halves the clock; the longer bar already painted stays.
    game.chooseNormal();
    game.tick();
    QCOMPARE(game.challenge->elapsed(), 150);
    const Snapshot shot(game.screen);
    // Elapsed 298 had painted up to 500 + 2980 = 3480. At 150 the bar would end at 2000, yet 3450
    // is still blue, because a tick does not wipe what was painted earlier.
    QCOMPARE(shot.at(3450, 400), kBlue);
    QCOMPARE(shot.at(3530, 400), kWhite);
}

void TestGame::lateSwitchPaintsPastTheTrack() {
    Game game(7);
    game.start();
    game.tick(499);
    game.chooseFast();
    game.tick();
    // Tick 500 counts double, so elapsed jumps from 499 to 1000 and the bar's end to 10500, far
    // beyond the window's width of 5775.
    QCOMPARE(game.challenge->elapsed(), 1000);
    QVERIFY(!game.timer()->isEnabled());
    // Past the track's end, up to the window's edge.
    const Snapshot shot(game.screen);
    QCOMPARE(shot.at(5600, 400), kBlue);
    // 5760 twips is pixel column 384, the last of the window's 385.
    QCOMPARE(shot.at(5760, 400), kBlue);
    QCOMPARE(shot.at(5600, 650), kScreen);
}

namespace {
// Collects what a window repaints of itself.
class PaintWatch : public QObject {
public:
    // Only events sent to the window itself arrive here, so repaints of child controls do not
    // count.
    explicit PaintWatch(QWidget* window) { window->installEventFilter(this); }
    QRegion painted;

protected:
    // Regions are added up, since one change may arrive as several paint events. Returning false
    // lets the window go on and paint.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};
} // namespace

void TestGame::aTickRepaintsOnlyTheTrack() {
    Game game(3);
    game.start();
    game.tick(40);
    PaintWatch watch(game.screen);
    QTRY_VERIFY(!watch.painted.isEmpty()); // the start and the first ticks reach the screen
    // Emptied after the pending paints have come through, so that what follows belongs to the
    // single tick below.
    watch.painted = QRegion();

    // The bar's right edge goes from 900 to 910 twips, into one more column
    // of pixels: that column is all the tick repaints.
    game.tick();
    QTRY_VERIFY(!watch.painted.isEmpty());
    using toolkit::qt::twipsToPixels;
    // This QRect constructor includes both corners. 900 twips is column 60 and 910 rounds to 61,
    // so the rectangle runs from 61 to 61, one column wide.
    const QRect gained(QPoint(twipsToPixels(900) + 1, twipsToPixels(250)),
                       QPoint(twipsToPixels(910), twipsToPixels(600)));
    const QRect painted = watch.painted.boundingRect();
    // The regions themselves are compared; the bounding rectangle just makes the failure message
    // readable.
    QVERIFY2(watch.painted == QRegion(gained), qPrintable(u"repainted %1,%2 %3x%4"_s.arg(painted.x())
                                                              .arg(painted.y())
                                                              .arg(painted.width())
                                                              .arg(painted.height())));
}

void TestGame::scoring_data() {
    QTest::addColumn<bool>("fast");
    QTest::addColumn<int>("ms"); // clock time at Stop
    QTest::addColumn<QList<int>>("wrongRows");
    QTest::addColumn<QString>("score");

    // Score is bonus x right rows, doubled at fast. 9000 ms is 150 ticks, bonus 7, and with two
    // rows wrong 7 x 7 = 49; 6000 ms at fast is 100 ticks, elapsed 200, bonus 6, and 6 x 9 x 2 =
    // 108.
    QTest::newRow("all right, quick, normal") << false << 600 << QList<int>{} << u"90"_s;
    QTest::newRow("all right, quick, fast") << true << 600 << QList<int>{} << u"180"_s;
    QTest::newRow("nine right at 12.0 s, Elapsed 200, bonus 6") << false << 12000 << QList<int>{} << u"54"_s;
    QTest::newRow("nine right at 6.0 s fast, Elapsed 200, bonus 6 doubled")
        << true << 6000 << QList<int>{} << u"108"_s;
    QTest::newRow("bonus 7, two wrong") << false << 9000 << QList<int>{2, 9} << u"49"_s;
    QTest::newRow("Elapsed 498 still earns 1") << false << 29880 << QList<int>{} << u"9"_s;
    QTest::newRow("Elapsed 499 earns nothing") << false << 29940 << QList<int>{} << u"0"_s;
    QTest::newRow("run out, marks still drawn") << false << 36000 << QList<int>{1} << u"0"_s;
    QTest::newRow("all wrong") << true << 300 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << u"0"_s;
}

void TestGame::scoring() {
    QFETCH(bool, fast);
    QFETCH(int, ms);
    QFETCH(QList<int>, wrongRows);
    QFETCH(QString, score);

    Game game(3);
    if (fast)
        game.chooseFast();
    game.start();
    for (int row = 1; row <= 9; ++row) {
        // The 3 must match the number given to Game above. A wrong row gets the sum plus one, so
        // it is still a well-formed number.
        const int sum = game.addendLabel(row)->text().toInt() + 3;
        game.typeAnswer(row, QString::number(wrongRows.contains(row) ? sum + 1 : sum));
    }
    game.run(std::chrono::milliseconds(ms));
    game.stop();
    QVERIFY(!game.timer()->isEnabled());
    QCOMPARE(game.score(), score);

    const Snapshot shot(game.screen);
    for (int row = 1; row <= 9; ++row) {
        const bool wrong = wrongRows.contains(row);
        // Both marks are checked on each row, so a row with neither mark, or with both, fails as
        // well.
        QVERIFY2(hasCross(shot, row) == wrong, qPrintable(u"cross on row %1"_s.arg(row)));
        QVERIFY2(hasCircle(shot, row) == !wrong, qPrintable(u"circle on row %1"_s.arg(row)));
    }
}

void TestGame::nextStartWipesTheMarksOnly() {
    Game game(5);
    game.start();
    game.answerAll({3});
    game.stop();
    {
        // The block ends this snapshot's life before the next start, so the later one can take its
        // name.
        const Snapshot shot(game.screen);
        QVERIFY(hasCircle(shot, 1) && hasCross(shot, 3));
    }
    game.start();
    const Snapshot shot(game.screen);
    for (int row = 1; row <= 9; ++row) {
        QVERIFY(!hasCircle(shot, row) && !hasCross(shot, row));
        // Answer boxes and number labels show above the drawing.
        QCOMPARE(shot.at(2600, rowTop(row) + 150), kWhite);
    }
    // Looks inside row 1's addend label, 300 x 250 twips from (1450, 1200), for a few pixels of
    // its digit: wiping the marks must not cover the labels.
    int inked = 0;
    for (int x = 1450; x < 1750; x += 15)
        for (int y = 1200; y < 1450; y += 15)
            inked += shot.at(x, y) != kScreen;
    QVERIFY2(inked > 3, "row 1's addend is not shown");
}

QTEST_MAIN(TestGame)
#include "test_game.moc"
