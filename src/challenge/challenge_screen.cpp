/*
 * Builds one addition challenge window and runs its game. A control table shared by all nine
 * challenges is completed with the texts of one design, and the constructor makes the window from
 * it and ties the buttons and the timer to their handlers. Start deals the addends, clears the
 * last game and switches the timer on; each tick stores the elapsed time and paints the bar; stop
 * marks the rows and writes the score. The dealt addends are kept as label captions, from which
 * the marking reads them back.
 */
#include "challenge_screen.h"

#include "colour.h"
#include "random_source.h"
#include "text_number.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace challenge {

using toolkit::Text;
using toolkit::TextView;

namespace {
using toolkit::ControlKind;
using toolkit::ControlSpec;
using toolkit::designColour;
using toolkit::gothic;
using toolkit::pGothic;

// The window, the row labels and the wiping of old marks share this colour; a different one in the
// wipe would leave a visible patch.
constexpr toolkit::Colour kBackground = designColour(0x00C0FFFF);
constexpr toolkit::Colour kWhite = toolkit::rgb(255, 255, 255);
constexpr toolkit::Colour kBlue = toolkit::rgb(0, 0, 255);
constexpr toolkit::Colour kRed = toolkit::rgb(255, 0, 0);

constexpr int kTimerInterval = 10; // milliseconds

// Rows, in twips. Row k runs from 1 to 9.
constexpr int rowTop(int k) {
    // Labels, answer boxes and marks all take their height from here, so they move together: row 1
    // is at 1200, row 9 at 5200.
    return 1200 + 500 * (k - 1);
}

// The mark column and the marks drawn in it.
constexpr int kMarkColumnLeft = 2900;
constexpr int kMarkColumnTop = 1100;
// The column lies between the answer boxes, which end at 2800, and the frame and buttons, which
// begin at 4000. Across, circles span 3020 to 3380 and crosses 3000 to 3300, so both stay within
// 2900 to 3400.
constexpr int kMarkColumnRight = 3400;
constexpr int kMarkColumnBottom = 5500;
constexpr int kCircleCentreX = 3200;
// Puts row 1's centre at 1330, about the middle of its labels, which are 250 high.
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
// The values stand 500 twips apart, except the two-digit 10, which starts 50 further left.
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

// The controls of the rows, row 1 first.
constexpr TextView kSumLabels[kRows] = {u"Label1", u"Label2", u"Label3", u"Label4", u"Label5",
                                        u"Label6", u"Label7", u"Label8", u"Label9"};
// Row k owns Label k, Label k + 9, Label k + 18 and Text k: row 3 has Label3, Label12, Label21 and
// Text3.
constexpr TextView kAddendLabels[kRows] = {u"Label10", u"Label11", u"Label12", u"Label13", u"Label14",
                                           u"Label15", u"Label16", u"Label17", u"Label18"};
constexpr TextView kEqualsLabels[kRows] = {u"Label19", u"Label20", u"Label21", u"Label22", u"Label23",
                                           u"Label24", u"Label25", u"Label26", u"Label27"};
constexpr TextView kAnswerBoxes[kRows] = {u"Text1", u"Text2", u"Text3", u"Text4", u"Text5",
                                          u"Text6", u"Text7", u"Text8", u"Text9"};

// Four controls a row, and eight beside the rows.
using ControlTable = std::array<ControlSpec, 4 * kRows + 8>;

// The score's label: Label28, or Label29 on some screens.
constexpr std::size_t kScoreLabel = 4 * kRows + 5;

// The table as the nine screens share it, made when the program is compiled,
// so the page carries it as data. Each screen's own texts go where it leaves
// them open: the sums of Label1 to Label9 and the name of the score's label.
constexpr ControlTable kSharedTable = [] {
    constexpr toolkit::Colour options = designColour(0x00FFFF80);
    ControlTable table{};
    auto next = table.begin();
    // clang-format off
    for (std::size_t row = 0; row < kRows; ++row) {
        const int top = rowTop(static_cast<int>(row) + 1);
        *next++ = {ControlKind::Label,   kSumLabels[row],    {},    {240, top, 900, 250},       kBackground, gothic(14.25)};
        *next++ = {ControlKind::Label,   kAddendLabels[row], {},    {1450, top, 300, 250},      kBackground, gothic(14.25)};
        *next++ = {ControlKind::Label,   kEqualsLabels[row], u"＝", {1900, top, 300, 255},      kBackground, gothic(14.25)};
        *next++ = {ControlKind::TextBox, kAnswerBoxes[row],  {},    {2400, top - 50, 400, 420}, {},          pGothic(14.25)};
    }
    // These eight fill the table exactly, after the 36 entries of the rows. One more would write
    // past its end and stop the compile; one fewer would leave an empty entry.
    const ControlSpec rest[] = {
        {ControlKind::Frame,           u"Frame1",   u"は　や　さ", {4000, 1200, 1600, 1215}, designColour(0x00C0FFC0)},
        {ControlKind::Option,          u"Option1",  u"ふつう",     {240, 330, 1200, 285},    options, {}, u"Frame1"},
        {ControlKind::Option,          u"Option2",  u"はやい",     {240, 800, 1200, 285},    options, {}, u"Frame1"},
        {ControlKind::Button,          u"Command2", u"スタート",   {4000, 2500, 1600, 490}},
        {ControlKind::Button,          u"Command3", u"ストップ",   {4000, 3100, 1600, 490}},
        {ControlKind::Label,           {},          u"てんすう",   {4000, 3800, 1335, 375},  designColour(0x00FF80FF), gothic(15.75)},
        {ControlKind::DisabledTextBox, u"Text10",   {},            {4300, 4300, 650, 600},   {}, gothic(21.75)},
        {ControlKind::Button,          u"Command4", u"お　わ　り", {4000, 5100, 1600, 490}},
    };
    // clang-format on
    std::copy(std::begin(rest), std::end(rest), next);
    return table;
}();

// Holds the index 41 to its entry: 36 row controls, then five others before the label. Without it,
// a control added or moved above the label would let controlTable rename the wrong one.
static_assert(kSharedTable[kScoreLabel].caption == u"てんすう");

// Works on a copy, so the shared table stays as compiled. Each row puts its sum label first, hence
// the index 4 * row: 0, 4, and so on to 32.
ControlTable controlTable(const ChallengeDesign& design) {
    ControlTable table = kSharedTable;
    for (std::size_t row = 0; row < kRows; ++row)
        table[4 * row].caption = design.sumCaption;
    table[kScoreLabel].name = design.scoreLabelName;
    return table;
}
} // namespace

