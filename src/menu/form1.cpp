#include "form1.h"

#include "challenge_screen.h"
#include "colour.h"
#include "text_number.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>

#include <vector>

namespace menu {

namespace {
using namespace Qt::StringLiterals;
using toolkit::ControlKind;
using toolkit::ControlSpec;
using toolkit::designColour;
using toolkit::gothic;

constexpr int kChallenges = 9;

const toolkit::WindowSpec kWindow{
    u"Form1"_s, u"ぴ　こ　ら"_s, {60, 345, 4980, 6900}, designColour(0x0080FF80), gothic(20.25)};

std::vector<ControlSpec> controlTable() {
    std::vector<ControlSpec> table{
        {ControlKind::BorderedLabel,
         u"Label1"_s,
         u"ちょうせんするぼたんをおしてね！"_s,
         {120, 240, 4695, 375},
         designColour(0x00FFFF80),
         gothic(14.25)},
    };
    // One column, 600 twips apart; only the first button has a colour of its own.
    for (int n = 1; n <= kChallenges; ++n) {
        const QColor back = n == 1 ? designColour(0x00C0C0C0) : QColor();
        table.push_back({ControlKind::Button,
                         u"Command"_s + QString::number(n),
                         toolkit::fullWidthDigit(n) + u"にちょうせんする"_s,
                         {840, 840 + 600 * (n - 1), 3135, 405},
                         back,
                         gothic(15.75)});
    }
    table.push_back({ControlKind::Button,
                     u"Command10"_s,
                     u"おわり"_s,
                     {3360, 6240, 1335, 495},
                     designColour(0x00FFFFFF)});
    return table;
}
} // namespace

Form1::Form1()
    : Form(kWindow) {
    const std::vector<ControlSpec> table = controlTable();
    addControls(table);

    QList<QWidget*> stops;
    for (int n = 1; n <= kChallenges; ++n) {
        auto* button = control<QPushButton>(u"Command"_s + QString::number(n));
        connect(button, &QPushButton::clicked, this, [this, n] { openChallenge(n); });
        stops.append(button);
    }
    auto* end = control<QPushButton>(u"Command10"_s);
    connect(end, &QPushButton::clicked, this, &Form1::command10Click);
    stops.append(end);
    setTabStops(stops);
}

Form1::~Form1() = default;

challenge::ChallengeScreen* Form1::screen(int number) const {
    return m_screens[static_cast<std::size_t>(number - 1)];
}

void Form1::openChallenge(int number) {
    QPointer<challenge::ChallengeScreen>& screen = m_screens[static_cast<std::size_t>(number - 1)];
    // A screen closed moments ago still exists until its deferred deletion;
    // showing it again would open a window that vanishes on the next pass.
    if (!screen || screen->isClosed())
        screen = new challenge::ChallengeScreen(number);
    screen->showOrRaise();
}

void Form1::command10Click() {
    close();
}

void Form1::closeEvent(QCloseEvent* event) {
    // The menu is the only way back to the challenges, so closing it, by its
    // button or its title bar, ends the program with every screen and timer.
    for (const QPointer<challenge::ChallengeScreen>& screen : m_screens) {
        if (screen)
            screen->close();
    }
    Form::closeEvent(event);
    QCoreApplication::quit();
}

} // namespace menu
