// The contract every backend keeps, written against window.h and the probe
// alone: windows from tables, controls by name and kind, fonts and what a
// screen reader is told, showing, raising and activating, the close notice and
// destruction before it, timers and catching up, the keys (Tab, Enter, Space,
// the arrows, typing), the end of the program, and drawing read back as the
// backend keeps it. A backend is done when this passes on it. The clock moves
// only when a case moves it.

#define DOCTEST_CONFIG_IMPLEMENT
#include "catch_up.h"
#include "checks.h"
#include "probe.h"
#include "program.h"
#include "window.h"

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace std::chrono_literals;
using toolkit::ControlKind;
using toolkit::Text;
using toolkit::TextView;
using toolkit::Window;
namespace probe = contract::probe;

namespace {

// The window's background in these cases, so a pixel still yellow in the drawing rows is one the
// drawing left alone.
constexpr toolkit::Colour kYellow = toolkit::rgb(255, 255, 192);
// The foreground colour that point() is expected to use, as no call on the surface sets one.
constexpr toolkit::Colour kBlack = toolkit::rgb(0, 0, 0);
constexpr toolkit::Colour kWhite = toolkit::rgb(255, 255, 255);
constexpr toolkit::Colour kRed = toolkit::rgb(255, 0, 0);
constexpr toolkit::Colour kBlue = toolkit::rgb(0, 0, 255);

// One control of every kind, a frame of two options, a label in a font of its
// own and a timer; the lower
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
    {ControlKind::Label, u"Label3", u"じ", {2800, 120, 1500, 300}, {}, toolkit::gothic(18)},
};
// Asks for 10 ms but is expected to tick every 60, so the tick counts below divide by 60: 600 ms
// is ten ticks.
const toolkit::TimerSpec kTimers[] = {{u"Timer1", 10}};
// Six names that make four stops: Text2 is disabled and is passed over, and Option1 and Option2
// share the one stop of their frame.
const std::vector<TextView> kStops = {u"Command1", u"Text1", u"Text2", u"Option1", u"Option2", u"Command2"};

// A window of the table with its stops and ふつう selected, on the test's clock, hidden.
std::unique_ptr<Window> make(TextView name = u"Contract", const std::vector<TextView>& stops = kStops) {
    // Text(name) is a temporary that ends with this statement. That is enough, because a window
    // copies its own name; the names in kControls and kTimers are kept as views and have to
    // outlive the window, which those constants do.
    auto window = toolkit::createWindow({Text(name), u"けいやく", {1065, 345, 4500, 3000}, kYellow},
                                        kControls, kTimers);
    window->setTabStops(stops);
    window->option(u"Option1").setSelected(true);
    // The test's clock goes in before any case enables Timer1, so the time a timer counts is what
    // probe::advance gives it and not how long the case takes to run.
    probe::useTestClock(*window, u"Timer1");
    return window;
}

std::unique_ptr<Window> open(TextView name = u"Contract") {
    auto window = make(name);
    // Opening moves the focus to the first stop, so the stops and the selected option have to be
    // set before this, as make() does.
    window->showOrRaise();
    return window;
}

// Lets a window go the way an owner does, with nothing of it left to run.
void dispose(std::unique_ptr<Window>& window) {
    // The window goes first and the event loop runs after it, so anything the window left queued
    // is met with the window already gone, and not in the middle of the next case or row.
    window.reset();
    probe::settle();
}

TEST_CASE("windows from tables") {
    auto window = make();
    // Creation alone must not put the window on the screen. The table's values are read while it
    // is still hidden, so the controls have to exist before the first showing.
    CHECK(!probe::isShown(*window));
    CHECK(!window->isClosed());
    CHECK(window->label(u"Label1").caption() == Text(u"ラベル"));
    CHECK(window->label(u"Label2").caption() == Text(u"わく"));
    CHECK(window->textBox(u"Text1").text() == Text());
    CHECK(window->textBox(u"Text2").text() == Text(u"0"));
    CHECK(window->option(u"Option1").isSelected());
    CHECK(!window->option(u"Option2").isSelected());
    // The interval given in the table, not the 60 ms the timer really ticks at.
    CHECK(window->timer(u"Timer1").interval() == 10);
    CHECK(!window->timer(u"Timer1").isEnabled());
    window->showOrRaise();
    CHECK(probe::isShown(*window));
    dispose(window);
}

