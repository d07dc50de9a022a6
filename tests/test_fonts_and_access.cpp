#include "form1.h"
#include "game_driver.h"
#include "support.h"
#include "toolkit/qt/application.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFontInfo>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QPainter>
#include <QRawFont>
#include <QStyleOptionFrame>

using namespace Qt::StringLiterals;
using testing::Game;

namespace {
// Every text a control shows, with the control's name.
QList<QPair<QWidget*, QString>> captions(QWidget* window) {
    QList<QPair<QWidget*, QString>> found;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* frame = qobject_cast<QGroupBox*>(widget))
            text = frame->title();
        else if (auto* box = qobject_cast<QLineEdit*>(widget))
            text = box->text();
        if (!text.isEmpty())
            found.append({widget, text});
    }
    return found;
}

// The widths of the runs of columns that hold a dark pixel, and of the gaps
// between them: the glyphs of a line of text, as far as they are apart.
QList<int> inkRuns(const QImage& image) {
    QList<int> runs;
    int last = -2;
    int start = 0;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 128;
        if (!ink)
            continue;
        if (x != last + 1) {
            if (last >= 0)
                runs << last + 1 - start << x - last - 1;
            start = x;
        }
        last = x;
    }
    if (last >= 0)
        runs << last + 1 - start;
    return runs;
}

QString accessible(QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(kind) : QString();
}

// What an input method does when the child confirms a word.
void commitText(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}
} // namespace

// Japanese text on screen, Japanese input, and what a screen reader is told.
class TestFontsAndAccess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { toolkit::qt::setUpApplication(); }
    void cleanup();

    void designFacesResolveToJapaneseFaces_data();
    void designFacesResolveToJapaneseFaces();
    void everyCaptionHasItsGlyphs();
    void twoDigitAnswersShowBothDigits();
    void fullWidthAnswersFromAnInputMethod_data();
    void fullWidthAnswersFromAnInputMethod();
    void everyStopHasASpokenName();
    void answerBoxesSayTheirSumAndResult();
};

void TestFontsAndAccess::cleanup() {
    testing::closeAllWindows();
}

void TestFontsAndAccess::designFacesResolveToJapaneseFaces_data() {
    QTest::addColumn<QString>("face");
    // A face has a Latin and a Japanese family name; fontconfig gives the
    // Japanese one in a Japanese locale.
    QTest::addColumn<QStringList>("resolved");
    QTest::addColumn<bool>("fixedPitch");
    QTest::newRow("gothic, fixed pitch")
        << u"ＭＳ ゴシック"_s << QStringList{u"IPAGothic"_s, u"IPAゴシック"_s} << true;
    QTest::newRow("P gothic, proportional")
        << u"ＭＳ Ｐゴシック"_s << QStringList{u"IPAPGothic"_s, u"IPA Pゴシック"_s} << false;
}

void TestFontsAndAccess::designFacesResolveToJapaneseFaces() {
    QFETCH(QString, face);
    QFETCH(QStringList, resolved);
    QFETCH(bool, fixedPitch);
    QFont font(face);
    font.setPointSizeF(14.25);
    const QFontInfo info(font);
    QVERIFY2(resolved.contains(info.family()), qPrintable(face + u" resolved to "_s + info.family()));
    // Full-width and half-width digits differ in width in either face.
    const QFontMetrics metrics(font);
    QCOMPARE(metrics.horizontalAdvance(u"1"_s) == metrics.horizontalAdvance(u"i"_s), fixedPitch);
}

void TestFontsAndAccess::everyCaptionHasItsGlyphs() {
    menu::Form1 menu;
    Game game(3);
    game.start();
    game.stop(); // the score box shows a number too
    QList<QPair<QWidget*, QString>> all = captions(testing::form(&menu)) + captions(game.screen);
    QVERIFY(all.size() > 40);
    for (const auto& [widget, text] : all) {
        const QRawFont face = QRawFont::fromFont(widget->font());
        for (const char32_t c : text.toUcs4()) {
            QVERIFY2(face.supportsCharacter(c),
                     qPrintable(u"%1 in %2 lacks U+%3 (%4)"_s.arg(
                         text, widget->objectName(), QString::number(c, 16), face.familyName())));
        }
    }
    // The time scale is printed in the window font.
    const QRawFont printFace = QRawFont::fromFont(game.screen->surface().printFont());
    for (const char32_t c : u"0123456789"_s.toUcs4())
        QVERIFY(printFace.supportsCharacter(c));
}

