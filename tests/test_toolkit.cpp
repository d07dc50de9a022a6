#include "random_source.h"
#include "support.h"
#include "toolkit/core/drawing.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/form.h"
#include "toolkit/qt/text_qt.h"
#include "toolkit/qt/twips_qt.h"

#include <QLabel>
#include <QPixmapCache>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using testing::Snapshot;

namespace {
constexpr toolkit::Colour kYellow = toolkit::rgb(255, 255, 192);
constexpr toolkit::Colour kBlue = toolkit::rgb(0, 0, 255);
constexpr toolkit::Colour kRed = toolkit::rgb(255, 0, 0);

// A window with one green label over the middle and a timer, owned by the test.
std::unique_ptr<toolkit::Window> openWindow() {
    const toolkit::ControlSpec controls[] = {
        {toolkit::ControlKind::Label, u"Cover", u"x", {1500, 1500, 600, 600}, toolkit::rgb(0, 255, 0)}};
    const toolkit::TimerSpec timers[] = {{u"Timer1", 10}};
    auto window = toolkit::createWindow({u"Probe", u"probe", {0, 0, 3000, 3000}, kYellow}, controls, timers);
    window->showOrRaise();
    return window;
}

QColor qColour(toolkit::Colour colour) {
    return toolkit::qt::toQColor(colour);
}

// A drawing target at 96 dpi that keeps no pixels and notes what the drawing
// says has changed.
class ChangeLog : public toolkit::DrawingTarget {
public:
    int pixels(int twips) const override { return toolkit::twipsToPixels(twips, 96); }
    void fill(std::span<const toolkit::PixelBox>, toolkit::Colour) override {}
    toolkit::PrintedLine layOut(int, int, const toolkit::Text&, double) override { return {}; }
    void printAt(int, int, const toolkit::Text&, double, toolkit::Colour) override {}
    void changed(const toolkit::PixelBox& bounds) override { changes.push_back(bounds); }

    std::vector<toolkit::PixelBox> changes;
};
} // namespace

Q_DECLARE_METATYPE(toolkit::PixelBox)

class TestToolkit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { toolkit::qt::setUpApplication(); }
    void cleanup();

    void twipsAt96Dpi_data();
    void twipsAt96Dpi();
    void neighboursShareAnEdge();
    void designColours_data();
    void designColours();
    void boxIncludesBothCorners();
    void changesReportNewPixelsOnly_data();
    void changesReportNewPixelsOnly();
    void drawingSurvivesRepaintAndStaysUnderControls();
    void resizedWindowShowsItsBackground();
    void closedWindowsLeaveNoStyleImagesBehind();
    void randomDrawsStayBelowOne();
    void decimals_data();
    void decimals();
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
    QCOMPARE(toolkit::qt::logicalDpi(), 96.0);
    QCOMPARE(toolkit::qt::twipsToPixels(twips), pixels);
    QCOMPARE(toolkit::twipsToPixels(twips, 96), pixels);
    QCOMPARE(toolkit::twipsToPixels(twips, 192), toolkit::twipsToPixels(2 * twips, 96));
}

void TestToolkit::neighboursShareAnEdge() {
    // Widths that are no whole number of pixels must not open gaps between rows.
    const QRect upper = toolkit::qt::twipsToPixels({0, 1208, 100, 492});
    const QRect lower = toolkit::qt::twipsToPixels({0, 1700, 100, 492});
    QCOMPARE(upper.bottom() + 1, lower.top());
}

void TestToolkit::designColours_data() {
    QTest::addColumn<uint>("design");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("black") << 0x00000000u << QColor(0, 0, 0);
    QTest::newRow("menu green") << 0x0080FF80u << QColor(128, 255, 128);
    QTest::newRow("screen yellow") << 0x00C0FFFFu << QColor(255, 255, 192);
    QTest::newRow("options cyan, low byte is red") << 0x00FFFF80u << QColor(128, 255, 255);
    QTest::newRow("score pink") << 0x00FF80FFu << QColor(255, 128, 255);
    QTest::newRow("frame green") << 0x00C0FFC0u << QColor(192, 255, 192);
}

void TestToolkit::designColours() {
    QFETCH(uint, design);
    QFETCH(QColor, colour);
    QCOMPARE(qColour(toolkit::designColour(design)), colour);
}

void TestToolkit::boxIncludesBothCorners() {
    const auto window = openWindow();
    window->surface().box(300, 300, 600, 450, kBlue);
    const Snapshot shot(testing::form(*window));
    QCOMPARE(shot.at(300, 300), QColor(Qt::blue));
    QCOMPARE(shot.at(600, 450), QColor(Qt::blue));
    QCOMPARE(shot.at(615, 450), QColor(255, 255, 192));
    QCOMPARE(shot.at(600, 465), QColor(255, 255, 192));
    // Corners given the other way round mean the same box.
    window->surface().box(1200, 1200, 900, 900, kRed);
    QCOMPARE(Snapshot(testing::form(*window)).at(900, 900), QColor(Qt::red));
}

