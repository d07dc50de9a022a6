#pragma once

// Plays a challenge screen the way a child does, with the clock driven by hand.

#include "challenge_screen.h"
#include "random_source.h"
#include "toolkit/qt/form.h"
#include "toolkit/qt/timer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <chrono>
#include <deque>
#include <memory>
#include <stdexcept>

namespace testing {

// Hands out a fixed list of draws; running dry is a test failure, not a hang.
class ScriptedRandomSource : public toolkit::RandomSource {
public:
    explicit ScriptedRandomSource(std::deque<float> draws)
        : m_draws(std::move(draws)) {}
    void reseed() override { ++reseeds; }
    float draw() override {
        if (m_draws.empty())
            throw std::runtime_error("the deal drew more than the script holds");
        const float r = m_draws.front();
        m_draws.pop_front();
        return r;
    }
    int reseeds = 0;

private:
    std::deque<float> m_draws;
};

// The draw that deals `addend` (1 to 9).
inline float drawFor(int addend) {
    return (static_cast<float>(addend) - 0.5f) / 9.0f;
}

class Game {
public:
    explicit Game(int number, std::uint32_t seed = 1)
        : challenge(std::make_unique<challenge::ChallengeScreen>(number))
        , screen(toolkit::qt::form(challenge->window())) {
        challenge->setRandomSource(std::make_unique<toolkit::SeededRandomSource>(seed));
        timer()->setClock([now = m_now] { return *now; });
        challenge->window().showOrRaise();
    }

    template <class T = QWidget> T* control(const QString& name) const { return screen->control<T>(name); }
    QLabel* addendLabel(int row) const { return control<QLabel>(QStringLiteral("Label%1").arg(9 + row)); }
    QLineEdit* answerBox(int row) const { return control<QLineEdit>(QStringLiteral("Text%1").arg(row)); }
    QString score() const { return control<QLineEdit>(QStringLiteral("Text10"))->text(); }
    toolkit::qt::Timer* timer() const { return screen->platformTimer(QStringLiteral("Timer1")); }

    void click(const char* button) const {
        QTest::mouseClick(control<QPushButton>(QLatin1String(button)), Qt::LeftButton);
    }
    void start() const { click("Command2"); }
    void stop() const { click("Command3"); }
    void chooseFast() const { control<QRadioButton>(QStringLiteral("Option2"))->click(); }
    void chooseNormal() const { control<QRadioButton>(QStringLiteral("Option1"))->click(); }

    // Ticks delivered as the platform timer would: none once it is off.
    void tick(int count = 1) const {
        for (int i = 0; i < count; ++i)
            timer()->fire();
    }

    // Moves the timer's clock on by `by`, the platform timer waking on time
    // (every 60 ms) on the way.
    void run(std::chrono::milliseconds by) const {
        constexpr std::chrono::milliseconds kWake{60};
        for (; by > kWake; by -= kWake)
            stall(kWake);
        stall(by);
    }
    // Moves the clock on by `by` with a single wake-up at the end, as a
    // stalled event loop has.
    void stall(std::chrono::milliseconds by) const {
        *m_now += by;
        timer()->deliverDueTicks();
    }

    // Types the right sum into every row, or `wrong` into the rows it names.
    void answerAll(std::initializer_list<int> wrongRows = {}) const {
        for (int row = 1; row <= 9; ++row) {
            const int sum = addendLabel(row)->text().toInt() + challenge->challengeNumber();
            const bool wrong = std::find(wrongRows.begin(), wrongRows.end(), row) != wrongRows.end();
            typeAnswer(row, QString::number(wrong ? sum + 1 : sum));
        }
    }
    void typeAnswer(int row, const QString& text) const {
        QLineEdit* box = answerBox(row);
        box->clear();
        QTest::keyClicks(box, text);
    }

private:
    // The timer's clock: it moves only when the test moves it.
    std::shared_ptr<std::chrono::nanoseconds> m_now =
        std::make_shared<std::chrono::nanoseconds>(std::chrono::hours(1));

public:
    std::unique_ptr<challenge::ChallengeScreen> challenge;
    toolkit::qt::Form* screen; // its window, as the child sees it
};

} // namespace testing
