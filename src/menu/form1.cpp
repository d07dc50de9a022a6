#include "form1.h"

#include "challenge_screen.h"
#include "text_number.h"

#include <vector>

namespace menu {

namespace {
using toolkit::ControlKind;
using toolkit::ControlSpec;
using toolkit::designColour;
using toolkit::gothic;
using toolkit::Text;

constexpr int kChallenges = 9;
constexpr toolkit::TwipRect kClientArea{60, 345, 4980, 6900};
// The screens open beside the menu.
constexpr toolkit::TwipRect kKeepInView[] = {kClientArea, challenge::kScreenClientArea};

Text commandName(int n) {
    return u"Command" + toolkit::decimal(n);
}

std::vector<ControlSpec> controlTable() {
    std::vector<ControlSpec> table{
        {ControlKind::BorderedLabel,
         u"Label1",
         u"ちょうせんするぼたんをおしてね！",
         {120, 240, 4695, 375},
         designColour(0x00FFFF80),
         gothic(14.25)},
    };
    // One column, 600 twips apart; only the first button has a colour of its own.
    for (int n = 1; n <= kChallenges; ++n) {
        const auto back = n == 1 ? std::optional(designColour(0x00C0C0C0)) : std::nullopt;
        table.push_back({ControlKind::Button,
                         commandName(n),
                         toolkit::fullWidthDigit(n) + u"にちょうせんする",
                         {840, 840 + 600 * (n - 1), 3135, 405},
                         back,
                         gothic(15.75)});
    }
    table.push_back(
        {ControlKind::Button, u"Command10", u"おわり", {3360, 6240, 1335, 495}, designColour(0x00FFFFFF)});
    return table;
}
} // namespace

constexpr toolkit::Surroundings kSurroundings{u"とじる", u"はじめから", kKeepInView};

Form1::Form1() {
    const std::vector<ControlSpec> table = controlTable();
    m_window = toolkit::createWindow(
        {u"Form1", u"ぴ　こ　ら", kClientArea, designColour(0x0080FF80), gothic(20.25)}, table);

    std::vector<Text> stops;
    for (int n = 1; n <= kChallenges; ++n) {
        m_window->button(commandName(n)).onClick([this, n] { openChallenge(n); });
        stops.push_back(commandName(n));
    }
    m_window->button(u"Command10").onClick([this] { command10Click(); });
    stops.push_back(u"Command10");
    m_window->setTabStops(stops);
    // The menu is the only way back to the challenges, so closing it, by its
    // button or its title bar, ends the program with every screen and timer.
    m_window->onClosed([] { toolkit::endProgram(); });
    m_window->showOrRaise();
}

Form1::~Form1() = default;

challenge::ChallengeScreen* Form1::screen(int number) const {
    const auto& screen = m_screens[static_cast<std::size_t>(number - 1)];
    return screen && !screen->window().isClosed() ? screen.get() : nullptr;
}

void Form1::openChallenge(int number) {
    std::unique_ptr<challenge::ChallengeScreen>& screen = m_screens[static_cast<std::size_t>(number - 1)];
    // A screen closed moments ago may still wait for its owner to let it go;
    // it is never shown again, and opening the challenge makes it anew.
    if (!screen || screen->window().isClosed()) {
        screen = std::make_unique<challenge::ChallengeScreen>(number);
        screen->window().onClosed([&screen] { screen.reset(); });
    }
    screen->window().showOrRaise();
}

void Form1::command10Click() {
    toolkit::endProgram();
}

} // namespace menu
