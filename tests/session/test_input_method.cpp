// Answers typed through a real Japanese input method: runs under
// ime-session.sh (fcitx5 with mozc, Qt's fcitx input context) and types with
// real X key events and clicks, so every key goes through the input method and
// every composition is its own, as a child's would be.

#include "challenge_screen.h"
#include "form1.h"
#include "support.h"
#include "toolkit/qt/application.h"

#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kChallenge = 3;
constexpr int kWait = 15000;

// Runs one of the session's tools and says whether it succeeded.
bool run(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kWait) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return true;
}

// "2" while fcitx5 has its input method switched on for the focused window.
QString inputMethodState() {
    QString state;
    return run(u"fcitx5-remote"_s, {}, &state) ? state : u"?"_s;
}

// A real click: the pointer moves there on the X server and presses.
bool clickAt(QWidget* widget) {
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    return run(u"xdotool"_s, {u"mousemove"_s, u"--sync"_s, QString::number(centre.x()),
                              QString::number(centre.y()), u"click"_s, u"1"_s});
}

bool keys(const QStringList& names) {
    return run(u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"30"_s} + names);
}

// What the input method has shown in a box: the composition now open, and
// everything it committed.
class CompositionWatch : public QObject {
public:
    explicit CompositionWatch(QWidget* box) { box->installEventFilter(this); }
    QString preedit;
    QString committed;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::InputMethod) {
            const auto* im = static_cast<QInputMethodEvent*>(event);
            preedit = im->preeditString();
            committed += im->commitString();
        }
        return false;
    }
};

} // namespace

class TestInputMethod : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() {
        testing::closeAllWindows();
        m_menu.reset();
    }
    void composition_data();
    void composition();

private:
    toolkit::qt::Form* screen() const { return testing::form(m_menu->screen(kChallenge)); }

    std::unique_ptr<menu::Form1> m_menu;
};

void TestInputMethod::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    QCOMPARE(qEnvironmentVariable("QT_IM_MODULE"), u"fcitx"_s);
    toolkit::qt::setUpApplication();
    m_menu = std::make_unique<menu::Form1>();
    toolkit::qt::Form* menu = toolkit::qt::form(m_menu->window());
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu->control<QPushButton>(u"Command"_s + QString::number(kChallenge)), Qt::LeftButton);
    QVERIFY(m_menu->screen(kChallenge));
    QVERIFY(QTest::qWaitForWindowExposed(screen()));
}

// Each row: the keys typed into the box while the input method is on, what
// ends the composition before ストップ (a key, or nothing: ストップ is clicked
// while it is still open), and what the box then holds.
void TestInputMethod::composition_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("ending");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("right");
    QTest::newRow("committed with Return")
        << QStringList{u"1"_s, u"2"_s} << QStringList{u"Return"_s} << u"１２"_s << true;
    QTest::newRow("still composing at ストップ")
        << QStringList{u"1"_s, u"2"_s} << QStringList{} << u"１２"_s << true;
    QTest::newRow("cancelled with Escape")
        << QStringList{u"1"_s, u"2"_s} << QStringList{u"Escape"_s} << QString() << false;
}

void TestInputMethod::composition() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, ending);
    QFETCH(QString, answer);
    QFETCH(bool, right);

    toolkit::qt::Form* form = screen();
    QTest::mouseClick(form->control<QPushButton>(u"Command2"_s), Qt::LeftButton);
    // The row whose sum is 12: its addend is 12 − 3.
    int row = 0;
    for (int k = 1; k <= 9 && !row; ++k) {
        if (form->control<QLabel>(u"Label"_s + QString::number(9 + k))->text() ==
            QString::number(12 - kChallenge))
            row = k;
    }
    QVERIFY(row);
    auto* box = form->control<QLineEdit>(u"Text"_s + QString::number(row));
    CompositionWatch watch(box);

    QVERIFY(clickAt(box));
    QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), kWait);
    // Switched on once the box has the focus, so that the input method's
    // context is the box's.
    QTRY_VERIFY_WITH_TIMEOUT(run(u"fcitx5-remote"_s, {u"-o"_s}) && inputMethodState() == u"2"_s, kWait);
    QVERIFY(keys(typed));
    QTRY_COMPARE_WITH_TIMEOUT(watch.preedit, u"１２"_s, kWait);
    QCOMPARE(box->text(), QString());
    if (!ending.isEmpty()) {
        QVERIFY(keys(ending));
        QTRY_COMPARE_WITH_TIMEOUT(watch.preedit, QString(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(box->text(), answer, kWait);
    }

    auto* score = form->control<QLineEdit>(u"Text10"_s);
    QVERIFY(clickAt(form->control<QPushButton>(u"Command3"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(!score->text().isEmpty(), kWait);
    QCOMPARE(box->text(), answer);
    QCOMPARE(watch.committed, answer);
    const testing::Snapshot shot(form);
    QCOMPARE(testing::hasCircle(shot, row), right);
    QCOMPARE(testing::hasCross(shot, row), !right);
    QVERIFY(run(u"fcitx5-remote"_s, {u"-c"_s}));
}

QTEST_MAIN(TestInputMethod)
#include "test_input_method.moc"