void TestToolkit::changesReportNewPixelsOnly_data() {
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("blue");
    QTest::addColumn<QList<toolkit::PixelBox>>("changes");
    // After a white track from 500 to 5500 twips and a blue bar on it to 1000
    // (pixels 33 to 67, 17 to 40), another box from the bar's left.
    QTest::newRow("the bar again") << 1000 << true << QList<toolkit::PixelBox>{};
    QTest::newRow("grown less than a pixel") << 1010 << true << QList<toolkit::PixelBox>{};
    QTest::newRow("grown a pixel") << 1020 << true << QList<toolkit::PixelBox>{{68, 17, 68, 40}};
    QTest::newRow("grown three pixels") << 1050 << true << QList<toolkit::PixelBox>{{68, 17, 70, 40}};
    QTest::newRow("the bar in red") << 1000 << false << QList<toolkit::PixelBox>{{33, 17, 67, 40}};
}

void TestToolkit::changesReportNewPixelsOnly() {
    QFETCH(int, right);
    QFETCH(bool, blue);
    QFETCH(QList<toolkit::PixelBox>, changes);
    ChangeLog log;
    toolkit::Drawing drawing(log, toolkit::Drawing::Keeping::Operations, 8);
    drawing.box(500, 250, 5500, 600, toolkit::rgb(255, 255, 255));
    drawing.box(500, 250, 1000, 600, kBlue);
    log.changes.clear();
    drawing.box(500, 250, right, 600, blue ? kBlue : kRed);
    QCOMPARE(QList<toolkit::PixelBox>(log.changes.begin(), log.changes.end()), changes);
}

void TestToolkit::drawingSurvivesRepaintAndStaysUnderControls() {
    const auto window = openWindow();
    window->surface().box(1000, 1000, 2800, 2800, kBlue);
    toolkit::qt::Form* form = testing::form(*window);
    form->hide();
    form->show();
    form->repaint();
    const Snapshot shot(form);
    QCOMPARE(shot.at(1200, 1200), QColor(Qt::blue));
    QCOMPARE(shot.at(2000, 2000), QColor(0, 255, 0)); // the label covers the box
}

// Dragged larger by its border: the new area shows the window's colour, and
// the drawing stays where it was.
void TestToolkit::resizedWindowShowsItsBackground() {
    const auto window = openWindow();
    window->surface().box(2400, 2400, 3000, 3000, kBlue);
    toolkit::qt::Form* form = testing::form(*window);
    form->resize(form->size() + QSize(100, 80));
    const Snapshot shot(form);
    QCOMPARE(shot.image().deviceIndependentSize().toSize(), form->size());
    QCOMPARE(shot.at(2500, 2500), QColor(Qt::blue));
    QCOMPARE(shot.at(2985, 2985), QColor(Qt::blue));
    QCOMPARE(shot.at(3300, 1500), QColor(255, 255, 192)); // right of the designed area
    QCOMPARE(shot.at(1500, 3300), QColor(255, 255, 192)); // below it
    QCOMPARE(shot.at(4400, 4100), QColor(255, 255, 192)); // the new area's far corner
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
        const toolkit::ControlSpec controls[] = {
            {toolkit::ControlKind::Button, u"Command1", u"x", {300, 300, 1600, 490}},
            {toolkit::ControlKind::Button, u"Command2", u"y", {300, 900, 1600, 490}}};
        auto window = toolkit::createWindow({u"Probe", u"probe", {0, 0, 3000, 3000}, kYellow}, controls);
        window->showOrRaise();
        testing::form(*window)->grab();
        window->close();
        window.reset();
        testing::flushDeletes();
    }
    const bool kept = QPixmapCache::find(u"closedWindowsMarker"_s, &marker);
    QPixmapCache::setCacheLimit(limit);
    QVERIFY(kept);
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

// Captions and names are numbered by hand-written digits; Qt's own are the reference.
void TestToolkit::decimals_data() {
    QTest::addColumn<long>("value");
    QTest::newRow("zero") << 0L;
    QTest::newRow("one digit") << 7L;
    QTest::newRow("negative") << -3L;
    QTest::newRow("a zero inside and at the end") << 1080L;
    QTest::newRow("largest") << std::numeric_limits<long>::max();
    QTest::newRow("most negative") << std::numeric_limits<long>::min();
}

void TestToolkit::decimals() {
    QFETCH(long, value);
    QCOMPARE(QString::fromStdU16String(toolkit::decimal(value)), QString::number(value));
}

QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"
