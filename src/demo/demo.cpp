// Plays one game on its own and saves what it looks like: for machines with no
// desktop to show the program on, and for the screenshots in the README.

#include "challenge_screen.h"
#include "form1.h"
#include "random_source.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/form.h"
#include "toolkit/qt/timer.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
constexpr int kChallenge = 3;
constexpr std::uint32_t kSeed = 2026;
// At a speed factor of 1, 137 ticks give an Elapsed of 137, inside the bonus band of 8 (100 to
// 149). With two of the nine rows wrong, the score rule gives 8 x 7 = 56.
constexpr int kTicks = 137;            // the bar stops a little past "8"
constexpr std::array kWrongRows{4, 8}; // a child's slips: one too many each

// Each character travels as the event's text, so the key code can stay unknown. sendEvent delivers
// before it returns and takes no ownership, which lets both events live on the stack.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// The file name's suffix picks the image format.
bool save(QWidget* window, const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    if (!window->grab().save(path))
        return false;
    std::printf("%s\n", qPrintable(QDir::cleanPath(path)));
    return true;
}
} // namespace

int main(int argc, char* argv[]) {
    // No desktop is needed: draw into memory unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads QT_QPA_PLATFORM while this object is constructed, so the variable has to be set by
    // now.
    QApplication app(argc, argv);
    toolkit::qt::setUpApplication();

    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"build/demo"_s);
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "pikora-demo: cannot create %s\n", qPrintable(dir.path()));
        return 1;
    }

    auto program = std::make_unique<menu::Form1>();
    toolkit::qt::Form* menu = toolkit::qt::form(program->window());
    // click() runs openChallenge before it returns; until then screen(kChallenge) would be null.
    menu->control<QPushButton>(u"Command%1"_s.arg(kChallenge))->click();
    challenge::ChallengeScreen* game = program->screen(kChallenge);
    // Set before the start is clicked, so the deal is drawn from the fixed seed.
    game->setRandomSource(std::make_unique<toolkit::SeededRandomSource>(kSeed));
    toolkit::qt::Form* screen = toolkit::qt::form(game->window());

    screen->control<QPushButton>(u"Command2"_s)->click();
    for (int row = 1; row <= 9; ++row) {
        // The addends stand in Label10 to Label18: row 4 reads Label13, and an addend of 5 there
        // makes the sum 8.
        const int sum = screen->control<QLabel>(u"Label%1"_s.arg(9 + row))->text().toInt() + kChallenge;
        const bool wrong = std::find(kWrongRows.begin(), kWrongRows.end(), row) != kWrongRows.end();
        typeText(screen->control<QLineEdit>(u"Text%1"_s.arg(row)), QString::number(wrong ? sum + 1 : sum));
    }
    auto* timer = screen->platformTimer(u"Timer1"_s);
    // No event loop runs here; firing by hand makes the tick count exact, whatever the machine's
    // speed.
    for (int i = 0; i < kTicks; ++i)
        timer->fire();
    screen->control<QPushButton>(u"Command3"_s)->click();

    const bool saved = save(menu, dir, u"menu.png"_s) && save(screen, dir, u"challenge.png"_s);
    std::printf("score: %s\n", qPrintable(screen->control<QLineEdit>(u"Text10"_s)->text()));
    // The windows must go while the QApplication still exists.
    program.reset();
    return saved ? 0 : 1;
}