// Every getter reaches the control of its name, and a bordered label and a
// disabled text box answer as the kind they are.
TEST_CASE("controls by name") {
    auto window = open();
    struct {
        const char* row;
        Text name;
        Text value;
    } const labels[] = {{"label", u"Label1", u"かわった"}, {"bordered label", u"Label2", u"７"}};
    for (const auto& each : labels) {
        // doctest prints an INFO when a check in the same scope fails, so each row names itself in
        // the log without a message on every CHECK.
        INFO(each.row);
        window->label(each.name).setCaption(each.value);
        CHECK(window->label(each.name).caption() == each.value);
    }
    struct {
        const char* row;
        Text name;
        Text value;
    } const boxes[] = {{"text box", u"Text1", u"１２"}, {"disabled text box", u"Text2", u"45"}};
    for (const auto& each : boxes) {
        INFO(each.row);
        window->textBox(each.name).setText(each.value);
        CHECK(window->textBox(each.name).text() == each.value);
    }
    {
        INFO("selecting one option clears the other");
        // Selected by the program here and by a click below: both ways have to clear the other
        // option of the frame.
        window->option(u"Option2").setSelected(true);
        CHECK(window->option(u"Option2").isSelected());
        CHECK(!window->option(u"Option1").isSelected());
        probe::click(*window, u"Option1");
        CHECK(window->option(u"Option1").isSelected());
        CHECK(!window->option(u"Option2").isSelected());
    }
    {
        INFO("a click calls every handler of its button only");
        // Two handlers on one button and one on another: a second onClick must add to the first,
        // not replace it. The counters end with this block while the window keeps the handlers
        // that refer to them, so nothing after the block may click these buttons.
        int first = 0, second = 0, other = 0;
        window->button(u"Command1").onClick([&] { ++first; });
        window->button(u"Command1").onClick([&] { ++second; });
        window->button(u"Command2").onClick([&] { ++other; });
        probe::click(*window, u"Command1");
        CHECK(first == 1);
        CHECK(second == 1);
        CHECK(other == 0);
    }
    dispose(window);
}

TEST_CASE("show or raise") {
    auto first = open(u"First");
    CHECK(probe::isShown(*first));
    CHECK(probe::isFront(*first));
    CHECK(probe::focus(*first) == Text(u"Command1"));
    // The text, the focus and the caption are all moved away from what the table gives, so a
    // window rebuilt on raising would show itself by falling back to an empty box, Command1 and
    // ラベル.
    first->textBox(u"Text1").setText(u"12");
    first->textBox(u"Text1").setFocus();
    first->label(u"Label1").setCaption(u"そのまま");

    auto second = open(u"Second");
    CHECK(probe::isFront(*second));
    CHECK(!probe::isFront(*first));
    // Losing the front is not being hidden: the first window stays on the screen behind the
    // second.
    CHECK(probe::isShown(*first));

    // Raised as it was: nothing made anew, the focus where it was left.
    first->showOrRaise();
    // The front passes back without closing or hiding the second window.
    CHECK(probe::isFront(*first));
    CHECK(probe::isShown(*second));
    CHECK(probe::focus(*first) == Text(u"Text1"));
    CHECK(first->textBox(u"Text1").text() == Text(u"12"));
    CHECK(first->label(u"Label1").caption() == Text(u"そのまま"));
    dispose(second);
    dispose(first);
}

// Two ways from outside and two from inside a handler of the window. The inside ones are the
// harder for a backend, since it must close a window whose own code is still on the stack.
enum class Close { Call, CloseBox, FromItsButton, FromATick };

