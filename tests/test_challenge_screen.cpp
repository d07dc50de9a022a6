/*
 * Opens challenge screens by number and checks what stands there before play: window frame,
 * control placement, empty boxes, keyboard order and what closing destroys. Each test calls
 * open(), which stores a screen in m_screens, shows its window and returns the Form, where
 * controls are then looked up by object name. A function ending in _data fills the table that its
 * namesake reads back with QFETCH, one run per row. Closing a window erases its screen from
 * m_screens, so a Form pointer must not be used once the close has been carried through.
 */
#include "challenge_screen.h"
#include "support.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/text_qt.h"
#include "toolkit/qt/timer.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;
using challenge::ChallengeScreen;
using testing::Snapshot;
using toolkit::qt::Form;

namespace {
// Lets the expected colours be written as the design's own numbers. The hex digits run blue,
// green, red, so a value must not be handed straight to QColor's RGB constructor.
QColor designColour(std::uint32_t bbggrr) {
    return toolkit::qt::toQColor(toolkit::designColour(bbggrr));
}
} // namespace

// The layout and lifecycle of a challenge screen, before any game.
class TestChallengeScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { toolkit::qt::setUpApplication(); }
    void cleanup();

    void window_data();
    void window();
    void controls_data();
    void controls();
    void freshScreenIsEmpty();
    void tabOrder_data();
    void tabOrder();
    void closeTakesTheTimer_data();
    void closeTakesTheTimer();

private:
    // The returned Form is not the caller's to delete: it goes away with the screen held in
    // m_screens.
    Form* open(int number);
    // Each screen is let go once its window has closed, as the menu does.
    std::map<int, std::unique_ptr<ChallengeScreen>> m_screens;
};

Form* TestChallengeScreen::open(int number) {
    // A number opened twice reuses its slot, and the assignment then destroys the earlier screen.
    // The reference stays valid while other entries come and go, as std::map does not move its
    // elements.
    auto& screen = m_screens[number];
    screen = std::make_unique<ChallengeScreen>(number);
    // The number is captured by value because the callback runs long after open() has returned. It
    // also uses this, so the windows must be gone before the test object is.
    screen->window().onClosed([this, number] { m_screens.erase(number); });
    screen->window().showOrRaise();
    return testing::form(screen.get());
}

// QTest runs this after each test function and after each data row, so no row sees a window left
// by the row before.
void TestChallengeScreen::cleanup() {
    // Closing comes first so that the callbacks find the map intact; clear() then takes any entry
    // that is left.
    testing::closeAllWindows();
    m_screens.clear();
}

// Neither the object name nor the score label follows from the number, so both are spelled out: 2
// is form3 with a small f and uses Label28, while 1 is Form11 and uses Label29.
void TestChallengeScreen::window_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("plus");
    QTest::addColumn<QString>("scoreLabel");
    QTest::newRow("1") << 1 << u"Form11"_s << u"１にちょうせん"_s << u"１　＋"_s << u"Label29"_s;
    QTest::newRow("2") << 2 << u"form3"_s << u"２にちょうせん"_s << u"２　＋"_s << u"Label28"_s;
    QTest::newRow("5") << 5 << u"Form6"_s << u"５にちょうせん"_s << u"５　＋"_s << u"Label28"_s;
    QTest::newRow("6") << 6 << u"Form7"_s << u"６にちょうせん"_s << u"６　＋"_s << u"Label29"_s;
    QTest::newRow("9") << 9 << u"Form10"_s << u"９にちょうせん"_s << u"９　＋"_s << u"Label29"_s;
}

