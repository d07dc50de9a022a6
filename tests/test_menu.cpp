/*
 * Drives the menu window with simulated clicks, keys and closes, and checks its look, its tab
 * order and the screens its buttons open and shut. Each test begins with openMenu(), which makes
 * the object that m_menu owns; testing::form() gives the window behind it, and screen(n) the
 * screen that button n opened, or null once that is closed. A closed form is deleted late, so
 * tests watch it through a QPointer and call testing::flushDeletes() before expecting it to be
 * gone. cleanup() then clears everything, so that no test sees another's windows.
 */
#include "challenge_screen.h"
#include "form1.h"
#include "support.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/text_qt.h"
#include "toolkit/qt/timer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using testing::Snapshot;

// Qt Test runs the private slots in the order declared. A slot ending in _data only fills the
// table for its partner, which then runs once for each row, with cleanup() after every row.
class TestMenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { toolkit::qt::setUpApplication(); }
    void cleanup();

    void window();
    void controls_data();
    void controls();
    void tabOrderAndFirstFocus();
    void eachButtonOpensItsScreen_data();
    void eachButtonOpensItsScreen();
    void secondClickRaisesWithoutReset();
    void reopenAfterCloseIsFresh_data();
    void reopenAfterCloseIsFresh();
    void endClosesEveryWindowAndTimer_data();
    void endClosesEveryWindowAndTimer();

private:
    menu::Form1* openMenu();
    // Owns the program object of the running test. The tests hold plain pointers into it, which
    // are good only until cleanup() or another openMenu().
    std::unique_ptr<menu::Form1> m_menu;
};

menu::Form1* TestMenu::openMenu() {
    m_menu = std::make_unique<menu::Form1>();
    return m_menu.get();
}

// The windows are closed while the menu object still exists, and only then is it destroyed.
// topLevelWidgets() lists hidden windows too, so a form that was closed but never deleted fails
// here, in the test that left it.
void TestMenu::cleanup() {
    testing::closeAllWindows();
    m_menu.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestMenu::window() {
    QWidget* menu = testing::form(openMenu());
    QVERIFY(menu->isVisible()); // shown at start-up
    QCOMPARE(menu->objectName(), u"Form1"_s);
    QCOMPARE(menu->windowTitle(), u"ぴ　こ　ら"_s);
    // The client area at 96 DPI: 4980 x 6900 twips at (60, 345).
    QCOMPARE(menu->geometry(), QRect(4, 23, 332, 460));
    const Qt::WindowFlags flags = menu->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(menu->font().family(), u"ＭＳ ゴシック"_s);
    QCOMPARE(menu->font().pointSizeF(), 20.25);
    QCOMPARE(QApplication::applicationVersion(), u"1.00"_s);
    // The program's icon, set once for every window.
    const QList<QSize> iconSizes = menu->windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(32, 32)));
    // Bare window between the buttons shows the designed green.
    QCOMPARE(Snapshot(menu).at(300, 700), toolkit::qt::toQColor(toolkit::designColour(0x0080FF80)));
}

void TestMenu::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<double>("points");

    QTest::newRow("prompt") << u"Label1"_s << u"ちょうせんするぼたんをおしてね！"_s
                            << QRect(120, 240, 4695, 375) << 14.25;
    QTest::newRow("first challenge") << u"Command1"_s << u"１にちょうせんする"_s << QRect(840, 840, 3135, 405)
                                     << 15.75;
    QTest::newRow("fifth challenge") << u"Command5"_s << u"５にちょうせんする"_s
                                     << QRect(840, 3240, 3135, 405) << 15.75;
    QTest::newRow("last challenge") << u"Command9"_s << u"９にちょうせんする"_s << QRect(840, 5640, 3135, 405)
                                    << 15.75;
    QTest::newRow("end, in the window font")
        << u"Command10"_s << u"おわり"_s << QRect(3360, 6240, 1335, 495) << 20.25;
}

