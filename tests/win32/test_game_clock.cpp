// A game's clock on the Win32 backend, on a clock the test moves: 500 ticks of
// 60 ms at ふつう, 250 at はやい, a stalled loop's ticks owed at its next
// wake-up, and the score of nine right answers stopped at a clock time.
// スタート and ストップ are pressed as a click presses them (BM_CLICK).

#define DOCTEST_CONFIG_IMPLEMENT
#include "challenge_screen.h"
#include "checks.h"
#include "text_number.h"
#include "toolkit/core/window_base.h"
#include "toolkit/win32/application.h"
#include "toolkit/win32/form.h"

#include <windows.h>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;

namespace {

class Game {
public:
    explicit Game(int number, bool fast)
        : m_screen(number) {
        window().showOrRaise();
        timer().setClock([this] { return m_now; });
        if (fast)
            press(u"Option2");
        press(u"Command2");
    }

    toolkit::Window& window() { return m_screen.window(); }
    toolkit::core::TimerBase& timer() {
        return static_cast<toolkit::core::WindowBase&>(window()).timerBase(u"Timer1");
    }
    void press(toolkit::TextView control) {
        SendMessageW(static_cast<toolkit::win32::Form&>(window()).controlWindow(control), BM_CLICK, 0, 0);
    }

    // The clock runs on, the platform timer waking on time every 60 ms.
    void run(std::chrono::milliseconds by) {
        for (; by > 60ms; by -= 60ms)
            stall(60ms);
        stall(by);
    }
    // The clock runs on with one wake-up at the end, as a stalled loop has.
    void stall(std::chrono::milliseconds by) {
        m_now += by;
        timer().deliverDueTicks();
    }

    void answerAll() {
        for (int row = 1; row <= 9; ++row) {
            const toolkit::Text label = toolkit::Text(u"Label") + toolkit::decimal(9 + row);
            const int addend = static_cast<int>(toolkit::textToNumber(window().label(label).caption()));
            window()
                .textBox(toolkit::Text(u"Text") + toolkit::decimal(row))
                .setText(toolkit::decimal(addend + m_screen.challengeNumber()));
        }
    }

    challenge::ChallengeScreen m_screen;

private:
    std::chrono::nanoseconds m_now = 1h;
};

TEST_CASE("a game runs out on the clock") {
    struct Step {
        bool stall;
        std::chrono::milliseconds by;
        int elapsed;
        bool running;
    };
    const struct {
        const char* row;
        bool fast;
        std::vector<Step> steps;
    } rows[] = {
        {"ふつう runs out at 30 s", false, {{false, 29940ms, 499, true}, {false, 60ms, 500, false}}},
        {"はやい runs out at 15 s", true, {{false, 14940ms, 498, true}, {false, 60ms, 500, false}}},
        {"a 3 s stall owes 50 ticks, and the game still ends at 30 s",
         false,
         {{false, 9000ms, 150, true},
          {true, 3000ms, 200, true},
          {false, 17940ms, 499, true},
          {false, 60ms, 500, false}}},
    };
    for (const auto& each : rows) {
        INFO(each.row);
        Game game(4, each.fast);
        for (const Step& step : each.steps) {
            if (step.stall)
                game.stall(step.by);
            else
                game.run(step.by);
            CHECK(game.m_screen.elapsed() == step.elapsed);
            CHECK(game.timer().isEnabled() == step.running);
        }
    }
}

TEST_CASE("nine right answers score by the clock") {
    const struct {
        const char* row;
        bool fast;
        std::chrono::milliseconds stopAt;
        toolkit::Text score;
    } rows[] = {
        {"ふつう at 12.0 s: Elapsed 200, bonus 6", false, 12000ms, u"54"},
        {"はやい at 6.0 s: Elapsed 200, bonus 6, doubled", true, 6000ms, u"108"},
    };
    for (const auto& each : rows) {
        INFO(each.row);
        Game game(3, each.fast);
        game.answerAll();
        game.run(each.stopAt);
        game.press(u"Command3");
        CHECK(game.m_screen.elapsed() == 200);
        CHECK(game.window().textBox(u"Text10").text() == each.score);
    }
}

} // namespace

int main(int argc, char** argv) {
    toolkit::win32::setUpProcess();
    return doctest::Context(argc, argv).run();
}