TEST_CASE("close tells the owner later") {
    struct {
        const char* row;
        Close how;
    } const rows[] = {{"close()", Close::Call},
                      {"the title bar's close box", Close::CloseBox},
                      {"from its own button's handler", Close::FromItsButton},
                      {"from its own timer's tick", Close::FromATick}};
    for (const auto& each : rows) {
        INFO(each.row);
        auto window = open();
        int told = 0;
        // Starts at -1 so that a handler that never ran is told apart from one that ran and saw no
        // notice yet, which leaves 0.
        int toldInHandler = -1;
        window->onClosed([&] { ++told; });
        toolkit::Timer& timer = window->timer(u"Timer1");
        // Enabled in every row, so that the check after closing shows that the close itself
        // stopped the timer, whichever way it came.
        timer.setEnabled(true);
        window->button(u"Command2").onClick([&] {
            window->close();
            toldInHandler = told;
        });
        timer.onTick([&] {
            // The handler is there in all four rows but closes the window in its own row alone, so
            // the other rows test their own way of closing.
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
            // One period of the 60 ms grid, so exactly one tick falls due and it closes the
            // window.
            probe::advance(*window, u"Timer1", 60ms);
            break;
        }
        if (each.how == Close::FromItsButton || each.how == Close::FromATick)
            CHECK(toldInHandler == 0);
        // By now the window must be closed, hidden and its timer off, all before the event loop
        // runs. The notice alone has to wait, so told is still 0 here.
        CHECK(window->isClosed());
        CHECK(!probe::isShown(*window));
        CHECK(!timer.isEnabled());
        CHECK(told == 0);
        // Closing twice must not give two notices. The first settle() delivers the one that is
        // due, and the second shows that nothing more was queued.
        window->close();
        probe::settle();
        CHECK(told == 1);
        probe::settle();
        CHECK(told == 1);
        // Closed for good.
        window->showOrRaise();
        // A closed window ignores showOrRaise(), though the object is still alive and may still be
        // asked about its state.
        CHECK(!probe::isShown(*window));
        dispose(window);
    }
}

TEST_CASE("destroyed before the notice") {
    {
        INFO("destroyed after closing, before the event loop runs");
        auto window = open();
        int told = 0;
        window->onClosed([&] { ++told; });
        window->close();
        // The notice is already owed when the window goes. Destruction has to cancel it, or the
        // event loop would call into a window that no longer exists.
        window.reset();
        probe::settle();
        CHECK(told == 0);
    }
    {
        INFO("destroyed by its owner when told");
        auto window = open();
        // The handler destroys the window that is calling it, as an owner may. A backend must
        // therefore not touch the window again once this handler returns.
        window->onClosed([&] { window.reset(); });
        window->close();
        probe::settle();
        CHECK(!window);
    }
    {
        INFO("destroyed open");
        auto window = open();
        // A running timer makes this the hard case: its wake-ups must end with the window, or
        // settle() could meet one for a timer already destroyed.
        window->timer(u"Timer1").setEnabled(true);
        window.reset();
        probe::settle();
    }
}

// Counts the ticks a timer delivers to one handler.
struct Tally {
    // The handler keeps this object's address, so a Tally must neither be copied nor moved and
    // must outlast the last tick. The cases dispose of the window before their Tally leaves scope,
    // which keeps that order.
    explicit Tally(toolkit::Timer& timer) {
        timer.onTick([this] { ++ticks; });
    }
    int ticks = 0;
};

TEST_CASE("ticks only while enabled") {
    auto window = open();
    toolkit::Timer& timer = window->timer(u"Timer1");
    Tally tally(timer);
    // The clock moves while the timer is off, and this time must not count later: the first tick
    // is due 60 ms after enabling, not 10 ms.
    probe::advance(*window, u"Timer1", 50ms);
    CHECK(tally.ticks == 0);
    timer.setEnabled(true);
    CHECK(timer.isEnabled());
    probe::advance(*window, u"Timer1", 60ms);
    CHECK(tally.ticks == 1);
    // 120 ms is two periods delivered by one advance, so the count goes from 1 to 3.
    probe::advance(*window, u"Timer1", 120ms);
    CHECK(tally.ticks == 3);
    timer.setEnabled(false);
    // 600 ms would be ten ticks for a running timer. None comes now, and none may be owed when it
    // is switched on again.
    probe::advance(*window, u"Timer1", 600ms);
    CHECK(tally.ticks == 3);
    // Switched on again, the ticks count from then.
    timer.setEnabled(true);
    // 59 ms after enabling is one short of a period, and the single millisecond that follows
    // completes it. This pins the new start to the moment of enabling, not to the old grid.
    probe::advance(*window, u"Timer1", 59ms);
    CHECK(tally.ticks == 3);
    probe::advance(*window, u"Timer1", 1ms);
    CHECK(tally.ticks == 4);
    dispose(window);
}

// Ticks come on the toolkit's grid: Timer1 asks for 10 ms and ticks every 60 ms.
TEST_CASE("late wake-ups catch up") {
    struct {
        // Each row makes one late wake-up and expects the whole periods in it: 210 / 60 gives 3
        // with 30 ms over, and 3000 / 60 gives 50. The last row covers 2000 periods but expects
        // kMaxBurst.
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
        INFO(each.row);
        auto window = open();
        toolkit::Timer& timer = window->timer(u"Timer1");
        Tally tally(timer);
        timer.setEnabled(true);
        // The whole delay is passed in one call, standing for an event loop that was held up that
        // long. Every tick due has to come from it.
        probe::advance(*window, u"Timer1", std::chrono::milliseconds(each.lateMs));
        CHECK(tally.ticks == each.ticks);
        // The grid holds: 60 ms on, one more.
        probe::advance(*window, u"Timer1", 60ms);
        // The remainder is kept, so lateness does not shift the grid: after 59 ms another 60 make
        // 119, one tick in all, and after 210 they make 270, which is four. After the capped burst
        // it is also one more, so the ticks that were cut off are not paid later.
        CHECK(tally.ticks == each.ticks + 1);
        dispose(window);
    }
}

// An interval finer than the toolkit's resolution ticks once per resolution; a
// coarser one keeps its own. The timer still answers the interval it was given.
TEST_CASE("intervals on the resolution") {
    struct {
        // The 1 ms and 10 ms rows tick every 60 ms, so 3000 ms gives 50. A 100 ms interval is not
        // rounded to the grid: nothing has come at 60 ms, and 3000 ms gives 30.
        const char* row;
        int intervalMs;
        int afterMs;
        int ticks;
    } const rows[] = {{"1 ms, before the first 60", 1, 59, 0}, {"1 ms, at 60", 1, 60, 1},
                      {"10 ms, over 3 s", 10, 3000, 50},       {"60 ms, over 3 s", 60, 3000, 50},
                      {"100 ms, at 60", 100, 60, 0},           {"100 ms, over 3 s", 100, 3000, 30}};
    for (const auto& each : rows) {
        INFO(each.row);
        // The table is built for each row because the interval is part of the design and the Timer
        // interface has no way to change it.
        const toolkit::TimerSpec timers[] = {{u"Timer1", each.intervalMs}};
        auto window = toolkit::createWindow({u"Contract", u"けいやく", {1065, 345, 4500, 3000}, kYellow},
                                            kControls, timers);
        // This window does not come from make(), so it needs the test's clock put in here, before
        // its timer is enabled.
        probe::useTestClock(*window, u"Timer1");
        window->showOrRaise();
        toolkit::Timer& timer = window->timer(u"Timer1");
        CHECK(timer.interval() == each.intervalMs);
        Tally tally(timer);
        timer.setEnabled(true);
        probe::advance(*window, u"Timer1", std::chrono::milliseconds(each.afterMs));
        CHECK(tally.ticks == each.ticks);
        dispose(window);
    }
}

TEST_CASE("bursts end with the timer") {
    {
        INFO("switched off by the third tick");
        auto window = open();
        toolkit::Timer& timer = window->timer(u"Timer1");
        int ticks = 0;
        timer.onTick([&] {
            // Ten ticks are due in the 600 ms below. The burst must look at the timer again after
            // each one, so switching it off in the third drops the other seven.
            if (++ticks == 3)
                timer.setEnabled(false);
        });
        timer.setEnabled(true);
        probe::advance(*window, u"Timer1", 600ms);
        CHECK(ticks == 3);
        dispose(window);
    }
    {
        INFO("a tick that switches it off still reaches every handler");
        auto window = open();
        toolkit::Timer& timer = window->timer(u"Timer1");
        // Registered before the Tally, so the timer is already off when the Tally's turn comes. A
        // tick that has begun still goes to all its handlers; the nine after it do not start.
        timer.onTick([&] { timer.setEnabled(false); });
        Tally tally(timer);
        timer.setEnabled(true);
        probe::advance(*window, u"Timer1", 600ms);
        CHECK(tally.ticks == 1);
        dispose(window);
    }
    {
        INFO("its window closed by the first tick");
        auto window = open();
        int ticks = 0;
        window->timer(u"Timer1").onTick([&] {
            ++ticks;
            // Closing stops the timer at once, even in the middle of a burst, so the other nine
            // ticks due are dropped while the window object lives on.
            window->close();
        });
        window->timer(u"Timer1").setEnabled(true);
        probe::advance(*window, u"Timer1", 600ms);
        CHECK(ticks == 1);
        dispose(window);
    }
    {
        INFO("its window destroyed by the first tick");
        auto window = open();
        int ticks = 0;
        // The handler empties the unique_ptr while advance() is still working, so advance() is
        // given the window through a plain pointer. That pointer is dead after the call and is not
        // used again.
        Window* raw = window.get();
        window->timer(u"Timer1").onTick([&] {
            // Counted before the reset, as the window that holds this handler is gone afterwards
            // and the handler's captures may have gone with it.
            ++ticks;
            window.reset();
        });
        window->timer(u"Timer1").setEnabled(true);
        probe::advance(*raw, u"Timer1", 600ms);
        CHECK(ticks == 1);
        CHECK(!window);
        probe::settle();
    }
}

TEST_CASE("tab stops") {
    // Names the disabled box first, so the opening focus has to pass over it to Command1, and the
    // walk has to pass over it again when it comes round.
    const std::vector<TextView> disabledFirst = {u"Text2", u"Command1", u"Text1", u"Command2"};
    struct {
        const char* row;
        std::vector<TextView> stops;
        const char16_t* selected;
        bool backwards;
        // The last entry repeats the first, so each walk also proves that the stops form a ring.
        // Backwards from Command1 goes to Command2, the last stop.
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
        INFO(each.row);
        auto window = make(u"Contract", each.stops);
        // make() has already selected Option1. Choosing again before the window is shown tests
        // that the frame's stop follows the current selection and not the first option in the
        // list.
        window->option(each.selected).setSelected(true);
        window->showOrRaise();
        CHECK(probe::focus(*window) == each.walk.front());
        for (std::size_t step = 1; step < each.walk.size(); ++step) {
            probe::press(*window, each.backwards ? probe::Key::BackTab : probe::Key::Tab);
            CHECK(probe::focus(*window) == each.walk[step]);
        }
        dispose(window);
    }
}

// Every control shows its text in its design's font, or the window's where it
// gives none; the face may be a stand-in the platform found for the design's.
TEST_CASE("fonts") {
    const auto isFaceOf = [](const Text& shown, TextView design) {
        if (shown == design)
            return true;
        for (TextView standIn : toolkit::standInFaces(design)) {
            if (shown == standIn)
                return true;
        }
        return false;
    };
    struct {
        const char* row;
        // An empty spec here and a font of the window's own below show the order of choice: the
        // control's font first, then the window's, then the toolkit's default. Label3 keeps its 18
        // points whatever its window has.
        toolkit::FontSpec windowFont; // empty: the toolkit's default
        Text control;
        toolkit::FontSpec expect;
    } const rows[] = {
        {"a button in the default window font", {}, u"Command1", toolkit::defaultWindowFont()},
        {"a text box in the default window font", {}, u"Text1", toolkit::defaultWindowFont()},
        {"a frame in the default window font", {}, u"Frame1", toolkit::defaultWindowFont()},
        {"an option in the default window font", {}, u"Option2", toolkit::defaultWindowFont()},
        {"a label in its own font", {}, u"Label3", toolkit::gothic(18)},
        {"a button in its window's own font", toolkit::pGothic(9), u"Command1", toolkit::pGothic(9)},
        {"a bordered label in its window's own font", toolkit::pGothic(9), u"Label2", toolkit::pGothic(9)},
        {"a label's own font whatever its window's", toolkit::pGothic(9), u"Label3", toolkit::gothic(18)},
    };
    for (const auto& each : rows) {
        INFO(each.row);
        auto window = toolkit::createWindow(
            {u"Contract", u"けいやく", {1065, 345, 4500, 3000}, kYellow, each.windowFont}, kControls,
            kTimers);
        window->showOrRaise();
        const probe::Font shown = probe::font(*window, each.control);
        CHECK(isFaceOf(shown.face, each.expect.face));
        // The tolerance is about a tenth of a point at 9 points and a fifth at 18, which leaves
        // room for a size that has been through whole pixels and back.
        CHECK(shown.points == doctest::Approx(each.expect.points).epsilon(0.01));
        // 400 is the normal weight on the usual scale, where 700 is bold.
        CHECK(shown.weight == 400);
        dispose(window);
    }
}

TEST_CASE("what a screen reader is told") {
    auto window = open();
    for (const Text name : {u"Command1", u"Text1", u"Option2", u"Label1"}) {
        INFO(toolkit::utf8(name));
        // The getter is picked by the name's prefix, and any other prefix falls through to
        // label(), so a new name in the list needs its branch here. Option and Label have just the
        // base Control in common, which is why the option's branch is cast to give the expression
        // one type.
        toolkit::Control& control =
            name.starts_with(u"Command")  ? static_cast<toolkit::Control&>(window->button(name))
            : name.starts_with(u"Text")   ? window->textBox(name)
            : name.starts_with(u"Option") ? static_cast<toolkit::Control&>(window->option(name))
                                          : window->label(name);
        control.setAccessibleName(u"こたえ１");
        control.setAccessibleDescription(u"せいかい");
        CHECK(probe::accessibleName(*window, name) == Text(u"こたえ１"));
        CHECK(probe::accessibleDescription(*window, name) == Text(u"せいかい"));
        // A second setting has to replace the first, and an empty description has to clear the old
        // one, not leave it standing.
        control.setAccessibleName(u"こたえ２");
        control.setAccessibleDescription(u"");
        CHECK(probe::accessibleName(*window, name) == Text(u"こたえ２"));
        CHECK(probe::accessibleDescription(*window, name) == Text());
    }
    dispose(window);
}

// The focus starts on Command1; Text1 is the next stop.
TEST_CASE("typing, and what Tab selects") {
    {
        INFO("typed keys go into the focused box");
        auto window = open();
        probe::press(*window, probe::Key::Tab);
        // Typed at the window, not at a named control: the text reaches Text1 only because the Tab
        // before it moved the focus there.
        probe::type(*window, u"12");
        CHECK(window->textBox(u"Text1").text() == Text(u"12"));
        dispose(window);
    }
    struct {
        const char* row;
        probe::Key key;
        // The stop next to Text1 on the side the key comes from: Tab enters it from Command1,
        // Shift+Tab from Option1.
        const char16_t* from;
    } const rows[] = {{"Tab", probe::Key::Tab, u"Command1"}, {"Shift+Tab", probe::Key::BackTab, u"Option1"}};
    for (const auto& each : rows) {
        INFO(each.row, " enters a box selecting all it holds, and typing replaces it");
        auto window = open();
        window->textBox(u"Text1").setText(u"45");
        // The Tab row is there already. The other takes two steps, through Text1 to Option1, and
        // then goes back. The name in the row must be a stop of the window, or this loop would not
        // end.
        while (probe::focus(*window) != each.from)
            probe::press(*window, probe::Key::Tab);
        probe::press(*window, each.key);
        CHECK(probe::focus(*window) == Text(u"Text1"));
        CHECK(probe::selectedText(*window, u"Text1") == Text(u"45"));
        // One character over a selected 45 leaves 7. Had the box been entered without selecting,
        // the old digits would still be there.
        probe::type(*window, u"7");
        CHECK(window->textBox(u"Text1").text() == Text(u"7"));
        dispose(window);
    }
    {
        INFO("a box the program focuses keeps its text unselected");
        auto window = open();
        window->textBox(u"Text1").setText(u"45");
        // The same box and text as above, but focused by the program: selecting everything belongs
        // to the Tab key, not to gaining the focus.
        window->textBox(u"Text1").setFocus();
        CHECK(probe::focus(*window) == Text(u"Text1"));
        CHECK(probe::selectedText(*window, u"Text1") == Text());
        dispose(window);
    }
}

TEST_CASE("Enter and Space press the focused button, once each") {
    auto window = open();
    int first = 0, second = 0;
    window->button(u"Command1").onClick([&] { ++first; });
    window->button(u"Command2").onClick([&] { ++second; });
    // Command1 has the focus from opening. Each key must count once, which fails if a backend
    // presses the button both on the key going down and on its coming up.
    probe::press(*window, probe::Key::Enter);
    CHECK(first == 1);
    probe::press(*window, probe::Key::Space);
    CHECK(first == 2);
    CHECK(second == 0);
    // Pressing a button by key leaves the focus on it, which the next block counts on: one Tab
    // from here reaches Text1.
    CHECK(probe::focus(*window) == Text(u"Command1"));
    {
        INFO("Enter in a box presses nothing and leaves its text");
        probe::press(*window, probe::Key::Tab);
        probe::type(*window, u"3");
        // There is no default button: Enter in a box must not reach Command1, and must not add a
        // line break to the text either.
        probe::press(*window, probe::Key::Enter);
        CHECK(first == 2);
        CHECK(second == 0);
        CHECK(window->textBox(u"Text1").text() == Text(u"3"));
    }
    dispose(window);
}

TEST_CASE("the arrows move round a frame's options, selecting as they go") {
    auto window = open();
    window->showOrRaise();
    // Two steps from Command1, by way of Text1, reach the frame, whose stop is the selected
    // Option1.
    probe::press(*window, probe::Key::Tab);
    probe::press(*window, probe::Key::Tab);
    CHECK(probe::focus(*window) == Text(u"Option1"));
    struct {
        probe::Key key;
        // With two options each arrow lands on the other one. Down goes from Option1 to Option2,
        // Right wraps to Option1, and Up wraps the other way to Option2; two Lefts then end on
        // Option2, which the block below expects to find selected.
        const char16_t* to;
    } const steps[] = {{probe::Key::Down, u"Option2"},
                       {probe::Key::Right, u"Option1"},
                       {probe::Key::Up, u"Option2"},
                       {probe::Key::Left, u"Option1"},
                       {probe::Key::Left, u"Option2"}};
    for (const auto& step : steps) {
        INFO("to ", toolkit::utf8(step.to));
        probe::press(*window, step.key);
        CHECK(probe::focus(*window) == Text(step.to));
        CHECK(window->option(step.to).isSelected());
        // Comparing with a Text compares the characters; two plain literals would compare as
        // pointers.
        CHECK(window->option(step.to == Text(u"Option1") ? u"Option2" : u"Option1").isSelected() == false);
    }
    {
        INFO("in a box the arrows leave the options alone");
        // Back from the frame's stop to Text1. Leaving the frame must not disturb its selection,
        // and neither may Down once the focus is in a box.
        probe::press(*window, probe::Key::BackTab);
        CHECK(probe::focus(*window) == Text(u"Text1"));
        probe::press(*window, probe::Key::Down);
        CHECK(probe::focus(*window) == Text(u"Text1"));
        CHECK(window->option(u"Option2").isSelected());
    }
    dispose(window);
}

TEST_CASE("a window brought to the front gets back the control it had") {
    auto first = open(u"First");
    first->textBox(u"Text1").setText(u"12");
    first->textBox(u"Text1").setFocus();
    auto second = open(u"Second");
    // Both windows now have their focus in a box called Text1, so the checks below can tell
    // whether a typed key went to the right window and not just to the right name.
    probe::press(*second, probe::Key::Tab);
    CHECK(probe::isFront(*second));
    CHECK(probe::focus(*second) == Text(u"Text1"));

    // Activated from outside the program's calls, unlike showOrRaise(), and the focus has to come
    // back all the same.
    probe::activate(*first);
    CHECK(probe::isFront(*first));
    CHECK(probe::focus(*first) == Text(u"Text1"));
    probe::type(*first, u"3");
    // Only the length is checked, 12 and one more character, because the contract leaves open
    // where the caret stands when the focus returns.
    CHECK(first->textBox(u"Text1").text().size() == 3);
    CHECK(second->textBox(u"Text1").text() == Text());

    probe::activate(*second);
    CHECK(probe::focus(*second) == Text(u"Text1"));
    dispose(second);
    dispose(first);
}

TEST_CASE("a window destroyed by its own button's handler") {
    struct {
        const char* row;
        bool byKey;
    } const rows[] = {{"clicked", false}, {"pressed by Enter", true}};
    for (const auto& each : rows) {
        INFO(each.row);
        auto window = open();
        // Kept because the handler empties window while the click or key press is still being
        // delivered. It is used to start that delivery and not afterwards.
        Window* raw = window.get();
        int told = 0, later = 0;
        window->onClosed([&] { ++told; });
        window->button(u"Command1").onClick([&] { window.reset(); });
        // Registered after the handler that destroys the window, so its turn comes when the button
        // is already gone. The backend has to stop there: later stays 0.
        window->button(u"Command1").onClick([&] { ++later; });
        if (each.byKey)
            probe::press(*raw, probe::Key::Enter);
        else
            probe::click(*raw, u"Command1");
        CHECK(!window);
        probe::settle();
        // The window was destroyed without being closed first, so its owner is owed no notice.
        CHECK(told == 0);
        CHECK(later == 0);
    }
}

// Ends the windows only: the event loop the contract never ran has nothing to leave.
TEST_CASE("endProgram closes every open window") {
    auto first = open(u"First");
    auto second = open(u"Second");
    // Made but not shown: ending the program has to close this one too, and its owner is told like
    // the others.
    auto hidden = make(u"Hidden");
    int told = 0;
    for (Window* window : {first.get(), second.get(), hidden.get()})
        window->onClosed([&] { ++told; });
    first->timer(u"Timer1").setEnabled(true);
    toolkit::endProgram();
    for (Window* window : {first.get(), second.get(), hidden.get()}) {
        CHECK(window->isClosed());
        CHECK(!probe::isShown(*window));
    }
    CHECK(!first->timer(u"Timer1").isEnabled());
    // As with close(), the notices wait for the event loop. One settle() then brings all three,
    // one for each window.
    CHECK(told == 0);
    probe::settle();
    CHECK(told == 3);
    dispose(hidden);
    dispose(second);
    dispose(first);
}

TEST_CASE("drawing") {
    struct Probe {
        // In twips, like the drawing calls. At 96 DPI a pixel is 15 twips, so 2415 is the next
        // pixel after a corner at 2400 and must still have the background's colour.
        int x, y;
        toolkit::Colour colour;
    };
    struct {
        const char* row;
        std::function<void(toolkit::Surface&)> draw;
        // Points on the shape together with points just off it, so a row fails both when the shape
        // falls short and when it runs over.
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
             // The blue box covers the right half of the red one: x 2100 itself is already blue,
             // while 1800 stays red.
             s.box(1800, 2100, 2400, 2400, kRed);
             s.box(2100, 2100, 2400, 2400, kBlue);
         },
         {{1800, 2100, kRed}, {2100, 2250, kBlue}, {2400, 2400, kBlue}}},
        {"printed text has no background",
         [](toolkit::Surface& s) {
             // A white ground, so that the text is printed over something other than the window's
             // own yellow.
             s.box(1500, 2000, 4400, 2900, kWhite);
             s.setPrintFontSize(9);
             // Sets where the text starts as well as one pixel, so it has to come before print().
             s.point(1600, 2100);
             s.print(u"あ");
         },
         {{4300, 2800, kWhite}, {1600, 2800, kWhite}}},
    };
    for (const auto& each : rows) {
        INFO(each.row);
        auto window = open();
        // The pixels are read straight after this call with no settle() between, so a backend must
        // have the drawing in its own keeping by then and not wait for a paint.
        each.draw(window->surface());
        for (const Probe& at : each.expect) {
            INFO("at ", at.x, ", ", at.y);
            CHECK(probe::pixel(*window, at.x, at.y) == at.colour);
        }
        dispose(window);
    }
}

