// The contract every backend keeps, written against window.h and the probe
// alone: windows from tables, controls by name and kind, showing and raising,
// the close notice and destruction before it, timers and catching up, tab
// stops, and drawing read back as the backend keeps it. A backend is done
// when this passes on it. The clock moves only when a case moves it.

#include "catch_up.h"
#include "harness.h"
#include "probe.h"
#include "window.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace std::chrono_literals;
using contract::Row;
using toolkit::ControlKind;
using toolkit::Text;
using toolkit::TextView;
using toolkit::Window;
namespace probe = contract::probe;

namespace {

constexpr toolkit::Colour kYellow = toolkit::rgb(255, 255, 192);
constexpr toolkit::Colour kBlack = toolkit::rgb(0, 0, 0);
constexpr toolkit::Colour kWhite = toolkit::rgb(255, 255, 255);
constexpr toolkit::Colour kRed = toolkit::rgb(255, 0, 0);
constexpr toolkit::Colour kBlue = toolkit::rgb(0, 0, 255);

// One control of every kind, a frame of two options and a timer; the lower
// right of the client area (x 1500 to 4400, y 2000 to 2900) is left to drawing.
const toolkit::ControlSpec kControls[] = {
    {ControlKind::Button, u"Command1", u"いち", {120, 120, 1200, 400}},
    {ControlKind::Label, u"Label1", u"ラベル", {1500, 120, 1200, 300}, toolkit::rgb(128, 255, 128)},
    {ControlKind::BorderedLabel, u"Label2", u"わく", {1500, 500, 1200, 300}},
    {ControlKind::TextBox, u"Text1", u"", {120, 700, 900, 400}},
    {ControlKind::DisabledTextBox, u"Text2", u"0", {120, 1200, 900, 400}},
    {ControlKind::Frame, u"Frame1", u"はやさ", {1500, 900, 2000, 1000}},
    {ControlKind::Option, u"Option1", u"ふつう", {120, 300, 800, 285}, {}, {}, u"Frame1"},
    {ControlKind::Option, u"Option2", u"はやい", {1000, 300, 800, 285}, {}, {}, u"Frame1"},
    {ControlKind::Button, u"Command2", u"に", {120, 2000, 1200, 400}},
};
const toolkit::TimerSpec kTimers[] = {{u"Timer1", 10}};
const std::vector<Text> kStops = {u"Command1", u"Text1", u"Text2", u"Option1", u"Option2", u"Command2"};

// A window of the table with its stops and ふつう selected, on the test's clock, hidden.
std::unique_ptr<Window> make(TextView name = u"Contract", const std::vector<Text>& stops = kStops) {
    auto window = toolkit::createWindow({Text(name), u"けいやく", {1065, 345, 4500, 3000}, kYellow},
                                        kControls, kTimers);
    window->setTabStops(stops);
    window->option(u"Option1").setSelected(true);
    probe::useTestClock(*window, u"Timer1");
    return window;
}

std::unique_ptr<Window> open(TextView name = u"Contract") {
    auto window = make(name);
    window->showOrRaise();
    return window;
}

// Lets a window go the way an owner does, with nothing of it left to run.
void dispose(std::unique_ptr<Window>& window) {
    window.reset();
    probe::settle();
}

void windowsFromTables() {
    auto window = make();
    CONTRACT_CHECK(!probe::isShown(*window));
    CONTRACT_CHECK(!window->isClosed());
    CONTRACT_EQUAL(window->label(u"Label1").caption(), Text(u"ラベル"));
    CONTRACT_EQUAL(window->label(u"Label2").caption(), Text(u"わく"));
    CONTRACT_EQUAL(window->textBox(u"Text1").text(), Text());
    CONTRACT_EQUAL(window->textBox(u"Text2").text(), Text(u"0"));
    CONTRACT_CHECK(window->option(u"Option1").isSelected());
    CONTRACT_CHECK(!window->option(u"Option2").isSelected());
    CONTRACT_EQUAL(window->timer(u"Timer1").interval(), 10);
    CONTRACT_CHECK(!window->timer(u"Timer1").isEnabled());
    window->showOrRaise();
    CONTRACT_CHECK(probe::isShown(*window));
    dispose(window);
}

// Every getter reaches the control of its name, and a bordered label and a
// disabled text box answer as the kind they are.
void controlsByName() {
    auto window = open();
    struct {
        const char* row;
        Text name;
        Text value;
    } const labels[] = {{"label", u"Label1", u"かわった"}, {"bordered label", u"Label2", u"７"}};
    for (const auto& each : labels) {
        const Row row(each.row);
        window->label(each.name).setCaption(each.value);
        CONTRACT_EQUAL(window->label(each.name).caption(), each.value);
    }
    struct {
        const char* row;
        Text name;
        Text value;
    } const boxes[] = {{"text box", u"Text1", u"１２"}, {"disabled text box", u"Text2", u"45"}};
    for (const auto& each : boxes) {
        const Row row(each.row);
        window->textBox(each.name).setText(each.value);
        CONTRACT_EQUAL(window->textBox(each.name).text(), each.value);
    }
    {
        const Row row("selecting one option clears the other");
        window->option(u"Option2").setSelected(true);
        CONTRACT_CHECK(window->option(u"Option2").isSelected());
        CONTRACT_CHECK(!window->option(u"Option1").isSelected());
        probe::click(*window, u"Option1");
        CONTRACT_CHECK(window->option(u"Option1").isSelected());
        CONTRACT_CHECK(!window->option(u"Option2").isSelected());
    }
    {
        const Row row("a click calls every handler of its button only");
        int first = 0, second = 0, other = 0;
        window->button(u"Command1").onClick([&] { ++first; });
        window->button(u"Command1").onClick([&] { ++second; });
        window->button(u"Command2").onClick([&] { ++other; });
        probe::click(*window, u"Command1");
        CONTRACT_EQUAL(first, 1);
        CONTRACT_EQUAL(second, 1);
        CONTRACT_EQUAL(other, 0);
    }
    dispose(window);
}

void showOrRaise() {
    auto first = open(u"First");
    CONTRACT_CHECK(probe::isShown(*first));
    CONTRACT_CHECK(probe::isFront(*first));
    CONTRACT_EQUAL(probe::focus(*first), Text(u"Command1"));
    first->textBox(u"Text1").setText(u"12");
    first->textBox(u"Text1").setFocus();
    first->label(u"Label1").setCaption(u"そのまま");

    auto second = open(u"Second");
    CONTRACT_CHECK(probe::isFront(*second));
    CONTRACT_CHECK(!probe::isFront(*first));
    CONTRACT_CHECK(probe::isShown(*first));

    // Raised as it was: nothing made anew, the focus where it was left.
    first->showOrRaise();
    CONTRACT_CHECK(probe::isFront(*first));
    CONTRACT_CHECK(probe::isShown(*second));
    CONTRACT_EQUAL(probe::focus(*first), Text(u"Text1"));
    CONTRACT_EQUAL(first->textBox(u"Text1").text(), Text(u"12"));
    CONTRACT_EQUAL(first->label(u"Label1").caption(), Text(u"そのまま"));
    dispose(second);
    dispose(first);
}

enum class Close { Call, CloseBox, FromItsButton, FromATick };

void closeTellsTheOwnerLater() {
    struct {
        const char* row;
        Close how;
    } const rows[] = {{"close()", Close::Call},
                      {"the title bar's close box", Close::CloseBox},
                      {"from its own button's handler", Close::FromItsButton},
                      {"from its own timer's tick", Close::FromATick}};
    for (const auto& each : rows) {
        const Row row(each.row);
        auto window = open();
        int told = 0;
        int toldInHandler = -1;
        window->onClosed([&] { ++told; });
        toolkit::Timer& timer = window->timer(u"Timer1");
        timer.setEnabled(true);
        window->button(u"Command2").onClick([&] {
            window->close();
            toldInHandler = told;
        });
        timer.onTick([&] {
            if (each.how == Close::FromATick) {
                window->close();
                toldInHandler = told;
            }
        });
        switch (each.how) {
        case Close::Call:
            window->close();
            break;
        case Close::CloseBox:
            probe::closeBox(*window);
            break;
        case Close::FromItsButton:
            probe::click(*window, u"Command2");
            break;
        case Close::FromATick:
            probe::advance(*window, u"Timer1", 60ms);
            break;
        }
        if (each.how == Close::FromItsButton || each.how == Close::FromATick)
            CONTRACT_EQUAL(toldInHandler, 0);
        CONTRACT_CHECK(window->isClosed());
        CONTRACT_CHECK(!probe::isShown(*window));
        CONTRACT_CHECK(!timer.isEnabled());
        CONTRACT_EQUAL(told, 0);
        window->close();
        probe::settle();
        CONTRACT_EQUAL(told, 1);
        probe::settle();
        CONTRACT_EQUAL(told, 1);
        // Closed for good.
        window->showOrRaise();
        CONTRACT_CHECK(!probe::isShown(*window));
        dispose(window);
    }
}

void destroyedBeforeTheNotice() {
    {
        const Row row("destroyed after closing, before the event loop runs");
        auto window = open();
        int told = 0;
        window->onClosed([&] { ++told; });
        window->close();
        window.reset();
        probe::settle();
        CONTRACT_EQUAL(told, 0);
    }
    {
        const Row row("destroyed by its owner when told");
        auto window = open();
        window->onClosed([&] { window.reset(); });
        window->close();
        probe::settle();
        CONTRACT_CHECK(!window);
    }
    {
        const Row row("destroyed open");
        auto window = open();
        window->timer(u"Timer1").setEnabled(true);
        window.reset();
        probe::settle();
    }
}

// Counts the ticks a timer delivers to one handler.
struct Tally {
    explicit Tally(toolkit::Timer& timer) {
        timer.onTick([this] { ++ticks; });
    }
    int ticks = 0;
};

void ticksOnlyWhileEnabled() {
    auto window = open();
    toolkit::Timer& timer = window->timer(u"Timer1");
    Tally tally(timer);
    probe::advance(*window, u"Timer1", 50ms);
    CONTRACT_EQUAL(tally.ticks, 0);
    timer.setEnabled(true);
    CONTRACT_CHECK(timer.isEnabled());
    probe::advance(*window, u"Timer1", 60ms);
    CONTRACT_EQUAL(tally.ticks, 1);
    probe::advance(*window, u"Timer1", 120ms);
    CONTRACT_EQUAL(tally.ticks, 3);
    timer.setEnabled(false);
    probe::advance(*window, u"Timer1", 600ms);
    CONTRACT_EQUAL(tally.ticks, 3);
    // Switched on again, the ticks count from then.
    timer.setEnabled(true);
    probe::advance(*window, u"Timer1", 59ms);
    CONTRACT_EQUAL(tally.ticks, 3);
    probe::advance(*window, u"Timer1", 1ms);
    CONTRACT_EQUAL(tally.ticks, 4);
    dispose(window);
}

// Ticks come on the toolkit's grid: Timer1 asks for 10 ms and ticks every 60 ms.
void lateWakeUpsCatchUp() {
    struct {
        const char* row;
        int lateMs;
        int ticks;
    } const rows[] = {{"early", 59, 0},
                      {"on time", 60, 1},
                      {"a busy paint", 210, 3},
                      {"blocked for 300 ms", 300, 5},
                      {"stalled for 3 s", 3000, 50},
                      {"held for a whole game", 30000, 500},
                      {"a burst is capped", 120000, toolkit::CatchUp::kMaxBurst}};
    for (const auto& each : rows) {
        const Row row(each.row);
        auto window = open();
        toolkit::Timer& timer = window->timer(u"Timer1");
        Tally tally(timer);
        timer.setEnabled(true);
        probe::advance(*window, u"Timer1", std::chrono::milliseconds(each.lateMs));
        CONTRACT_EQUAL(tally.ticks, each.ticks);
        // The grid holds: 60 ms on, one more.
        probe::advance(*window, u"Timer1", 60ms);
        CONTRACT_EQUAL(tally.ticks, each.ticks + 1);
        dispose(window);
    }
}

// An interval finer than the toolkit's resolution ticks once per resolution; a
// coarser one keeps its own. The timer still answers the interval it was given.
void intervalsOnTheResolution() {
    struct {
        const char* row;
        int intervalMs;
        int afterMs;
        int ticks;
    } const rows[] = {{"1 ms, before the first 60", 1, 59, 0}, {"1 ms, at 60", 1, 60, 1},
                      {"10 ms, over 3 s", 10, 3000, 50},       {"60 ms, over 3 s", 60, 3000, 50},
                      {"100 ms, at 60", 100, 60, 0},           {"100 ms, over 3 s", 100, 3000, 30}};
    for (const auto& each : rows) {
        const Row row(each.row);
        const toolkit::TimerSpec timers[] = {{u"Timer1", each.intervalMs}};
        auto window = toolkit::createWindow({u"Contract", u"けいやく", {1065, 345, 4500, 3000}, kYellow},
                                            kControls, timers);
        probe::useTestClock(*window, u"Timer1");
        window->showOrRaise();
        toolkit::Timer& timer = window->timer(u"Timer1");
        CONTRACT_EQUAL(timer.interval(), each.intervalMs);
        Tally tally(timer);
        timer.setEnabled(true);
        probe::advance(*window, u"Timer1", std::chrono::milliseconds(each.afterMs));
        CONTRACT_EQUAL(tally.ticks, each.ticks);
        dispose(window);
    }
}

void burstsEndWithTheTimer() {
    {
        const Row row("switched off by the third tick");
        auto window = open();
        toolkit::Timer& timer = window->timer(u"Timer1");
        int ticks = 0;
        timer.onTick([&] {
            if (++ticks == 3)
                timer.setEnabled(false);
        });
        timer.setEnabled(true);
        probe::advance(*window, u"Timer1", 600ms);
        CONTRACT_EQUAL(ticks, 3);
        dispose(window);
    }
    {
        const Row row("a tick that switches it off still reaches every handler");
        auto window = open();
        toolkit::Timer& timer = window->timer(u"Timer1");
        timer.onTick([&] { timer.setEnabled(false); });
        Tally tally(timer);
        timer.setEnabled(true);
        probe::advance(*window, u"Timer1", 600ms);
        CONTRACT_EQUAL(tally.ticks, 1);
        dispose(window);
    }
    {
        const Row row("its window closed by the first tick");
        auto window = open();
        int ticks = 0;
        window->timer(u"Timer1").onTick([&] {
            ++ticks;
            window->close();
        });
        window->timer(u"Timer1").setEnabled(true);
        probe::advance(*window, u"Timer1", 600ms);
        CONTRACT_EQUAL(ticks, 1);
        dispose(window);
    }
    {
        const Row row("its window destroyed by the first tick");
        auto window = open();
        int ticks = 0;
        Window* raw = window.get();
        window->timer(u"Timer1").onTick([&] {
            ++ticks;
            window.reset();
        });
        window->timer(u"Timer1").setEnabled(true);
        probe::advance(*raw, u"Timer1", 600ms);
        CONTRACT_EQUAL(ticks, 1);
        CONTRACT_CHECK(!window);
        probe::settle();
    }
}

void tabStops() {
    const std::vector<Text> disabledFirst = {u"Text2", u"Command1", u"Text1", u"Command2"};
    struct {
        const char* row;
        std::vector<Text> stops;
        const char16_t* selected;
        bool backwards;
        std::vector<Text> walk; // the opening stop, then one per Tab
    } const rows[] = {
        {"forwards, ふつう stands for its frame",
         kStops,
         u"Option1",
         false,
         {u"Command1", u"Text1", u"Option1", u"Command2", u"Command1"}},
        {"forwards, はやい stands for its frame",
         kStops,
         u"Option2",
         false,
         {u"Command1", u"Text1", u"Option2", u"Command2", u"Command1"}},
        {"backwards round the window",
         kStops,
         u"Option1",
         true,
         {u"Command1", u"Command2", u"Option1", u"Text1", u"Command1"}},
        {"a disabled first stop is none",
         disabledFirst,
         u"Option1",
         false,
         {u"Command1", u"Text1", u"Command2", u"Command1"}},
    };
    for (const auto& each : rows) {
        const Row row(each.row);
        auto window = make(u"Contract", each.stops);
        window->option(each.selected).setSelected(true);
        window->showOrRaise();
        CONTRACT_EQUAL(probe::focus(*window), each.walk.front());
        for (std::size_t step = 1; step < each.walk.size(); ++step) {
            probe::pressTab(*window, each.backwards);
            CONTRACT_EQUAL(probe::focus(*window), each.walk[step]);
        }
        dispose(window);
    }
}

void drawing() {
    struct Probe {
        int x, y;
        toolkit::Colour colour;
    };
    struct {
        const char* row;
        std::function<void(toolkit::Surface&)> draw;
        std::vector<Probe> expect;
    } const rows[] = {
        {"a box holds both corners",
         [](toolkit::Surface& s) { s.box(1800, 2100, 2400, 2400, kBlue); },
         {{1800, 2100, kBlue},
          {2400, 2400, kBlue},
          {2100, 2250, kBlue},
          {2415, 2400, kYellow},
          {2400, 2415, kYellow},
          {1785, 2100, kYellow}}},
        {"corners the other way round make the same box",
         [](toolkit::Surface& s) { s.box(2400, 2400, 1800, 2100, kRed); },
         {{1800, 2100, kRed}, {2400, 2400, kRed}, {2415, 2415, kYellow}}},
        {"a line holds both ends",
         [](toolkit::Surface& s) { s.line(1800, 2500, 3000, 2500, kRed); },
         {{1800, 2500, kRed},
          {2400, 2500, kRed},
          {3000, 2500, kRed},
          {3030, 2500, kYellow},
          {2400, 2530, kYellow}}},
        {"a slanting line holds both ends and the cells between",
         [](toolkit::Surface& s) { s.line(1800, 2100, 2400, 2700, kBlue); },
         {{1800, 2100, kBlue},
          {2100, 2400, kBlue},
          {2400, 2700, kBlue},
          {2400, 2100, kYellow},
          {2415, 2715, kYellow}}},
        {"a steep line runs its whole length",
         [](toolkit::Surface& s) { s.line(4200, 2850, 4000, 2050, kRed); },
         {{4200, 2850, kRed}, {4000, 2050, kRed}, {4200, 2050, kYellow}}},
        {"a circle is an outline",
         [](toolkit::Surface& s) { s.circle(3300, 2450, 300, kBlue); },
         {{3300, 2150, kBlue},
          {3300, 2750, kBlue},
          {3000, 2450, kBlue},
          {3600, 2450, kBlue},
          {3300, 2450, kYellow}}},
        {"a point is the foreground colour",
         [](toolkit::Surface& s) { s.point(4000, 2200); },
         {{4000, 2200, kBlack}, {4015, 2200, kYellow}}},
        {"later drawing covers earlier",
         [](toolkit::Surface& s) {
             s.box(1800, 2100, 2400, 2400, kRed);
             s.box(2100, 2100, 2400, 2400, kBlue);
         },
         {{1800, 2100, kRed}, {2100, 2250, kBlue}, {2400, 2400, kBlue}}},
        {"printed text has no background",
         [](toolkit::Surface& s) {
             s.box(1500, 2000, 4400, 2900, kWhite);
             s.setPrintFontSize(9);
             s.point(1600, 2100);
             s.print(u"あ");
         },
         {{4300, 2800, kWhite}, {1600, 2800, kWhite}}},
    };
    for (const auto& each : rows) {
        const Row row(each.row);
        auto window = open();
        each.draw(window->surface());
        for (const Probe& at : each.expect) {
            const Row where("at " + std::to_string(at.x) + ", " + std::to_string(at.y));
            CONTRACT_EQUAL(probe::pixel(*window, at.x, at.y), at.colour);
        }
        dispose(window);
    }
}

const std::vector<contract::Case> kCases = {
    {"windows from tables", windowsFromTables},
    {"controls by name", controlsByName},
    {"show or raise", showOrRaise},
    {"close tells the owner later", closeTellsTheOwnerLater},
    {"destroyed before the notice", destroyedBeforeTheNotice},
    {"ticks only while enabled", ticksOnlyWhileEnabled},
    {"late wake-ups catch up", lateWakeUpsCatchUp},
    {"intervals on the resolution", intervalsOnTheResolution},
    {"bursts end with the timer", burstsEndWithTheTimer},
    {"tab stops", tabStops},
    {"drawing", drawing},
};

// Asking for what the tables lack ends the program in every build, naming
// what was asked for. Each runs alone: the process is not to survive it.
struct Misuse {
    const char* name;
    const char* message; // part of what the failure must say
    std::function<void(Window&)> ask;
};
const std::vector<Misuse> kMisuses = {
    {"missing-button", "\"Command9\" in window \"Contract\"", [](Window& w) { w.button(u"Command9"); }},
    {"missing-label", "\"Label9\" in window \"Contract\"", [](Window& w) { w.label(u"Label9"); }},
    {"missing-text-box", "\"Text9\" in window \"Contract\"", [](Window& w) { w.textBox(u"Text9"); }},
    {"missing-option", "\"Option9\" in window \"Contract\"", [](Window& w) { w.option(u"Option9"); }},
    {"missing-timer", "\"Timer2\" in window \"Contract\"", [](Window& w) { w.timer(u"Timer2"); }},
    {"misspelt-stop", "\"Comand1\" in window \"Contract\"", [](Window& w) { w.setTabStops({u"Comand1"}); }},
    {"label-as-button", "\"Label1\" in window \"Contract\"", [](Window& w) { w.button(u"Label1"); }},
    {"frame-as-option", "\"Frame1\" in window \"Contract\"", [](Window& w) { w.option(u"Frame1"); }},
    {"button-as-text-box", "\"Command1\" in window \"Contract\"", [](Window& w) { w.textBox(u"Command1"); }},
};
// Not a misuse: what checks the misuses must see this one survive.
const Misuse kRightNameAndKind = {"right-name-and-kind", "survived",
                                  [](Window& w) { w.button(u"Command1"); }};

// Lists the misuses for the script that runs them one by one: "name ends" or "name lives".
int listMisuses() {
    for (const Misuse& each : kMisuses)
        std::printf("%s ends\n", each.name);
    std::printf("%s lives\n", kRightNameAndKind.name);
    return 0;
}

int misuse(std::string_view name) {
    std::vector<Misuse> all = kMisuses;
    all.push_back(kRightNameAndKind);
    for (const Misuse& each : all) {
        if (name != each.name)
            continue;
        std::printf("expect: %s\n", each.message);
        std::fflush(stdout);
        auto window = make();
        each.ask(*window);
        std::printf("survived: %s\n", each.name);
        return 0;
    }
    std::printf("no misuse named %.*s\n", static_cast<int>(name.size()), name.data());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    return probe::host(argc, argv, [](const std::vector<std::string>& arguments) {
        if (arguments.size() == 2 && arguments[0] == "--misuse")
            return misuse(arguments[1]);
        if (arguments.size() == 1 && arguments[0] == "--misuses")
            return listMisuses();
        return contract::runCases(probe::backend(), kCases);
    });
}
