#pragma once

#include "form.h"

#include <QPointer>

#include <array>

namespace challenge {
class ChallengeScreen;
}

namespace menu {

// The main menu: nine buttons that open the challenges, and one that ends the program.
class Form1 : public toolkit::Form {
    Q_OBJECT
public:
    Form1();
    ~Form1() override;

    // The open screen of challenge `number`, or null.
    challenge::ChallengeScreen* screen(int number) const;

    // Command1 to Command9: show the challenge, creating it on its first show.
    void openChallenge(int number);
    // Command10: end the program.
    void command10Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::array<QPointer<challenge::ChallengeScreen>, 9> m_screens;
};

} // namespace menu