// Entries stand in order of their number, so number - 1 is the index: 3 gives Form4. The table is
// static, so the reference stays valid after the call.
const ChallengeDesign& challengeDesign(int number) {
    static constexpr std::array<ChallengeDesign, 9> designs{{
        {1, u"Form11", u"１にちょうせん", u"１　＋", u"Label29"},
        {2, u"form3", u"２にちょうせん", u"２　＋", u"Label28"},
        {3, u"Form4", u"３にちょうせん", u"３　＋", u"Label28"},
        {4, u"Form5", u"４にちょうせん", u"４　＋", u"Label28"},
        {5, u"Form6", u"５にちょうせん", u"５　＋", u"Label28"},
        {6, u"Form7", u"６にちょうせん", u"６　＋", u"Label29"},
        {7, u"Form8", u"７にちょうせん", u"７　＋", u"Label29"},
        {8, u"Form9", u"８にちょうせん", u"８　＋", u"Label29"},
        {9, u"Form10", u"９にちょうせん", u"９　＋", u"Label29"},
    }};
    // Callers must keep to 1 to 9, as builds with NDEBUG drop this check.
    assert(number >= 1 && number <= 9);
    return designs[static_cast<std::size_t>(number - 1)];
}

ChallengeScreen::ChallengeScreen(int challengeNumber)
    : m_challengeNumber(challengeNumber)
    , m_random(std::make_unique<toolkit::ClockRandomSource>()) {
    const ChallengeDesign& design = challengeDesign(challengeNumber);
    const ControlTable table = controlTable(design);
    const toolkit::TimerSpec timers[] = {{u"Timer1", kTimerInterval}};
    m_window = toolkit::createWindow({design.windowName, design.caption, kScreenClientArea, kBackground},
                                     table, timers);
    toolkit::Window& w = *m_window;

    // Looks the controls up once by name, so the handlers can go by row. The box is named last
    // because nameAnswerBox reads both labels and the box through these pointers.
    for (std::size_t row = 0; row < kRows; ++row) {
        m_sumLabels[row] = &w.label(kSumLabels[row]);
        m_addendLabels[row] = &w.label(kAddendLabels[row]);
        m_answerBoxes[row] = &w.textBox(kAnswerBoxes[row]);
        nameAnswerBox(static_cast<int>(row) + 1);
    }
    m_scoreBox = &w.textBox(u"Text10");
    m_scoreBox->setAccessibleName(u"てんすう");
    m_normal = &w.option(u"Option1");
    m_fast = &w.option(u"Option2");
    m_timer = &w.timer(u"Timer1");

    // The speed options, start, the answers in row order, stop and the end.
    const TextView stops[] = {u"Option1",      u"Option2",      u"Command2",     kAnswerBoxes[0],
                              kAnswerBoxes[1], kAnswerBoxes[2], kAnswerBoxes[3], kAnswerBoxes[4],
                              kAnswerBoxes[5], kAnswerBoxes[6], kAnswerBoxes[7], kAnswerBoxes[8],
                              u"Command3",     u"Command4"};
    w.setTabStops(stops);

    // The handlers hold `this`, so the screen must stay at its address for as long as they can be
    // called.
    w.button(u"Command2").onClick([this] { command2Click(); });
    w.button(u"Command3").onClick([this] { command3Click(); });
    w.button(u"Command4").onClick([this] { command4Click(); });
    m_timer->onTick([this] { timer1Tick(); });

    // Comes last because it uses m_normal, set above.
    load();
}

