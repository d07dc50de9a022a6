#pragma once

#include "game_rules.h"
#include "text.h"
#include "window.h"

#include <array>
#include <memory>

namespace toolkit {
class RandomSource;
}

namespace challenge {

// What tells the nine screens apart.
struct ChallengeDesign {
    int number;                       // ChallengeNumber, 1 to 9
    toolkit::TextView windowName;     // Form11, form3, Form4 ... Form10
    toolkit::TextView caption;        // "３にちょうせん"
    toolkit::TextView sumCaption;     // of Label1 to Label9: "３　＋"
    toolkit::TextView scoreLabelName; // Label28, or Label29 on some screens
};

// Where every challenge screen's client area goes on the screen.
inline constexpr toolkit::TwipRect kScreenClientArea{1065, 345, 5775, 5790};

// The design of challenge `number` (1 to 9).
const ChallengeDesign& challengeDesign(int number);

// The screen of one challenge: nine rows "N　＋ k ＝ [answer]", the time bar,
// the speed options, start, stop and the score. One class serves all nine.
class ChallengeScreen {
public:
    explicit ChallengeScreen(int challengeNumber);
    ~ChallengeScreen();

    int challengeNumber() const { return m_challengeNumber; }
    Int16 tickCount() const { return m_tickCount; }
    Int16 elapsed() const { return m_elapsed; }
    toolkit::Window& window() { return *m_window; }

    // Deals come from here; tests and the demo pass a seeded source.
    void setRandomSource(std::unique_ptr<toolkit::RandomSource> source);

    // The event handlers, one per control event.
    void command2Click(); // スタート
    void command3Click(); // ストップ
    void command4Click(); // お　わ　り
    void timer1Tick();

private:
    void load();
    void nameAnswerBox(int row);

    const int m_challengeNumber;
    Int16 m_tickCount = 0; // empty (0) until the first start
    Int16 m_elapsed = 0;
    std::unique_ptr<toolkit::RandomSource> m_random;
    std::unique_ptr<toolkit::Window> m_window;

    std::array<toolkit::Label*, kRows> m_sumLabels{};
    std::array<toolkit::Label*, kRows> m_addendLabels{};
    std::array<toolkit::TextBox*, kRows> m_answerBoxes{};
    toolkit::TextBox* m_scoreBox = nullptr;
    toolkit::Option* m_normal = nullptr;
    toolkit::Option* m_fast = nullptr;
    toolkit::Timer* m_timer = nullptr;
};

} // namespace challenge