void TestChallengeScreen::window() {
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, plus);
    QFETCH(QString, scoreLabel);

    Form* screen = open(number);
    QCOMPARE(screen->objectName(), name);
    QCOMPARE(screen->windowTitle(), caption);
    // 5775 x 5790 twips at (1065, 345), at 96 DPI.
    QCOMPARE(screen->geometry(), QRect(71, 23, 385, 386));
    // The mask holds both hints, so either button on the title bar fails the check.
    QVERIFY(!(screen->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Labels are numbered by column, not by row: for k = 4 the sum is Label4 and the equals sign
    // Label22, with the addend, Label13, between them.
    for (int k = 1; k <= 9; ++k) {
        QCOMPARE(screen->control<QLabel>(u"Label"_s + QString::number(k))->text(), plus);
        QCOMPARE(screen->control<QLabel>(u"Label"_s + QString::number(18 + k))->text(), u"＝"_s);
    }
    QCOMPARE(screen->control<QLabel>(scoreLabel)->text(), u"てんすう"_s);
    // 9 sums, 9 addends, 9 equals signs and the score caption make 28. A screen whose caption is
    // Label29 therefore has no additional label, just a gap in the numbering.
    QCOMPARE(screen->findChildren<QLabel*>().size(), 28);
}

// First and last rows are enough to pin the row spacing: from 1200 to 5200 twips is 8 steps of
// 500, and row 4 lands on 1200 + 3 x 500 = 2700.
void TestChallengeScreen::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips"); // as the design gives it; options relative to the frame
    QTest::addColumn<QString>("face");
    QTest::addColumn<double>("points");
    QTest::addColumn<QColor>("background"); // seen inside the control; invalid: not checked

    const QString gothic = u"ＭＳ ゴシック"_s;
    const QColor screen = designColour(0x00C0FFFF);
    QTest::newRow("row 1 sum") << u"Label1"_s << QRect(240, 1200, 900, 250) << gothic << 14.25 << screen;
    QTest::newRow("row 9 sum") << u"Label9"_s << QRect(240, 5200, 900, 250) << gothic << 14.25 << screen;
    QTest::newRow("row 1 addend") << u"Label10"_s << QRect(1450, 1200, 300, 250) << gothic << 14.25 << screen;
    QTest::newRow("row 9 addend") << u"Label18"_s << QRect(1450, 5200, 300, 250) << gothic << 14.25 << screen;
    QTest::newRow("row 4 equals") << u"Label22"_s << QRect(1900, 2700, 300, 255) << gothic << 14.25 << screen;
    QTest::newRow("row 1 answer") << u"Text1"_s << QRect(2400, 1150, 400, 420) << u"ＭＳ Ｐゴシック"_s
                                  << 14.25 << QColor();
    QTest::newRow("row 9 answer") << u"Text9"_s << QRect(2400, 5150, 400, 420) << u"ＭＳ Ｐゴシック"_s
                                  << 14.25 << QColor();
    QTest::newRow("speed frame") << u"Frame1"_s << QRect(4000, 1200, 1600, 1215) << u"ＭＳ Ｐゴシック"_s
                                 << 12.0 << QColor();
    QTest::newRow("normal") << u"Option1"_s << QRect(240, 330, 1200, 285) << u"ＭＳ Ｐゴシック"_s << 12.0
                            << designColour(0x00FFFF80);
    QTest::newRow("fast") << u"Option2"_s << QRect(240, 800, 1200, 285) << u"ＭＳ Ｐゴシック"_s << 12.0
                          << designColour(0x00FFFF80);
    QTest::newRow("start") << u"Command2"_s << QRect(4000, 2500, 1600, 490) << u"ＭＳ Ｐゴシック"_s << 12.0
                           << QColor();
    QTest::newRow("stop") << u"Command3"_s << QRect(4000, 3100, 1600, 490) << u"ＭＳ Ｐゴシック"_s << 12.0
                          << QColor();
    QTest::newRow("score caption") << u"Label28"_s << QRect(4000, 3800, 1335, 375) << gothic << 15.75
                                   << designColour(0x00FF80FF);
    QTest::newRow("score") << u"Text10"_s << QRect(4300, 4300, 650, 600) << gothic << 21.75 << QColor();
    QTest::newRow("end") << u"Command4"_s << QRect(4000, 5100, 1600, 490) << u"ＭＳ Ｐゴシック"_s << 12.0
                         << QColor();
}

void TestChallengeScreen::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, face);
    QFETCH(double, points);
    QFETCH(QColor, background);

    Form* screen = open(3);
    auto* widget = screen->control(name);
    // The expected rectangle goes through the toolkit's own conversion, since many sizes are no
    // whole number of pixels: 250 twips at 15 to the pixel is 16.67.
    QCOMPARE(widget->geometry(),
             toolkit::qt::twipsToPixels({twips.x(), twips.y(), twips.width(), twips.height()}));
    QCOMPARE(widget->font().family(), face);
    QCOMPARE(widget->font().pointSizeF(), points);
    if (background.isValid()) {
        // Right-hand corners, inside any border and clear of any caption.
        const QImage image = widget->grab().toImage();
        QCOMPARE(image.pixelColor(image.width() - 2, 1), background);
        QCOMPARE(image.pixelColor(image.width() - 4, image.height() - 4), background);
    }
}

