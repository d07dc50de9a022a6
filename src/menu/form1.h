#pragma once

#include "program.h"
#include "window.h"

#include <array>
#include <memory>

namespace challenge {
class ChallengeScreen;
}

namespace menu {

// The words around the windows, and the menu beside a challenge screen as the
// layout a small screen keeps whole, so no screen opens off it.
extern const toolkit::Surroundings kSurroundings;

// The main menu: nine buttons that open the challenges, and one that ends the program.
class Form1 : public toolkit::Program {
public:
    Form1();
    ~Form1() override;

    toolkit::Window& window() { return *m_window; }

    // The open screen of challenge `number`, or null.
    challenge::ChallengeScreen* screen(int number) const;

    // Command1 to Command9: show the challenge, creating it on its first show.
    void openChallenge(int number);
    // Command10: end the program.
    void command10Click();

private:
    std::unique_ptr<toolkit::Window> m_window;
    std::array<std::unique_ptr<challenge::ChallengeScreen>, 9> m_screens;
};

} // namespace menu
