/*
 * Feeds toolkit::textToNumber a table of texts and checks the double each one yields, down to the
 * last bit. The rows pin which blanks, signs, digits and points count as part of a number, where
 * reading stops, and how very long, huge and tiny values round. Qt Test fills the table first and
 * then runs the check once per row, so a failure is reported under the row's name and the other
 * rows still run. Rows share nothing and may be added in any order.
 */
#include "text_number.h"

#include <QString>
#include <QTest>

#include <limits>

class TestTextNumber : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this slot with textToNumber by the _data suffix, so the two must be renamed
    // together.
    void textToNumber_data();
    void textToNumber();
};

void TestTextNumber::textToNumber_data() {
    // Each row streams its values in column order and with exactly these types. The expected value
    // must therefore be written as 12.0, as a plain 12 would be an int and Qt Test would reject
    // the row.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    const qsizetype kLong = 100000;

    // Blanks
    QTest::newRow("leading spaces are skipped") << QStringLiteral("  12") << 12.0;
    QTest::newRow("leading tab is skipped") << QStringLiteral("\t7") << 7.0;
    QTest::newRow("leading ideographic space is skipped") << QStringLiteral("\u30003") << 3.0;
    QTest::newRow("mixed leading blanks are skipped") << QStringLiteral(" \t\u3000 \u30005") << 5.0;
    // The unlisted character stops the reading before any digit is seen, so the result is 0 and
    // not 12.
    QTest::newRow("no-break space is not a blank") << QStringLiteral("\u00A012") << 0.0;
    QTest::newRow("newline is not a blank") << QStringLiteral("\n12") << 0.0;
    QTest::newRow("space inside ends the number") << QStringLiteral("1 2") << 1.0;
    QTest::newRow("ideographic space inside ends the number") << QStringLiteral("1\u30002") << 1.0;
    QTest::newRow("trailing blanks are ignored") << QStringLiteral("12 \u3000") << 12.0;
    QTest::newRow("blanks only") << QStringLiteral(" \u3000\t") << 0.0;
    QTest::newRow("a long run of blanks before the number") << QString(kLong, u'\u3000') + u'5' << 5.0;

    // Full-width forms
    QTest::newRow("full-width digits") << QStringLiteral("\uFF11\uFF12") << 12.0;
    QTest::newRow("full-width zero and nine") << QStringLiteral("\uFF10\uFF19") << 9.0;
    QTest::newRow("widths mixed in one number") << QStringLiteral("1\uFF123") << 123.0;
    QTest::newRow("full-width answer after an ideographic space")
        << QStringLiteral("\u3000\uFF11\uFF11") << 11.0;
    QTest::newRow("code point before full-width zero is no digit") << QStringLiteral("\uFF0F1") << 0.0;
    // With an upper bound one too high, U+FF1A would count as ten and the text would read as 101.
    QTest::newRow("code point after full-width nine is no digit") << QStringLiteral("\uFF1A1") << 0.0;
    // QChar::isDigit accepts this character, so a digit test built on it would fail here.
    QTest::newRow("digits of other scripts are no digits") << QStringLiteral("\u0663") << 0.0;
    QTest::newRow("full-width plus") << QStringLiteral("\uFF0B\uFF15") << 5.0;
    QTest::newRow("full-width minus") << QStringLiteral("\uFF0D\uFF15") << -5.0;
    QTest::newRow("minus sign U+2212") << QStringLiteral("\u22125") << -5.0;
    QTest::newRow("full-width full stop") << QStringLiteral("\uFF11\uFF0E\uFF15") << 1.5;

    // Signs
    QTest::newRow("plus") << QStringLiteral("+5") << 5.0;
    QTest::newRow("minus") << QStringLiteral("-5") << -5.0;
    QTest::newRow("sign after leading blanks") << QStringLiteral(" \u3000-3") << -3.0;
    // Blanks are skipped only ahead of the sign. After it a digit or a point must follow at once,
    // or the result is 0.
    QTest::newRow("blank between sign and digits") << QStringLiteral("- 5") << 0.0;
    QTest::newRow("two signs") << QStringLiteral("--5") << 0.0;
    QTest::newRow("plus then minus") << QStringLiteral("+-5") << 0.0;
    QTest::newRow("sign alone") << QStringLiteral("-") << 0.0;
    QTest::newRow("sign then letter") << QStringLiteral("+x") << 0.0;
    QTest::newRow("minus inside ends the number") << QStringLiteral("5-3") << 5.0;
    QTest::newRow("negative fraction") << QStringLiteral("-.5") << -0.5;

    // Points and fractions
    QTest::newRow("fraction without whole part") << QStringLiteral(".5") << 0.5;
    QTest::newRow("point without fraction") << QStringLiteral("3.") << 3.0;
    QTest::newRow("zero fraction") << QStringLiteral("11.0") << 11.0;
    QTest::newRow("point alone") << QStringLiteral(".") << 0.0;
    QTest::newRow("sign and point alone") << QStringLiteral("-.") << 0.0;
    QTest::newRow("point then letter") << QStringLiteral(".x") << 0.0;
    QTest::newRow("second point ends the number") << QStringLiteral("1.2.3") << 1.2;
    QTest::newRow("double point ends the number") << QStringLiteral("1..2") << 1.0;
    QTest::newRow("leading zeros") << QStringLiteral("007") << 7.0;
    // Multiplying 3 by 0.1 in doubles gives 0.30000000000000004, a different double that has its
    // own row below.
    QTest::newRow("fraction is correctly rounded") << QStringLiteral("0.3") << 0.3;
    // From 2^53 on, doubles lie 2 apart, so this number is midway between ...992 and ...994. The
    // former has the even significand.
    QTest::newRow("halfway integer rounds to even")
        << QStringLiteral("9007199254740993") << 9007199254740992.0;

    // Long digit strings, read to the last bit: a tie goes to the even neighbour however many zeros
    // follow it, and any digit past it, however far down, rounds up.
    const QString tie = QStringLiteral("9007199254740993."); // 2^53 + 1, halfway between two doubles
    QTest::newRow("a tie followed by 1,000 zeros stays even")
        << tie + QString(1000, u'0') << 9007199254740992.0;
    // A reader that kept only the first few hundred digits would see a bare tie here and return
    // ...992.
    QTest::newRow("a 1 after 900 zeros past a tie rounds up")
        << tie + QString(900, u'0') + u'1' << 9007199254740994.0;
    QTest::newRow("just below a tie rounds down")
        << QStringLiteral("9007199254740992.") + QString(40, u'9') << 9007199254740992.0;
    // The text is 9007199254740993.5, which is 0.5 from ...994 but 1.5 from ...992.
    QTest::newRow("just past a tie, in full-width digits")
        << QStringLiteral("\uFF19\uFF10\uFF10\uFF17\uFF11\uFF19\uFF19\uFF12\uFF15\uFF14\uFF17\uFF14\uFF10"
                          "\uFF19\uFF19\uFF13\uFF0E\uFF15")
        << 9007199254740994.0;
    QTest::newRow("40 digits") << QStringLiteral("1234567890123456789012345678901234567890")
                               << 1234567890123456789012345678901234567890.0;
    QTest::newRow("50 digits of pi") << QStringLiteral("3.14159265358979323846264338327950288419716939937510")
                                     << 3.14159265358979323846264338327950288419716939937510;
    QTest::newRow("seventeen digits") << QStringLiteral("0.30000000000000004") << 0.30000000000000004;
    QTest::newRow("a negative long whole number")
        << QStringLiteral("-123456789012345678901234567890") << -123456789012345678901234567890.0;
    // The top: halfway between the largest double and the next power of two goes to infinity (the
    // even side); one less stays the largest double.
    const QString topTie =
        QStringLiteral("1797693134862315807937289714053034150799341327100378269361737789804449682927647509466"
                       "4901797758720709633028641669288791094655554785194040263065748867150582068190890200070"
                       "8383676273854845817711531764475730270069855571366959622842914819860834936475292719074"
                       "1684443655107043427115596995080930428801779041744977920");
    // The literal has 310 digits and ends in 20. Its first 309 are the tie itself, 2^1024 - 2^970;
    // the next row turns the final 2 into a 1, which is one less.
    QTest::newRow("the tie past the largest double") << topTie.left(309) << inf;
    QTest::newRow("just below that tie") << topTie.left(308) + u'1' << std::numeric_limits<double>::max();
    // The bottom: half the smallest subnormal is 2.4703282292062327...e-324.
    const QString belowSubnormals = QStringLiteral("0.") + QString(323, u'0');
    // With 323 zeros after the point, the next digit stands for units of 1e-324. This text is thus
    // 2.47e-324, just under the half, while the 2471 below makes 2.471e-324, just over it.
    QTest::newRow("below half the smallest subnormal") << belowSubnormals + QStringLiteral("247") << 0.0;
    QTest::newRow("above half the smallest subnormal")
        << belowSubnormals + QStringLiteral("2471") << std::numeric_limits<double>::denorm_min();
    // One zero fewer makes this 1.482...e-323, which is 3 times 4.94...e-324.
    QTest::newRow("three times the smallest subnormal")
        << QStringLiteral("0.") + QString(322, u'0') + QStringLiteral("148219693752373963253")
        << 3 * std::numeric_limits<double>::denorm_min();

    // What a child's answer never needs
    QTest::newRow("no exponent") << QStringLiteral("1e1") << 1.0;
    QTest::newRow("no capital exponent") << QStringLiteral("2E5") << 2.0;
    QTest::newRow("no negative exponent") << QStringLiteral("1e-5") << 1.0;
    QTest::newRow("no signed exponent after a fraction") << QStringLiteral("5.5E+3") << 5.5;
    QTest::newRow("no full-width exponent") << QStringLiteral("\uFF17\uFF45\uFF12") << 7.0;
    // Reading ends at the x, so only the leading 0 counts and not 26.
    QTest::newRow("no hex") << QStringLiteral("0x1A") << 0.0;
    QTest::newRow("no thousands separator") << QStringLiteral("1,000") << 1.0;
    QTest::newRow("no decimal comma") << QStringLiteral("1,5") << 1.0;
    QTest::newRow("no infinity word") << QStringLiteral("inf") << 0.0;
    // A NaN could not be listed as an expected value either, since the check uses == and NaN
    // equals nothing.
    QTest::newRow("no nan word") << QStringLiteral("nan") << 0.0;

    // Text around the number
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("letters") << QStringLiteral("abc") << 0.0;
    QTest::newRow("kana") << QStringLiteral("\u3058\u3085\u3046") << 0.0;
    QTest::newRow("letters after the number are ignored") << QStringLiteral("12abc") << 12.0;
    QTest::newRow("letters after a full-width negative number")
        << QStringLiteral("\u2212\uFF11\uFF12abc") << -12.0;
    QTest::newRow("letters before the number hide it") << QStringLiteral("abc12") << 0.0;

    // Extremes
    QTest::newRow("100,000 letters") << QString(kLong, u'a') << 0.0;
    // Overflow gives an infinity with the number's sign, not 0 or the largest double.
    QTest::newRow("100,000 nines overflow") << QString(kLong, u'9') << inf;
    QTest::newRow("100,000 negative nines overflow") << u'-' + QString(kLong, u'9') << -inf;
    QTest::newRow("100,000 full-width ones overflow") << QString(kLong, u'\uFF11') << inf;
    // Length alone must not mean overflow: leading zeros add nothing to the size of the value.
    QTest::newRow("100,000 leading zeros") << QString(kLong, u'0') + u'7' << 7.0;
    // This is 1e-100001, far below the smallest subnormal, so it underflows to 0.
    QTest::newRow("100,000 zeros after the point")
        << QStringLiteral("0.") + QString(kLong, u'0') + u'1' << 0.0;
    QTest::newRow("100,000 digits of fraction round to the whole")
        << QStringLiteral("1.") + QString(kLong, u'0') + u'1' << 1.0;
    // The 'f' format with no decimals writes plain digits. A form with an exponent would be cut
    // off at the e.
    QTest::newRow("largest double") << QString::number(std::numeric_limits<double>::max(), 'f', 0)
                                    << std::numeric_limits<double>::max();
    QTest::newRow("just past the largest double") << u'1' + QString(309, u'0') << inf;
    // 5e-324 is not exactly a double; the nearest one is the smallest subnormal, about 4.94e-324.
    QTest::newRow("smallest subnormal") << QStringLiteral("0.") + QString(323, u'0') + QStringLiteral("5")
                                        << std::numeric_limits<double>::denorm_min();
}

void TestTextNumber::textToNumber() {
    QFETCH(QString, text);
    QFETCH(double, expected);

    // Exact: a fuzzy compare would let a rounding fault pass.
    const double actual = toolkit::textToNumber(text.toStdU16String());
    // Equal infinities compare equal, so the overflow rows work. So do 0.0 and -0.0, which means
    // that rows such as a lone minus do not settle the sign of a zero. The message prints 17
    // significant digits, enough to tell any two different doubles apart.
    QVERIFY2(
        actual == expected,
        qPrintable(QStringLiteral("read %1, expected %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

// No application object is created, as the check only converts strings and needs no event loop.
QTEST_APPLESS_MAIN(TestTextNumber)
#include "test_text_number.moc"
