#include "form1.h"
#include "game_driver.h"
#include "support.h"
#include "toolkit/qt/application.h"

using namespace Qt::StringLiterals;
using testing::Game;

namespace {
const QColor kRed(255, 0, 0);

int redInColumn(const QImage& image, int x, int fromY, int toY) {
    int count = 0;
    for (int y = fromY; y <= toY; ++y)
        count += image.pixelColor(x, y) == kRed;
    return count;
}
} // namespace

// Runs with QT_SCALE_FACTOR=2: two device pixels to a logical one.
class TestHiDpi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void windowsDoubleInDevicePixels();
    void marksAreDrawnAtDeviceResolution();
};

void TestHiDpi::initTestCase() {
    toolkit::qt::setUpApplication();
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestHiDpi::windowsDoubleInDevicePixels() {
    menu::Form1 menu;
    QWidget* menuWindow = testing::form(&menu);
    Game game(5);
    // The same layout in twips, and so in logical pixels...
    QCOMPARE(menuWindow->geometry(), QRect(4, 23, 332, 460));
    QCOMPARE(game.screen->geometry().size(), QSize(385, 386));
    QCOMPARE(game.control(u"Command2"_s)->geometry(), toolkit::qt::twipsToPixels({4000, 2500, 1600, 490}));
    // ...twice the size in device pixels.
    QCOMPARE(menuWindow->grab().toImage().size(), QSize(664, 920));
    QCOMPARE(testing::Snapshot(game.screen).image().size(), QSize(770, 772));
}

void TestHiDpi::marksAreDrawnAtDeviceResolution() {
    Game game(2);
    game.start();
    game.answerAll({1});
    game.stop();
    const QImage image = testing::Snapshot(game.screen).image();
    QCOMPARE(image.devicePixelRatio(), 2.0);

    // Row 1's cross: each diagonal is steeper across than down, so a column
    // through both meets each once when the lines are one device pixel wide.
    const int column = 2 * toolkit::qt::twipsToPixels(3060);
    QCOMPARE(redInColumn(image, column, 2 * toolkit::qt::twipsToPixels(1190),
                         2 * toolkit::qt::twipsToPixels(1460)),
             2);

    // Row 2's circle: the outline at its left end is one device pixel thick,
    // and its radius of 180 twips is 24 device pixels.
    const QPoint centre = toolkit::qt::twipsToPixels(3200, 1830) * 2;
    const int radius = 2 * toolkit::qt::twipsToPixels(180);
    QCOMPARE(radius, 24);
    int run = 0;
    for (int x = centre.x() - radius - 3; x <= centre.x() - radius + 3; ++x)
        run += image.pixelColor(x, centre.y()) == kRed;
    QCOMPARE(run, 1);
    QCOMPARE(image.pixelColor(centre.x() - radius, centre.y()), kRed);
}

QTEST_MAIN(TestHiDpi)
#include "test_hidpi.moc"