ChallengeScreen::~ChallengeScreen() = default;

// Replaces the clock source, and the next start reseeds and draws from the new one. It must not be
// null, since start uses it unchecked.
void ChallengeScreen::setRandomSource(std::unique_ptr<toolkit::RandomSource> source) {
    m_random = std::move(source);
}

void ChallengeScreen::load() {
    m_normal->setSelected(true);
}

// k counts from 1. Call it again whenever a row's addend changes, or the box goes on announcing
// the old sum.
void ChallengeScreen::nameAnswerBox(int k) {
    // A screen reader speaks the row's sum when the box takes the focus: "３　＋　７　＝".
    // Before the first deal the addend is empty, and left out.
    Text name = m_sumLabels[k - 1]->caption();
    const Text addend = m_addendLabels[k - 1]->caption();
    if (!addend.empty())
        name.append(u"\u3000").append(addend);
    name.append(u"\u3000＝");
    m_answerBoxes[k - 1]->setAccessibleName(name);
}

void ChallengeScreen::command2Click() {
    m_random->reseed();
    // The result is indexed by row number, 1 to 9, while the control arrays start at 0.
    const RowNumbers rows = dealRowNumbers([this] { return m_random->draw(); });
    for (int k = 1; k <= kRows; ++k) {
        m_addendLabels[k - 1]->setCaption(toolkit::decimal(rows[static_cast<std::size_t>(k)]));
        nameAnswerBox(k);
    }
    // The spoken verdicts go with the answers, or a screen reader would still give last game's
    // marks.
    for (toolkit::TextBox* box : m_answerBoxes) {
        box->setText({});
        box->setAccessibleDescription({});
    }

    // The scale and track are drawn here, not in load(), so they first appear when a game starts.
    toolkit::Surface& drawing = m_window->surface();
    drawing.setPrintFontSize(kScaleFontPoints);
    for (const ScaleMark& mark : kScale) {
        drawing.point(mark.x, kScaleTop);
        drawing.print(mark.text);
    }
    m_answerBoxes[0]->setFocus();
    // White over the whole track wipes the blue bar of the game before.
    drawing.box(kTrackLeft, kTrackTop, kTrackRight, kTrackBottom, kWhite);
    m_tickCount = 0;
    m_scoreBox->setText({});
    m_timer->setEnabled(true);
    // Wipes the circles and crosses of the game before.
    drawing.box(kMarkColumnLeft, kMarkColumnTop, kMarkColumnRight, kMarkColumnBottom, kBackground);
    // Elapsed is left as it is: the first tick sets it anew.
}

void ChallengeScreen::timer1Tick() {
    // The speed is read anew on each tick, so switching the option during a game takes effect from
    // the next one.
    const Int16 factor = speedFactor(m_normal->isSelected(), m_fast->isSelected());
    const TickResult clock = advanceClock(m_tickCount, factor);
    m_elapsed = clock.elapsed;
    // Running out only stops the clock. The rows are not marked until the player presses stop, and
    // the bonus then comes from this last elapsed time.
    if (clock.stopTimer)
        m_timer->setEnabled(false);
    // Painted on the last tick too, so a game that runs out shows a full bar.
    m_window->surface().box(kTrackLeft, kTrackTop, clock.barRight, kTrackBottom, kBlue);
}

void ChallengeScreen::command3Click() {
    // Off before the marking, so no later tick moves the bar or m_elapsed.
    m_timer->setEnabled(false);
    const int bonus = timeBonus(m_elapsed);
    int correct = 0;
    toolkit::Surface& drawing = m_window->surface();
    for (int k = 1; k <= kRows; ++k) {
        const double answer = toolkit::textToNumber(m_answerBoxes[k - 1]->text());
        // The caption is the only record of the dealt number, so whatever command2Click writes
        // there must be readable by textToNumber.
        const double addend = toolkit::textToNumber(m_addendLabels[k - 1]->caption());
        const int top = rowTop(k);
        const bool right = isRowRight(answer, addend, m_challengeNumber);
        // What a screen reader says in place of the mark.
        m_answerBoxes[k - 1]->setAccessibleDescription(right ? u"せいかい" : u"まちがい");
        if (right) {
            drawing.circle(kCircleCentreX, top + kCircleCentreOffset, kCircleRadius, kRed);
            ++correct;
        } else {
            drawing.line(kCrossLeft, top, kCrossRight, top + kCrossHeight, kRed);
            drawing.line(kCrossRight, top, kCrossLeft, top + kCrossHeight, kRed);
        }
    }
    // The speed counts as it is set when stop is pressed, not as it was at the start.
    m_scoreBox->setText(toolkit::decimal(score(bonus, correct, m_fast->isSelected())));
}

void ChallengeScreen::command4Click() {
    m_window->close();
}

} // namespace challenge
