#include "application.h"
#include "colour.h"
#include "form.h"
#include "random_source.h"
#include "support.h"
#include "timer.h"
#include "twips.h"

#include <QLabel>
#include <QPixmapCache>
#include <QPointer>
#include <QTest>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using testing::Snapshot;

namespace {
toolkit::Form* openForm() {
    auto* form = new toolkit::Form({u"Probe"_s, u"probe"_s, {0, 0, 3000, 3000}, QColor(255, 255, 192), {}});
    const std::array<toolkit::ControlSpec, 1> controls{
        {{toolkit::ControlKind::Label, u"Cover"_s, u"x"_s, {1500, 1500, 600, 600}, QColor(0, 255, 0)}}};
    form->addControls(controls);
    form->show();
    return form;
}
} // namespace

class TestToolkit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { toolkit::setUpApplication(); }
    void cleanup();

    void twipsAt96Dpi_data();
    void twipsAt96Dpi();
    void neighboursShareAnEdge();
    void designColours_data();
    void designColours();
    void boxIncludesBothCorners();
    void drawingSurvivesRepaintAndStaysUnderControls();
    void closedWindowsLeaveNoStyleImagesBehind();
    void timerDeliversOnlyWhileEnabled();
    void timerCatchesUpLateTicks_data();
    void timerCatchesUpLateTicks();
    void timerStopsABurstWhenSwitchedOff();
    void timerSurvivesItsOwnerClosingMidBurst();
    void randomDrawsStayBelowOne();
};

void TestToolkit::cleanup() {
    testing::closeAllWindows();
}

void TestToolkit::twipsAt96Dpi_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("under half rounds down") << 7 << 0;
    QTest::newRow("over half rounds up") << 8 << 1;
    QTest::newRow("menu width") << 4980 << 332;
    QTest::newRow("menu height") << 6900 << 460;
    QTest::newRow("screen width") << 5775 << 385;
    QTest::newRow("screen height") << 5790 << 386;
    QTest::newRow("negative") << -15 << -1;
}

void TestToolkit::twipsAt96Dpi() {
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(toolkit::logicalDpi(), 96.0);
    QCOMPARE(toolkit::twipsToPixels(twips), pixels);
}

void TestToolkit::neighboursShareAnEdge() {
    // Widths that are no whole number of pixels must not open gaps between rows.
    const QRect upper = toolkit::twipsToPixels({0, 1208, 100, 492});
    const QRect lower = toolkit::twipsToPixels({0, 1700, 100, 492});
    QCOMPARE(upper.bottom() + 1, lower.top());
}

void TestToolkit::designColours_data() {
    QTest::addColumn<uint>("design");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("menu green") << 0x0080FF80u << QColor(128, 255, 128);
    QTest::newRow("screen yellow") << 0x00C0FFFFu << QColor(255, 255, 192);
    QTest::newRow("options cyan, low byte is red") << 0x00FFFF80u << QColor(128, 255, 255);
    QTest::newRow("score pink") << 0x00FF80FFu << QColor(255, 128, 255);
    QTest::newRow("frame green") << 0x00C0FFC0u << QColor(192, 255, 192);
}

void TestToolkit::designColours() {
    QFETCH(uint, design);
    QFETCH(QColor, colour);
    QCOMPARE(toolkit::designColour(design), colour);
}

void TestToolkit::boxIncludesBothCorners() {
    toolkit::Form* form = openForm();
    form->surface().box(300, 300, 600, 450, Qt::blue);
    const Snapshot shot(form);
    QCOMPARE(shot.at(300, 300), QColor(Qt::blue));
    QCOMPARE(shot.at(600, 450), QColor(Qt::blue));
    QCOMPARE(shot.at(615, 450), QColor(255, 255, 192));
    QCOMPARE(shot.at(600, 465), QColor(255, 255, 192));
    // Corners given the other way round mean the same box.
    form->surface().box(1200, 1200, 900, 900, Qt::red);
    QCOMPARE(Snapshot(form).at(900, 900), QColor(Qt::red));
}

void TestToolkit::drawingSurvivesRepaintAndStaysUnderControls() {
    toolkit::Form* form = openForm();
    form->surface().box(1000, 1000, 2800, 2800, Qt::blue);
    form->hide();
    form->show();
    form->repaint();
    const Snapshot shot(form);
    QCOMPARE(shot.at(1200, 1200), QColor(Qt::blue));
    QCOMPARE(shot.at(2000, 2000), QColor(0, 255, 0)); // the label covers the box
}