void TestMenu::controls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    QFETCH(double, points);

    // Looked up as a plain QWidget because the rows name both a label and buttons.
    auto* widget = testing::form(openMenu())->findChild<QWidget*>(name);
    QVERIFY(widget);
    // Reading the text as a property works for either kind of control. A class without that
    // property would give an empty string and fail the comparison.
    const QString text = widget->property("text").toString();
    QCOMPARE(text, caption);
    // Fifteen twips make a logical pixel, so the first challenge button at (840, 840), 3135 x 405
    // twips, must be at (56, 56), 209 x 27 pixels.
    QCOMPARE(widget->geometry(),
             toolkit::qt::twipsToPixels({twips.x(), twips.y(), twips.width(), twips.height()}));
    QCOMPARE(widget->font().family(), u"ＭＳ ゴシック"_s);
    QCOMPARE(widget->font().pointSizeF(), points);
}

void TestMenu::tabOrderAndFirstFocus() {
    QWidget* menu = testing::form(openMenu());
    // focusWidget() is null while no window of the application is active, and the lines below
    // dereference it, so the test waits for activation first.
    QApplication::setActiveWindow(menu);
    QVERIFY(QTest::qWaitForWindowActive(menu));
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Command1"_s);

    QStringList walked;
    // Ten presses for ten buttons: nine reach the others and the tenth wraps round to Command1.
    // Each key goes to the widget that has the focus by then, so the walk follows the real chain.
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked,
             (QStringList{u"Command2"_s, u"Command3"_s, u"Command4"_s, u"Command5"_s, u"Command6"_s,
                          u"Command7"_s, u"Command8"_s, u"Command9"_s, u"Command10"_s, u"Command1"_s}));
}

// A window's name does not follow from its button's number: 1 opens Form11 and 2 opens form3. The
// names are compared with case, so the small f matters.
void TestMenu::eachButtonOpensItsScreen_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("1") << 1 << u"Form11"_s << u"１にちょうせん"_s;
    QTest::newRow("2") << 2 << u"form3"_s << u"２にちょうせん"_s;
    QTest::newRow("3") << 3 << u"Form4"_s << u"３にちょうせん"_s;
    QTest::newRow("4") << 4 << u"Form5"_s << u"４にちょうせん"_s;
    QTest::newRow("5") << 5 << u"Form6"_s << u"５にちょうせん"_s;
    QTest::newRow("6") << 6 << u"Form7"_s << u"６にちょうせん"_s;
    QTest::newRow("7") << 7 << u"Form8"_s << u"７にちょうせん"_s;
    QTest::newRow("8") << 8 << u"Form9"_s << u"８にちょうせん"_s;
    QTest::newRow("9") << 9 << u"Form10"_s << u"９にちょうせん"_s;
}

void TestMenu::eachButtonOpensItsScreen() {
    QFETCH(int, number);
    QFETCH(QString, window);
    QFETCH(QString, caption);

    menu::Form1* program = openMenu();
    toolkit::qt::Form* menu = testing::form(program);
    QTest::mouseClick(menu->control<QPushButton>(u"Command"_s + QString::number(number)), Qt::LeftButton);
    QCOMPARE(testing::visibleWindowNames(), (QStringList{u"Form1"_s, window}));
    QVERIFY(program->screen(number));
    QCOMPARE(program->screen(number)->challengeNumber(), number);
    // Becomes null by itself when the form is deleted, so the last check never touches a dead
    // object.
    QPointer<toolkit::qt::Form> screen = testing::form(program->screen(number));
    QCOMPARE(screen->objectName(), window);
    QCOMPARE(screen->windowTitle(), caption);
    // The menu stays usable beside it.
    QVERIFY(menu->isVisible() && menu->isEnabled());
    QVERIFY(!screen->isModal());

    // This Command4 is the button on the challenge screen, not the menu's. Its click must make
    // screen() null at once, before flushDeletes() lets the form itself go.
    QTest::mouseClick(screen->control<QPushButton>(u"Command4"_s), Qt::LeftButton);
    QVERIFY(!program->screen(number));
    testing::flushDeletes();
    QCOMPARE(testing::visibleWindowNames(), QStringList{u"Form1"_s});
    QVERIFY(!screen); // gone with its controls and timer
}