void TestChallengeScreen::freshScreenIsEmpty() {
    Form* screen = open(4);
    QVERIFY(screen->control<QRadioButton>(u"Option1"_s)->isChecked());
    QVERIFY(!screen->control<QRadioButton>(u"Option2"_s)->isChecked());
    for (int k = 1; k <= 9; ++k) {
        // Labels 10 to 18 hold the addends, which stay blank until a game deals them.
        QVERIFY(screen->control<QLabel>(u"Label"_s + QString::number(9 + k))->text().isEmpty());
        auto* answer = screen->control<QLineEdit>(u"Text"_s + QString::number(k));
        QVERIFY(answer->text().isEmpty());
        QVERIFY(answer->isEnabled());
        // The mask drops the vertical flags, so a box may be centred vertically and still pass.
        QCOMPARE(answer->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }
    auto* score = screen->control<QLineEdit>(u"Text10"_s);
    QVERIFY(score->text().isEmpty());
    QVERIFY(!score->isEnabled());
    QVERIFY(!screen->platformTimer(u"Timer1"_s)->isEnabled());
    QCOMPARE(screen->platformTimer(u"Timer1"_s)->interval(), 10);

    // Nothing drawn: track, scale and mark column all show the background.
    const Snapshot shot(screen);
    // The points are in twips. The first two lie where the bar runs, the third where the scale's
    // "10" is printed, and the fourth right of row 1's answer box, which ends at 2800.
    const QColor background = designColour(0x00C0FFFF);
    for (const QPoint& p : {QPoint(1000, 400), QPoint(5400, 400), QPoint(400, 850), QPoint(3200, 1330)})
        QCOMPARE(shot.at(p.x(), p.y()), background);
}

void TestChallengeScreen::tabOrder_data() {
    QTest::addColumn<bool>("fast");
    QTest::newRow("normal selected") << false;
    QTest::newRow("fast selected") << true;
}

void TestChallengeScreen::tabOrder() {
    QFETCH(bool, fast);
    Form* screen = open(7);
    // Without an active window focusWidget() can be null, and the walk below dereferences it at
    // once.
    QApplication::setActiveWindow(screen);
    QVERIFY(QTest::qWaitForWindowActive(screen));
    const QString option = fast ? u"Option2"_s : u"Option1"_s;
    // Tab stops at the checked button of an exclusive radio group, so the walk has to start from,
    // and come back to, the option that is checked.
    if (fast)
        screen->control<QRadioButton>(option)->setChecked(true);
    screen->control(option)->setFocus();

    QStringList walked{QApplication::focusWidget()->objectName()};
    // 13 presses make one full round: start button, 9 answers, stop, end, and back to the option.
    // The score box is disabled and so never takes the focus.
    for (int i = 0; i < 13; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    QStringList expected{option, u"Command2"_s};
    for (int k = 1; k <= 9; ++k)
        expected << u"Text"_s + QString::number(k);
    expected << u"Command3"_s << u"Command4"_s << option;
    QCOMPARE(walked, expected);
}

void TestChallengeScreen::closeTakesTheTimer_data() {
    QTest::addColumn<bool>("byButton");
    QTest::newRow("お　わ　り") << true;
    QTest::newRow("title bar close box") << false;
}

void TestChallengeScreen::closeTakesTheTimer() {
    QFETCH(bool, byButton);
    // QPointer turns null when its object is deleted, which makes the deletion itself testable.
    // The second screen is there to show that closing one leaves another running.
    QPointer<Form> screen = open(5);
    QPointer<Form> other = open(6);
    QPointer<toolkit::qt::Timer> timer = screen->platformTimer(u"Timer1"_s);
    timer->setEnabled(true);
    other->platformTimer(u"Timer1"_s)->setEnabled(true);

    if (byButton)
        QTest::mouseClick(screen->control<QPushButton>(u"Command4"_s), Qt::LeftButton);
    else
        screen->close();
    // At this point the Form is hidden with its timer stopped but not yet deleted, so it can still
    // be asked.
    QVERIFY(!screen->isVisible());
    QVERIFY(!timer->isEnabled());
    // Deferred deletions are carried out here; the checks that the pointers are null have to come
    // after it.
    testing::flushDeletes();
    QVERIFY(!m_screens.contains(5));
    QVERIFY(!screen);
    QVERIFY(!timer);
    // The other screen is not touched.
    QVERIFY(other && other->isVisible());
    QVERIFY(other->platformTimer(u"Timer1"_s)->isEnabled());
}

// Supplies main() with a QApplication. The .moc include below is needed because the Q_OBJECT class
// is declared in a .cpp file.
QTEST_MAIN(TestChallengeScreen)
#include "test_challenge_screen.moc"