// Asking for what the tables lack ends the program in every build, naming
// what was asked for. Each runs alone: the process is not to survive it.
struct Misuse {
    const char* name;
    // Has to match the name asked for and the window's name as the failure quotes them, so
    // changing a row's call or the default name in make() means changing this too.
    const char* message; // part of what the failure must say
    std::function<void(Window&)> ask;
};
// Three sorts: a name the table lacks, a name misspelt among the tab stops, and a name that exists
// but is of another kind. listMisuses() and misuse() both read this table, so a new row needs no
// change in either.
const std::vector<Misuse> kMisuses = {
    {"missing-button", "\"Command9\" in window \"Contract\"", [](Window& w) { w.button(u"Command9"); }},
    {"missing-label", "\"Label9\" in window \"Contract\"", [](Window& w) { w.label(u"Label9"); }},
    {"missing-text-box", "\"Text9\" in window \"Contract\"", [](Window& w) { w.textBox(u"Text9"); }},
    {"missing-option", "\"Option9\" in window \"Contract\"", [](Window& w) { w.option(u"Option9"); }},
    {"missing-timer", "\"Timer2\" in window \"Contract\"", [](Window& w) { w.timer(u"Timer2"); }},
    {"misspelt-stop", "\"Comand1\" in window \"Contract\"",
     [](Window& w) { w.setTabStops(std::array{TextView(u"Comand1")}); }},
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
    // A run in which everything ended the program would look like success, so the list closes with
    // one that has to come through.
    std::printf("%s lives\n", kRightNameAndKind.name);
    return 0;
}