void TestMenu::secondClickRaisesWithoutReset() {
    menu::Form1* program = openMenu();
    auto* button = testing::form(program)->control<QPushButton>(u"Command3"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    challenge::ChallengeScreen* screen = program->screen(3);
    QPointer<toolkit::qt::Form> first = testing::form(screen);
    // The text marks this very screen: a new or reset one would not show the 7. Minimising it as
    // well makes the second click prove that it restores the window.
    first->control<QLineEdit>(u"Text1"_s)->setText(u"7"_s);
    first->showMinimized();

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(program->screen(3), screen);
    QCOMPARE(testing::form(program->screen(3)), first.data());
    QCOMPARE(testing::visibleWindowNames(), (QStringList{u"Form1"_s, u"Form4"_s}));
    QVERIFY(!first->isMinimized());
    QCOMPARE(first->control<QLineEdit>(u"Text1"_s)->text(), u"7"_s);
}

void TestMenu::reopenAfterCloseIsFresh_data() {
    QTest::addColumn<bool>("beforeTheOwnerHears");
    QTest::newRow("later") << false;
    QTest::newRow("at once, before the owner hears of the close") << true;
}

// Both rows close the screen and click its button again; they differ in whether pending deletions
// run in between. In the second row the click comes first, and it must still give a new screen
// rather than the closed one.
void TestMenu::reopenAfterCloseIsFresh() {
    QFETCH(bool, beforeTheOwnerHears);
    menu::Form1* program = openMenu();
    auto* button = testing::form(program)->control<QPushButton>(u"Command2"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    QPointer<toolkit::qt::Form> first = testing::form(program->screen(2));
    first->control<QLineEdit>(u"Text5"_s)->setText(u"9"_s);
    first->close(); // the title bar's close box
    if (!beforeTheOwnerHears)
        testing::flushDeletes();

    QTest::mouseClick(button, Qt::LeftButton);
    // Needed in both rows: it deletes the old form where that is still pending, and shows that a
    // late deletion does not take the new screen with it.
    testing::flushDeletes();
    QVERIFY(!first);
    QVERIFY(program->screen(2));
    toolkit::qt::Form* again = testing::form(program->screen(2));
    QVERIFY(again->isVisible());
    QVERIFY(again->control<QLineEdit>(u"Text5"_s)->text().isEmpty());
}

void TestMenu::endClosesEveryWindowAndTimer_data() {
    QTest::addColumn<bool>("byTitleBar");
    QTest::newRow("おわり") << false;
    QTest::newRow("title bar close box") << true;
}

void TestMenu::endClosesEveryWindowAndTimer() {
    QFETCH(bool, byTitleBar);
    menu::Form1* program = openMenu();
    toolkit::qt::Form* menu = testing::form(program);
    QList<QPointer<toolkit::qt::Timer>> timers;
    // The first, middle and last screens are opened together, each with its timer switched on by
    // hand so that ending has something to stop.
    for (int n : {1, 5, 9}) {
        QTest::mouseClick(menu->control<QPushButton>(u"Command"_s + QString::number(n)), Qt::LeftButton);
        auto* timer = testing::form(program->screen(n))->platformTimer(u"Timer1"_s);
        timer->setEnabled(true);
        timers << timer;
    }
    // The menu and its three screens.
    QCOMPARE(testing::visibleWindowNames().size(), 4);

    if (byTitleBar) {
        menu->close();
        QCoreApplication::processEvents(); // the menu hears of its close once the event is done
    } else {
        QTest::mouseClick(menu->control<QPushButton>(u"Command10"_s), Qt::LeftButton);
    }

    QVERIFY(testing::visibleWindowNames().isEmpty());
    for (const QPointer<toolkit::qt::Timer>& timer : timers) {
        if (byTitleBar)
            QVERIFY(!timer || !timer->isEnabled()); // its screen may be gone already
        else
            QVERIFY(timer && !timer->isEnabled()); // stopped at once, with the click
    }
    testing::flushDeletes();
    // Only the menu's own window is left, until the program lets it go.
    QCOMPARE(QApplication::topLevelWidgets(), QWidgetList{menu});
    // The timers must go with their screens, not merely be stopped.
    for (const QPointer<toolkit::qt::Timer>& timer : timers)
        QVERIFY(!timer);
}

// Supplies a main() with a QApplication, which widgets need.
QTEST_MAIN(TestMenu)
#include "test_menu.moc"
