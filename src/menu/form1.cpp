#include "form1.h"

#include "challenge_screen.h"

#include <array>
#include <span>

namespace menu {

namespace {
using toolkit::ControlKind;
using toolkit::ControlSpec;
using toolkit::designColour;
using toolkit::gothic;
using toolkit::TextView;

constexpr int kChallenges = 9;
constexpr toolkit::TwipRect kClientArea{60, 345, 4980, 6900};
// The screens open beside the menu.
constexpr toolkit::TwipRect kKeepInView[] = {kClientArea, challenge::kScreenClientArea};

// As the design lays it out: the nine challenge buttons in one column, 600
// twips apart; only the first has a colour of its own.
constexpr ControlSpec kControls[] = {
    // clang-format off
    {ControlKind::BorderedLabel, u"Label1",    u"ちょうせんするぼたんをおしてね！", {120, 240, 4695, 375},  designColour(0x00FFFF80), gothic(14.25)},
    {ControlKind::Button,        u"Command1",  u"１にちょうせんする",               {840, 840, 3135, 405},  designColour(0x00C0C0C0), gothic(15.75)},
    {ControlKind::Button,        u"Command2",  u"２にちょうせんする",               {840, 1440, 3135, 405}, {},                       gothic(15.75)},
    {ControlKind::Button,        u"Command3",  u"３にちょうせんする",               {840, 2040, 3135, 405}, {},                       gothic(15.75)},
    {ControlKind::Button,        u"Command4",  u"４にちょうせんする",               {840, 2640, 3135, 405}, {},                       gothic(15.75)},
    {ControlKind::Button,        u"Command5",  u"５にちょうせんする",               {840, 3240, 3135, 405}, {},                       gothic(15.75)},
    {ControlKind::Button,        u"Command6",  u"６にちょうせんする",               {840, 3840, 3135, 405}, {},                       gothic(15.75)},
    {ControlKind::Button,        u"Command7",  u"７にちょうせんする",               {840, 4440, 3135, 405}, {},                       gothic(15.75)},
    {ControlKind::Button,        u"Command8",  u"８にちょうせんする",               {840, 5040, 3135, 405}, {},                       gothic(15.75)},
    {ControlKind::Button,        u"Command9",  u"９にちょうせんする",               {840, 5640, 3135, 405}, {},                       gothic(15.75)},
    {ControlKind::Button,        u"Command10", u"おわり",                           {3360, 6240, 1335, 495}, designColour(0x00FFFFFF)},
    // clang-format on
};
// The challenge buttons, Command1 to Command9, then Command10: the tab order too.
constexpr std::span<const ControlSpec> kChallengeButtons(kControls + 1, kChallenges);
constexpr const ControlSpec& kCommand10 = kControls[kChallenges + 1];
} // namespace

constexpr toolkit::Surroundings kSurroundings{u"とじる", u"はじめから", kKeepInView};

Form1::Form1() {
    m_window = toolkit::createWindow(
        {u"Form1", u"ぴ　こ　ら", kClientArea, designColour(0x0080FF80), gothic(20.25)}, kControls);

    std::array<TextView, kChallenges + 1> stops;
    for (int n = 1; n <= kChallenges; ++n) {
        stops[static_cast<std::size_t>(n - 1)] = kChallengeButtons[static_cast<std::size_t>(n - 1)].name;
        m_window->button(stops[static_cast<std::size_t>(n - 1)]).onClick([this, n] { openChallenge(n); });
    }
    stops.back() = kCommand10.name;
    m_window->button(kCommand10.name).onClick([this] { command10Click(); });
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