int misuse(std::string_view name) {
    std::vector<Misuse> all = kMisuses;
    // Added to a copy, so the right request goes through the same steps as the misuses without
    // being listed among them.
    all.push_back(kRightNameAndKind);
    for (const Misuse& each : all) {
        if (name != each.name)
            continue;
        // Printed before the request, because a misuse ends the process inside ask(). For the
        // right request the expected word is the one printed after it.
        std::printf("expect: %s\n", each.message);
        // Without this the line could still be in the stream's buffer when the process ends, and
        // be lost.
        std::fflush(stdout);
        auto window = make();
        each.ask(*window);
        // Reached when the request came back, which is right for right-name-and-kind alone. The
        // exit code is 0 either way, so it is this line that tells.
        std::printf("survived: %s\n", each.name);
        return 0;
    }
    // A string_view need not end in a null, so its length is passed along. The exit code 2 marks
    // an unknown name, apart from the 0 of a request that came back.
    std::printf("no misuse named %.*s\n", static_cast<int>(name.size()), name.data());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // The backend's probe gets the arguments and decides how to run this body, whose result is the
    // exit code: a misuse, the list of misuses, or the whole suite.
    return probe::host(argc, argv, [](const std::vector<std::string>& arguments) {
        if (arguments.size() == 2 && arguments[0] == "--misuse")
            return misuse(arguments[1]);
        if (arguments.size() == 1 && arguments[0] == "--misuses")
            return listMisuses();
        // Stands where a program's own name would be, since the arguments passed in begin with the
        // first real one. The pointers added after it point into arguments, which outlives the
        // run.
        std::vector<const char*> words = {probe::backend()};
        for (const std::string& argument : arguments)
            words.push_back(argument.c_str());
        doctest::Context context(static_cast<int>(words.size()), words.data());
        context.setOption("no-colors", true); // read in logs and consoles, never a terminal of its own
        return context.run();
    });
}
