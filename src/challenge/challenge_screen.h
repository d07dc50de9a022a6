#pragma once

#include "form.h"
#include "game_rules.h"

#include <QString>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace toolkit {
class RandomSource;
class Timer;
} // namespace toolkit

namespace challenge {

// What tells the nine screens apart.
struct ChallengeDesign {
    int number;             // ChallengeNumber, 1 to 9
    QString windowName;     // Form11, form3, Form4 ... Form10
    QString scoreLabelName; // Label28, or Label29 on some screens
};

// The design of challenge `number` (1 to 9).
const ChallengeDesign& challengeDesign(int number);

// The caption of a challenge's window, "３にちょうせん".
QString challengeCaption(int number);

// The screen of one challenge: nine rows "N　＋ k ＝ [answer]", the time bar,
// the speed options, start, stop and the score. One class serves all nine.
class ChallengeScreen : public toolkit::Form {
    Q_OBJECT
public:
    explicit ChallengeScreen(int challengeNumber);
    ~ChallengeScreen() override;

    int challengeNumber() const { return m_challengeNumber; }
    Int16 tickCount() const { return m_tickCount; }
    Int16 elapsed() const { return m_elapsed; }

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

    std::array<QLabel*, kRows> m_sumLabels{};
    std::array<QLabel*, kRows> m_addendLabels{};
    std::array<QLineEdit*, kRows> m_answerBoxes{};
    QLineEdit* m_scoreBox = nullptr;
    QRadioButton* m_normal = nullptr;
    QRadioButton* m_fast = nullptr;
    toolkit::Timer* m_timer = nullptr;
};

} // namespace challenge