// A box wider in its text than its room scrolls, and hides the first digit:
// the box as it shows, within its frame, against "12" drawn whole in its font.
void TestFontsAndAccess::twoDigitAnswersShowBothDigits() {
    Game game(3);
    game.start();
    QLineEdit* box = game.answerBox(1);
    QTest::keyClicks(box, u"12"_s);
    QCOMPARE(box->text(), u"12"_s);
    QStyleOptionFrame frame;
    frame.initFrom(box);
    frame.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box);
    const QRect room = box->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box);
    const QImage shown = box->grab(room).toImage();
    QImage whole(4 * room.width(), room.height(), QImage::Format_RGB32);
    whole.fill(Qt::white);
    QPainter painter(&whole);
    painter.setFont(box->font());
    painter.setPen(Qt::black);
    painter.drawText(whole.rect(), Qt::AlignLeft | Qt::AlignVCenter, u"12"_s);
    painter.end();
    // The cursor may follow the digits: the first two runs and the gap are theirs.
    QCOMPARE(inkRuns(shown).mid(0, 3), inkRuns(whole));
}

void TestFontsAndAccess::fullWidthAnswersFromAnInputMethod_data() {
    QTest::addColumn<QString>("typed"); // # stands for the right sum, in full-width digits
    QTest::addColumn<bool>("right");
    QTest::newRow("full-width digits") << u"#"_s << true;
    QTest::newRow("after an ideographic space") << u"\u3000#"_s << true;
    QTest::newRow("full-width, then kana") << u"#です"_s << true;
    QTest::newRow("kana only") << u"じゅう"_s << false;
}

void TestFontsAndAccess::fullWidthAnswersFromAnInputMethod() {
    QFETCH(QString, typed);
    QFETCH(bool, right);

    Game game(4);
    game.start();
    QString sum;
    // The sum in full-width digits, as a Japanese input method commits them.
    for (const QChar c : QString::number(game.addendLabel(2)->text().toInt() + 4))
        sum += QChar(u'\uFF10' + c.digitValue());
    QLineEdit* box = game.answerBox(2);
    QVERIFY(box->testAttribute(Qt::WA_InputMethodEnabled));
    commitText(box, QString(typed).replace(u'#', sum));
    QCOMPARE(box->text(), QString(typed).replace(u'#', sum));
    game.stop();
    QCOMPARE(accessible(box, QAccessible::Description), right ? u"せいかい"_s : u"まちがい"_s);
}

void TestFontsAndAccess::everyStopHasASpokenName() {
    menu::Form1 menu;
    Game game(6);
    for (QWidget* window :
         {static_cast<QWidget*>(testing::form(&menu)), static_cast<QWidget*>(game.screen)}) {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!(widget->focusPolicy() & Qt::TabFocus) && widget->objectName() != u"Text10"_s)
                continue;
            QVERIFY2(!accessible(widget, QAccessible::Name).isEmpty(), qPrintable(widget->objectName()));
        }
    }
    QCOMPARE(accessible(game.control(u"Text10"_s), QAccessible::Name), u"てんすう"_s);
    QCOMPARE(accessible(game.control(u"Option2"_s), QAccessible::Name), u"はやい"_s);
}

void TestFontsAndAccess::answerBoxesSayTheirSumAndResult() {
    Game game(3);
    QCOMPARE(accessible(game.answerBox(1), QAccessible::Name), u"３　＋　＝"_s);
    game.start();
    for (int row = 1; row <= 9; ++row) {
        const QString name = u"３　＋　%1　＝"_s.arg(game.addendLabel(row)->text());
        QCOMPARE(accessible(game.answerBox(row), QAccessible::Name), name);
    }
    game.answerAll({7});
    game.stop();
    for (int row = 1; row <= 9; ++row)
        QCOMPARE(accessible(game.answerBox(row), QAccessible::Description),
                 row == 7 ? u"まちがい"_s : u"せいかい"_s);
    // A new game forgets the old results.
    game.start();
    QVERIFY(accessible(game.answerBox(7), QAccessible::Description).isEmpty());
}

QTEST_MAIN(TestFontsAndAccess)
#include "test_fonts_and_access.moc"
