#include "challenge_screen.h"

#include "colour.h"
#include "random_source.h"
#include "text_number.h"
#include "timer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

namespace challenge {

namespace {
using namespace Qt::StringLiterals;
using toolkit::ControlKind;
using toolkit::ControlSpec;
using toolkit::designColour;
using toolkit::fullWidthDigit;
using toolkit::gothic;
using toolkit::pGothic;

const QColor kBackground = designColour(0x00C0FFFF);
const QColor kWhite = toolkit::rgb(255, 255, 255);
const QColor kBlue = toolkit::rgb(0, 0, 255);
const QColor kRed = toolkit::rgb(255, 0, 0);

constexpr toolkit::TwipRect kClientArea{1065, 345, 5775, 5790};
constexpr int kTimerInterval = 10; // milliseconds

// Rows, in twips. Row k runs from 1 to 9.
constexpr int rowTop(int k) {
    return 1200 + 500 * (k - 1);
}

// The mark column and the marks drawn in it.
constexpr int kMarkColumnLeft = 2900;
constexpr int kMarkColumnTop = 1100;
constexpr int kMarkColumnRight = 3400;
constexpr int kMarkColumnBottom = 5500;
constexpr int kCircleCentreX = 3200;
constexpr int kCircleCentreOffset = 130; // below the row top
constexpr int kCircleRadius = 180;
constexpr int kCrossLeft = 3000;
constexpr int kCrossRight = 3300;
constexpr int kCrossHeight = 250;

// The time scale under the track: each value sits where the bonus drops to it.
constexpr int kScaleTop = 750;
constexpr double kScaleFontPoints = 16;
struct ScaleMark {
    int x;
    const char16_t* text;
};
constexpr std::array<ScaleMark, 11> kScale{{{350, u"10"},
                                            {900, u"9"},
                                            {1400, u"8"},
                                            {1900, u"7"},
                                            {2400, u"6"},
                                            {2900, u"5"},
                                            {3400, u"4"},
                                            {3900, u"3"},
                                            {4400, u"2"},
                                            {4900, u"1"},
                                            {5400, u"0"}}};

QString numbered(const char* stem, int n) {
    return QLatin1String(stem) + QString::number(n);
}

std::vector<ControlSpec> controlTable(const ChallengeDesign& design) {
    const QString plus = fullWidthDigit(design.number) + u"\u3000＋"_s;
    const QColor options = designColour(0x00FFFF80);
    std::vector<ControlSpec> table;
    // clang-format off
    for (int k = 1; k <= kRows; ++k) {
        const int top = rowTop(k);
        table.push_back({ControlKind::Label,   numbered("Label", k),      plus,    {240, top, 900, 250},       kBackground, gothic(14.25)});
        table.push_back({ControlKind::Label,   numbered("Label", 9 + k),  {},      {1450, top, 300, 250},      kBackground, gothic(14.25)});
        table.push_back({ControlKind::Label,   numbered("Label", 18 + k), u"＝"_s, {1900, top, 300, 255},      kBackground, gothic(14.25)});
        table.push_back({ControlKind::TextBox, numbered("Text", k),       {},      {2400, top - 50, 400, 420}, {},          pGothic(14.25)});
    }
    const std::vector<ControlSpec> rest = {
        {ControlKind::Frame,  u"Frame1"_s,   u"は　や　さ"_s, {4000, 1200, 1600, 1215}, designColour(0x00C0FFC0)},
        {ControlKind::Option, u"Option1"_s,  u"ふつう"_s,     {240, 330, 1200, 285},    options, {}, u"Frame1"_s},
        {ControlKind::Option, u"Option2"_s,  u"はやい"_s,     {240, 800, 1200, 285},    options, {}, u"Frame1"_s},
        {ControlKind::Button, u"Command2"_s, u"スタート"_s,   {4000, 2500, 1600, 490}},
        {ControlKind::Button, u"Command3"_s, u"ストップ"_s,   {4000, 3100, 1600, 490}},
        {ControlKind::Label,  design.scoreLabelName, u"てんすう"_s, {4000, 3800, 1335, 375}, designColour(0x00FF80FF), gothic(15.75)},
        {ControlKind::DisabledTextBox, u"Text10"_s, {},        {4300, 4300, 650, 600},   {}, gothic(21.75)},
        {ControlKind::Button, u"Command4"_s, u"お　わ　り"_s, {4000, 5100, 1600, 490}},
    };
    // clang-format on
    table.insert(table.end(), rest.begin(), rest.end());
    return table;
}
} // namespace

using namespace Qt::StringLiterals;

const ChallengeDesign& challengeDesign(int number) {
    static const std::array<ChallengeDesign, 9> designs{{
        {1, u"Form11"_s, u"Label29"_s},
        {2, u"form3"_s, u"Label28"_s},
        {3, u"Form4"_s, u"Label28"_s},
        {4, u"Form5"_s, u"Label28"_s},
        {5, u"Form6"_s, u"Label28"_s},
        {6, u"Form7"_s, u"Label29"_s},
        {7, u"Form8"_s, u"Label29"_s},
        {8, u"Form9"_s, u"Label29"_s},
        {9, u"Form10"_s, u"Label29"_s},
    }};
    Q_ASSERT(number >= 1 && number <= 9);
    return designs[static_cast<std::size_t>(number - 1)];
}

QString challengeCaption(int number) {
    return fullWidthDigit(number) + u"にちょうせん"_s;
}

ChallengeScreen::ChallengeScreen(int challengeNumber)
    : Form({challengeDesign(challengeNumber).windowName,
            challengeCaption(challengeNumber),
            kClientArea,
            kBackground,
            {}})
    , m_challengeNumber(challengeNumber)
    , m_random(std::make_unique<toolkit::ClockRandomSource>()) {
    const ChallengeDesign& design = challengeDesign(challengeNumber);
    const std::vector<ControlSpec> table = controlTable(design);
    addControls(table);
    m_timer = addTimer(u"Timer1"_s, kTimerInterval);

    for (int k = 1; k <= kRows; ++k) {
        m_sumLabels[k - 1] = control<QLabel>(numbered("Label", k));
        m_addendLabels[k - 1] = control<QLabel>(numbered("Label", 9 + k));
        m_answerBoxes[k - 1] = control<QLineEdit>(numbered("Text", k));
        m_answerBoxes[k - 1]->setInputMethodHints(Qt::ImhPreferNumbers);
        nameAnswerBox(k);
    }
    m_scoreBox = control<QLineEdit>(u"Text10"_s);
    m_scoreBox->setAccessibleName(u"てんすう"_s);
    m_normal = control<QRadioButton>(u"Option1"_s);
    m_fast = control<QRadioButton>(u"Option2"_s);

    QList<QWidget*> stops{m_normal, m_fast, control(u"Command2"_s)};
    for (QLineEdit* box : m_answerBoxes)
        stops.append(box);
    stops << control(u"Command3"_s) << control(u"Command4"_s);
    setTabStops(stops);

    connect(control<QPushButton>(u"Command2"_s), &QPushButton::clicked, this,
            &ChallengeScreen::command2Click);
    connect(control<QPushButton>(u"Command3"_s), &QPushButton::clicked, this,
            &ChallengeScreen::command3Click);
    connect(control<QPushButton>(u"Command4"_s), &QPushButton::clicked, this,
            &ChallengeScreen::command4Click);
    connect(m_timer, &toolkit::Timer::tick, this, &ChallengeScreen::timer1Tick);

    load();
}

ChallengeScreen::~ChallengeScreen() = default;

void ChallengeScreen::setRandomSource(std::unique_ptr<toolkit::RandomSource> source) {
    m_random = std::move(source);
}

void ChallengeScreen::load() {
    m_normal->setChecked(true);
}

void ChallengeScreen::nameAnswerBox(int k) {
    // A screen reader speaks the row's sum when the box takes the focus: "３　＋　７　＝".
    QStringList parts{m_sumLabels[k - 1]->text(), m_addendLabels[k - 1]->text(), u"＝"_s};
    parts.removeAll(QString());
    m_answerBoxes[k - 1]->setAccessibleName(parts.join(QChar(0x3000)));
}

void ChallengeScreen::command2Click() {
    m_random->reseed();
    const RowNumbers rows = dealRowNumbers([this] { return m_random->draw(); });
    for (int k = 1; k <= kRows; ++k) {
        m_addendLabels[k - 1]->setText(QString::number(rows[static_cast<std::size_t>(k)]));
        nameAnswerBox(k);
    }
    for (QLineEdit* box : m_answerBoxes) {
        box->clear();
        box->setAccessibleDescription({});
    }

    toolkit::Surface& drawing = surface();
    drawing.setPrintFontSize(kScaleFontPoints);
    for (const ScaleMark& mark : kScale) {
        drawing.point(mark.x, kScaleTop);
        drawing.print(QString::fromUtf16(mark.text));
    }
    m_answerBoxes[0]->setFocus(Qt::OtherFocusReason);
    drawing.box(kTrackLeft, kTrackTop, kTrackRight, kTrackBottom, kWhite);
    m_tickCount = 0;
    m_scoreBox->clear();
    m_timer->setEnabled(true);
    // Wipes the circles and crosses of the game before.
    drawing.box(kMarkColumnLeft, kMarkColumnTop, kMarkColumnRight, kMarkColumnBottom, kBackground);
    // Elapsed is left as it is: the first tick sets it anew.
}

void ChallengeScreen::timer1Tick() {
    const Int16 factor = speedFactor(m_normal->isChecked(), m_fast->isChecked());
    const TickResult clock = advanceClock(m_tickCount, factor);
    m_elapsed = clock.elapsed;
    if (clock.stopTimer)
        m_timer->setEnabled(false);
    // Painted on the last tick too, so a game that runs out shows a full bar.
    surface().box(kTrackLeft, kTrackTop, clock.barRight, kTrackBottom, kBlue);
}

void ChallengeScreen::command3Click() {
    m_timer->setEnabled(false);
    const int bonus = timeBonus(m_elapsed);
    int correct = 0;
    toolkit::Surface& drawing = surface();
    for (int k = 1; k <= kRows; ++k) {
        const double answer = toolkit::textToNumber(m_answerBoxes[k - 1]->text());
        const double addend = toolkit::textToNumber(m_addendLabels[k - 1]->text());
        const int top = rowTop(k);
        const bool right = isRowRight(answer, addend, m_challengeNumber);
        // What a screen reader says in place of the mark.
        m_answerBoxes[k - 1]->setAccessibleDescription(right ? u"せいかい"_s : u"まちがい"_s);
        if (right) {
            drawing.circle(kCircleCentreX, top + kCircleCentreOffset, kCircleRadius, kRed);
            ++correct;
        } else {
            drawing.line(kCrossLeft, top, kCrossRight, top + kCrossHeight, kRed);
            drawing.line(kCrossRight, top, kCrossLeft, top + kCrossHeight, kRed);
        }
    }
    m_scoreBox->setText(QString::number(score(bonus, correct, m_fast->isChecked())));
}

void ChallengeScreen::command4Click() {
    close();
}

} // namespace challenge