void TestToolkit::closedWindowsLeaveNoStyleImagesBehind() {
    // Each window's palette has a key of its own; style images cached under
    // it would pile up as windows open and close all day. With room in the
    // cache for a few button images only, a pile-up pushes out the oldest
    // entry: a marker put in before the windows.
    const int limit = QPixmapCache::cacheLimit();
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(100); // KiB
    QPixmap marker(32, 32);
    marker.fill(Qt::red);
    QVERIFY(QPixmapCache::insert(u"closedWindowsMarker"_s, marker));

    for (int i = 0; i < 30; ++i) {
        auto* form =
            new toolkit::Form({u"Probe"_s, u"probe"_s, {0, 0, 3000, 3000}, QColor(255, 255, 192), {}});
        const std::array<toolkit::ControlSpec, 2> controls{
            {{toolkit::ControlKind::Button, u"Command1"_s, u"x"_s, {300, 300, 1600, 490}},
             {toolkit::ControlKind::Button, u"Command2"_s, u"y"_s, {300, 900, 1600, 490}}}};
        form->addControls(controls);
        form->show();
        form->grab();
        form->close();
        testing::flushDeletes();
    }
    const bool kept = QPixmapCache::find(u"closedWindowsMarker"_s, &marker);
    QPixmapCache::setCacheLimit(limit);
    QVERIFY(kept);
}

void TestToolkit::timerDeliversOnlyWhileEnabled() {
    toolkit::Timer timer;
    timer.setInterval(10);
    int ticks = 0;
    connect(&timer, &toolkit::Timer::tick, this, [&] { ++ticks; });
    timer.fire();
    QCOMPARE(ticks, 0);
    timer.setEnabled(true);
    timer.fire();
    timer.fire();
    QCOMPARE(ticks, 2);
    timer.setEnabled(false);
    timer.fire();
    QCOMPARE(ticks, 2);
}

void TestToolkit::timerCatchesUpLateTicks_data() {
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("ticks");
    QTest::newRow("early wake-up") << 9 << 0;
    QTest::newRow("on time") << 10 << 1;
    QTest::newRow("a busy paint: 35 ms") << 35 << 3;
    QTest::newRow("blocked for 50 ms") << 50 << 5;
    QTest::newRow("a burst is capped") << 5000 << toolkit::Timer::kMaxBurst;
}

void TestToolkit::timerCatchesUpLateTicks() {
    QFETCH(int, lateMs);
    QFETCH(int, ticks);

    std::chrono::nanoseconds now = 1s;
    toolkit::Timer timer;
    timer.setClock([&] { return now; });
    timer.setInterval(10);
    int delivered = 0;
    connect(&timer, &toolkit::Timer::tick, this, [&] { ++delivered; });
    timer.setEnabled(true);

    now += std::chrono::milliseconds(lateMs);
    timer.deliverDueTicks();
    QCOMPARE(delivered, ticks);

    // The count stays on the grid of intervals: the next wake-up 10 ms on owes one more.
    now += 10ms;
    timer.deliverDueTicks();
    QCOMPARE(delivered, ticks + 1);
}

void TestToolkit::timerStopsABurstWhenSwitchedOff() {
    std::chrono::nanoseconds now = 1s;
    toolkit::Timer timer;
    timer.setClock([&] { return now; });
    timer.setInterval(10);
    int delivered = 0;
    connect(&timer, &toolkit::Timer::tick, this, [&] {
        if (++delivered == 3)
            timer.setEnabled(false);
    });
    timer.setEnabled(true);
    now += 100ms;
    timer.deliverDueTicks();
    QCOMPARE(delivered, 3);
}

void TestToolkit::timerSurvivesItsOwnerClosingMidBurst() {
    std::chrono::nanoseconds now = 1s;
    QPointer<toolkit::Form> form = openForm();
    QPointer<toolkit::Timer> timer = form->addTimer(u"Timer1"_s, 10);
    timer->setClock([&] { return now; });
    int delivered = 0;
    connect(timer, &toolkit::Timer::tick, this, [&] {
        ++delivered;
        form->close();
    });
    timer->setEnabled(true);
    now += 200ms;
    timer->deliverDueTicks();
    QCOMPARE(delivered, 1);
    testing::flushDeletes();
    QVERIFY(!form && !timer);
}

void TestToolkit::randomDrawsStayBelowOne() {
    toolkit::ClockRandomSource random;
    random.reseed();
    float lowest = 1, highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const float r = random.draw();
        QVERIFY(r >= 0.0f && r < 1.0f);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    QVERIFY(lowest < 0.001f && highest > 0.999f);

    toolkit::SeededRandomSource seeded(42);
    seeded.reseed();
    const float first = seeded.draw();
    seeded.draw();
    seeded.reseed();
    QCOMPARE(seeded.draw(), first);
}

QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"
