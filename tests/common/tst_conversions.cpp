/*
 * Checks the conversions between numbers and text with tables of input and expected result. Qt
 * Test runs each _data slot before the slot of the same name, which then fetches one row at a time
 * and makes one call per row, so columns and fetches must agree in name and type. Writers are
 * pinned to exact text, including padding, rounding and sign, and readers to both the value and
 * the error position or default. The last pair joins the two directions: a number is written with
 * a fixed count of decimals, stripped of its padding and read back.
 */
#include "common/Conversions.h"

#include <QTest>

#include <limits>

namespace {

// Used as an input only: NaN is unequal to itself, so the rows compare the text written for it.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The two ends of the range are not symmetric: the smallest is -2147483648, the largest
// 2147483647. That is why several rows below test the negative side separately.
constexpr qint32 kMin = std::numeric_limits<qint32>::min();
constexpr qint32 kMax = std::numeric_limits<qint32>::max();

// Builds the long padding of the rows that test the width limit, where a literal could not be
// counted by eye.
QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

} // namespace

class TestConversions : public QObject
{
    Q_OBJECT

private slots:
    void retira_brancos_data();
    void retira_brancos();
    void ponto_virgula();
    void num_fixo_data();
    void num_fixo();
    void num_inteiro_data();
    void num_inteiro();
    void le_numero_inteiro_data();
    void le_numero_inteiro();
    void le_numero_real_data();
    void le_numero_real();
    void formata_mascara_data();
    void formata_mascara();
    void corta_duas_casas_data();
    void corta_duas_casas();
    void num_geral_data();
    void num_geral();
    void le_numero_local_data();
    void le_numero_local();
    void fileValuesRoundTrip_data();
    void fileValuesRoundTrip();
};

// A blank is the space character alone. Any other character, even a tab or a non-breaking space,
// ends the stripping at its side of the text.
void TestConversions::retira_brancos_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks only") << "   "
                                 << "";
    QTest::newRow("both ends") << "  a b  "
                               << "a b";
    // The tab is last, so the two blanks before it are inside the text and stay.
    QTest::newRow("trailing tab stops") << "a  \t"
                                        << "a  \t";
    QTest::newRow("leading tab stops") << "\t a "
                                       << "\t a";
    QTest::newRow("non-breaking space is no blank") << QStringLiteral("\u00a0x ") << QStringLiteral("\u00a0x");
}

void TestConversions::retira_brancos()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The leading :: is needed here and in the other slots: inside the class the plain name finds
    // the slot, which hides the function under test.
    QCOMPARE(::retira_brancos(text), expected);
}

void TestConversions::ponto_virgula()
{
    // One separator is replaced, the first: "1.234.5" becomes "1,234.5" and keeps its second
    // point. Text without the separator comes back unchanged.
    QCOMPARE(::ponto_virgula(QStringLiteral("1.234.5")), QStringLiteral("1,234.5"));
    QCOMPARE(::virgula_ponto(QStringLiteral("1,234,5")), QStringLiteral("1.234,5"));
    QCOMPARE(::ponto_virgula(QStringLiteral("12")), QStringLiteral("12"));
    QCOMPARE(::virgula_ponto(QStringLiteral("")), QStringLiteral(""));
}

// Rounding is half up on the number's decimal digits, taken to 18 significant places. Values that
// look like a half may therefore go either way, depending on which side the nearest double lies.
void TestConversions::num_fixo_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("largura");
    QTest::addColumn<int>("casas");
    QTest::addColumn<QString>("expected");

    // "2.50" has 4 characters, so a width of 9 puts 5 blanks before it.
    QTest::newRow("padded to the width") << 2.5 << 9 << 2 << "     2.50";
    QTest::newRow("rounded to 4 decimals") << 0.12345 << 9 << 4 << "   0.1235";
    QTest::newRow("longer than the width") << 12345678.5 << 8 << 3 << "12345678.500";
    QTest::newRow("0.005 just above half") << 0.005 << 0 << 2 << "0.01";
    // The nearest double is about 1.00499999999999989, so the third decimal is a 4 and the value
    // rounds down.
    QTest::newRow("1.005 just below half") << 1.005 << 0 << 2 << "1.00";
    QTest::newRow("0.125 exact half") << 0.125 << 0 << 2 << "0.13";
    QTest::newRow("0.045 below half") << 0.045 << 0 << 2 << "0.04";
    // Its double lies below 1000.005, but written with 18 digits it is exactly the half.
    QTest::newRow("1000.005 half in 18 digits") << 1000.005 << 0 << 2 << "1000.01";
    // The magnitude is rounded and the sign put back, so -0.125 mirrors 0.125 rather than rounding
    // up to -0.12.
    QTest::newRow("half away from zero") << -0.125 << 0 << 2 << "-0.13";
    QTest::newRow("negative padded") << -2.5 << 7 << 2 << "  -2.50";
    QTest::newRow("no decimals rounds half up") << 2.5 << 0 << 0 << "3";
    QTest::newRow("no decimals below half") << 0.4 << 3 << 0 << "  0";
    // The carry runs through every 9 and adds an integer digit, making the text one character
    // longer than the digits of the input suggest.
    QTest::newRow("carry into a new digit") << 999.9996 << 0 << 3 << "1000.000";
    QTest::newRow("zero") << 0.0 << 0 << 4 << "0.0000";
    QTest::newRow("negative zero") << -0.0 << 0 << 1 << "0.0";
    // The sign follows the input, not the rounded result: a value below zero keeps its minus even
    // as "-0.00", while negative zero, which is not below zero, has none.
    QTest::newRow("tiny negative keeps its sign") << -1e-300 << 0 << 2 << "-0.00";
    QTest::newRow("tiny") << 5e-324 << 0 << 3 << "0.000";
    // 1e300 has 301 integer digits: the 18 that are kept, then 283 zeros in place of the double's
    // further digits.
    QTest::newRow("18 digits then zeros")
        << 1e300 << 0 << 2
        << QStringLiteral("100000000000000005") + QString(283, QLatin1Char('0')) + QStringLiteral(".00");
    // Three integer digits and 15 decimals use up exactly the 18 significant digits, so the
    // double's own error shows in the last place.
    QTest::newRow("15 decimals") << 123.456 << 15 << 15 << "123.456000000000003";
    // The width is capped at 255: 252 blanks and the 3 characters of "1.5".
    QTest::newRow("width above 255") << 1.5 << 300 << 1 << blanks(252) + QStringLiteral("1.5");
    QTest::newRow("negative width") << 1.5 << -4 << 1 << "1.5";
    QTest::newRow("negative decimals count as 0") << 2.5 << 0 << -1 << "3";
    QTest::newRow("nan") << kNan << 5 << 2 << "  NAN";
    QTest::newRow("infinity") << kInf << 0 << 4 << "INF";
    QTest::newRow("minus infinity") << -kInf << 6 << 4 << "  -INF";
}

void TestConversions::num_fixo()
{
    QFETCH(double, x);
    QFETCH(int, largura);
    QFETCH(int, casas);
    QFETCH(QString, expected);
    QCOMPARE(::num_fixo(x, largura, casas), expected);
}

// The width is a minimum: shorter numbers get blanks on the left, longer ones are written whole.
// It has the same cap of 255 as num_fixo, here 254 blanks and one digit.
void TestConversions::num_inteiro_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded") << 7 << 3 << "  7";
    QTest::newRow("never cut") << 1234 << 3 << "1234";
    QTest::newRow("negative") << -5 << 4 << "  -5";
    QTest::newRow("no width") << 0 << 0 << "0";
    QTest::newRow("smallest") << kMin << 0 << "-2147483648";
    QTest::newRow("largest") << kMax << 6 << "2147483647";
    QTest::newRow("width above 255") << 1 << 1000 << blanks(254) + QStringLiteral("1");
}

void TestConversions::num_inteiro()
{
    QFETCH(int, n);
    QFETCH(int, largura);
    QFETCH(QString, expected);
    QCOMPARE(::num_inteiro(n, largura), expected);
}

// The position is 0 when the whole text was read. Otherwise it is the 1-based place of the first
// character that does not fit, or the length plus one when the text ends too early, so an empty
// text gives 1.
void TestConversions::le_numero_inteiro_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("position");

    QTest::newRow("plain") << "42" << 42 << 0;
    QTest::newRow("letter after digits") << "12a" << 12 << 3;
    // On an error the value is the digits read so far without their sign: 12, not -12, with the
    // letter at place 4.
    QTest::newRow("sign disregarded on error") << "-12a" << 12 << 4;
    // Leading blanks are skipped but a trailing one is an error, so padded text must be stripped
    // first.
    QTest::newRow("trailing blank") << "42 " << 42 << 3;
    QTest::newRow("leading blanks and sign") << "  -42" << -42 << 0;
    QTest::newRow("plus") << "+7" << 7 << 0;
    QTest::newRow("leading zeros") << "007" << 7 << 0;
    QTest::newRow("empty") << "" << 0 << 1;
    QTest::newRow("blanks only") << "   " << 0 << 4;
    QTest::newRow("sign only") << "-" << 0 << 2;
    QTest::newRow("two signs") << "+-1" << 0 << 2;
    QTest::newRow("leading tab") << "\t1" << 0 << 1;
    QTest::newRow("decimal point") << "12.5" << 12 << 3;
    QTest::newRow("comma") << "3,0" << 3 << 2;
    QTest::newRow("exponent") << "1e5" << 1 << 2;
    QTest::newRow("non-ASCII digits") << QStringLiteral("\uff11\uff12") << 0 << 1;
    QTest::newRow("largest") << "2147483647" << kMax << 0;
    QTest::newRow("smallest") << "-2147483648" << kMin << 0;
    // Nine digits give 214748364; the tenth would make 2147483648, above the largest value. It is
    // refused at place 10 and the nine digits stay as the value.
    QTest::newRow("one above largest") << "2147483648" << 214748364 << 10;
    // The sign shifts the refused digit to place 11, and the limit for negatives is one higher, so
    // it is the 9 that fails here, not an 8.
    QTest::newRow("one below smallest") << "-2147483649" << 214748364 << 11;
    QTest::newRow("25 digits") << "1234567890123456789012345" << 1234567890 << 11;
    // The digits read cannot be shown as a positive qint32: held at the largest value.
    QTest::newRow("smallest then a letter") << "-2147483648x" << kMax << 12;
    QTest::newRow("hex dollar") << "$1F" << 31 << 0;
    QTest::newRow("hex x") << "x1f" << 31 << 0;
    QTest::newRow("hex X") << "X10" << 16 << 0;
    QTest::newRow("hex 0x") << "0x7FFFFFFF" << kMax << 0;
    QTest::newRow("hex 0X") << " 0Xff" << 255 << 0;
    // Hexadecimal digits are a magnitude, not a bit pattern: 80000000 fits with a minus sign and
    // is out of range without one.
    QTest::newRow("hex negative") << "-$80000000" << kMin << 0;
    // The seven digits before the refused one stay as the value, 0x8000000; with the dollar sign
    // counted, the eighth digit is at place 9.
    QTest::newRow("hex out of range") << "$80000000" << 0x8000000 << 9;
    QTest::newRow("hex bad digit") << "$1G" << 1 << 3;
    QTest::newRow("hex prefix only") << "$" << 0 << 2;
    QTest::newRow("hex 0x only") << "0x" << 0 << 3;
    QTest::newRow("zero") << "0" << 0 << 0;
}

void TestConversions::le_numero_inteiro()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, position);
    // No row expects -999, so the second comparison also proves that the value is written when
    // reading fails.
    qint32 read = -999;
    QCOMPARE(::le_numero(text, read), position);
    QCOMPARE(read, value);
}

// Positions count as for whole numbers. On an error the value is the mantissa's digits taken as
// one whole number, without sign, point or exponent.
void TestConversions::le_numero_real_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("position");

    QTest::newRow("plain") << "12.50" << 12.5 << 0;
    QTest::newRow("comma is no decimal point") << "12,50" << 12.0 << 3;
    // The digits 1 and 5 have been read when the letter stops the reading at place 4, giving 15
    // rather than 1.5.
    QTest::newRow("point disregarded on error") << "1.5x" << 15.0 << 4;
    QTest::newRow("no integer digits") << ".5" << 0.5 << 0;
    QTest::newRow("no decimal digits") << "5." << 5.0 << 0;
    QTest::newRow("point alone") << "." << 0.0 << 2;
    QTest::newRow("point then letter") << ".x" << 0.0 << 2;
    QTest::newRow("empty") << "" << 0.0 << 1;
    QTest::newRow("blanks only") << "  " << 0.0 << 3;
    QTest::newRow("leading blanks and sign") << " -3.5" << -3.5 << 0;
    QTest::newRow("trailing blank") << "3.5 " << 35.0 << 4;
    QTest::newRow("sign disregarded on error") << "-.5x" << 5.0 << 4;
    QTest::newRow("exponent") << "-1.25e2" << -125.0 << 0;
    QTest::newRow("negative exponent") << "1E-2" << 0.01 << 0;
    QTest::newRow("exponent without digits") << "1e" << 1.0 << 3;
    QTest::newRow("exponent sign without digits") << "1e+" << 1.0 << 4;
    // The exponent is complete but does not count once the letter fails the text: the value is 15,
    // not 1500.
    QTest::newRow("letter after exponent") << "1.5e3x" << 15.0 << 6;
    QTest::newRow("no digits before exponent") << "+.e1" << 0.0 << 3;
    QTest::newRow("working file quantity") << "12345678.500" << 12345678.5 << 0;
    QTest::newRow("closest double") << "0.1" << 0.1 << 0;
    // A number beyond the double's range is no error: the position stays 0 and the value is
    // infinity with the sign of the text, or zero when it is too small.
    QTest::newRow("overflow") << "1e400" << kInf << 0;
    QTest::newRow("negative overflow") << "-1e400" << -kInf << 0;
    QTest::newRow("overflow by digits") << QString(400, QLatin1Char('9')) << kInf << 0;
    QTest::newRow("underflow") << "0.0001e-400" << 0.0 << 0;
    QTest::newRow("huge exponent") << "1e99999999999999999999" << kInf << 0;
    // Zero stays zero whatever its exponent; judging by the size of the exponent alone would give
    // infinity.
    QTest::newRow("zero with huge exponent") << "0e99999999999999999999" << 0.0 << 0;
    // The error value is gathered in a double as well, so 400 nines reach infinity before the
    // letter at place 401 is met.
    QTest::newRow("error value beyond double") << QString(400, QLatin1Char('9')) + QLatin1Char('x') << kInf << 401;
}

void TestConversions::le_numero_real()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, position);
    double read = -999;
    QCOMPARE(::le_numero(text, read), position);
    QCOMPARE(read, value);
}

// Masks use a point for the decimals and a comma for grouping, while the result has them the other
// way round. A 0 forces a digit and a # allows one. Integer digits are not limited by the length
// of the mask.
void TestConversions::formata_mascara_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");

    const QString upTo4 = QStringLiteral("####,##0.00##");
    const QString upTo3 = QStringLiteral("####,##0.###");
    const QString exactly4 = QStringLiteral("####,##0.0000");
    // The two zeros after the point force "50"; the two # would add a third and fourth decimal,
    // but drop out when those are zero.
    QTest::newRow("grouped, 2 decimals kept") << 1234.5 << upTo4 << "1.234,50";
    QTest::newRow("rounded to 4") << 0.123456 << upTo4 << "0,1235";
    QTest::newRow("half up at 4") << 0.12345 << upTo4 << "0,1235";
    QTest::newRow("0.00005 rounds up") << 0.00005 << upTo4 << "0,0001";
    QTest::newRow("third decimal kept") << 0.005 << upTo4 << "0,005";
    QTest::newRow("zero") << 0.0 << upTo4 << "0,00";
    QTest::newRow("whole, no separator") << 2.0 << upTo3 << "2";
    QTest::newRow("optional decimals") << 2.25 << upTo3 << "2,25";
    QTest::newRow("below 1") << 0.5 << upTo3 << "0,5";
    // Rounding to 3 decimals gives one thousand, whose decimals are all optional: the point in
    // "1.000" is the grouping, not a decimal sign.
    QTest::newRow("carry into thousands") << 999.9999 << upTo3 << "1.000";
    QTest::newRow("millions") << 1234567.891 << exactly4 << "1.234.567,8910";
    QTest::newRow("shorter mask") << 1234.5 << "###,##0.0000"
                                  << "1.234,5000";
    QTest::newRow("negative") << -1234.5 << upTo4 << "-1.234,50";
    // Unlike num_fixo, the mask drops the minus when the rounded result is zero.
    QTest::newRow("negative rounding to zero") << -0.00001 << upTo4 << "0,00";
    QTest::newRow("negative rounding to zero, no decimals") << -0.0001 << upTo3 << "0";
    QTest::newRow("exactly three digits") << 123.0 << upTo3 << "123";
    QTest::newRow("huge") << 1e15 << upTo4 << "1.000.000.000.000.000,00";
    QTest::newRow("no grouping") << 1234.5 << "0.00"
                                 << "1234,50";
    QTest::newRow("no integer zero") << 0.5 << "#.##"
                                     << ",5";
    QTest::newRow("leading zeros") << 42.0 << "00000"
                                   << "00042";
    QTest::newRow("grouping, no decimals") << 1234567.0 << "#,##0"
                                           << "1.234.567";
    QTest::newRow("no point rounds to whole") << 2.5 << "0"
                                              << "3";
    QTest::newRow("empty mask is the general form") << 1.5 << ""
                                                    << "1,5";
    QTest::newRow("nan") << kNan << upTo4 << "NAN";
    QTest::newRow("minus infinity") << -kInf << upTo4 << "-INF";
}

void TestConversions::formata_mascara()
{
    QFETCH(double, x);
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    QCOMPARE(::formata_mascara(x, mask), expected);
}

// Digits after the second decimal are cut, not rounded: "1.234,5678" gives 56, not 57. Missing
// decimals are not filled in.
void TestConversions::corta_duas_casas_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cut") << "1.234,5678"
                         << "1.234,56";
    QTest::newRow("one decimal") << "12,5"
                                 << "12,5";
    QTest::newRow("no comma") << "1234"
                              << "1234";
    QTest::newRow("comma alone") << ","
                                 << ",";
    QTest::newRow("first comma counts") << "1,23,45"
                                        << "1,23";
    QTest::newRow("empty") << ""
                           << "";
    // A line total as shown: round to 4 decimals, then keep 2 of them.
    QTest::newRow("after mask, 0.12999") << ::formata_mascara(0.12999, QStringLiteral("####,##0.00##")) << "0,13";
    // The mask gives "0,1235" and the cut leaves "0,12". The order matters for the row above:
    // 0.12999 first rounds to "0,13", while cutting its own digits would leave 0,12.
    QTest::newRow("after mask, 0.12345") << ::formata_mascara(0.12345, QStringLiteral("####,##0.00##")) << "0,12";
    QTest::newRow("after mask, 5") << ::formata_mascara(5, QStringLiteral("####,##0.00##")) << "5,00";
}

void TestConversions::corta_duas_casas()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(::corta_duas_casas(text), expected);
}

// The general form keeps up to 15 significant digits, drops trailing zeros and uses a decimal
// comma without grouping. Very large and very small values switch to an exponent.
void TestConversions::num_geral_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("whole") << 100.0 << "100";
    QTest::newRow("decimal comma") << 1234.5678 << "1234,5678";
    QTest::newRow("negative") << -1.5 << "-1,5";
    QTest::newRow("binary noise rounded away") << 0.1 + 0.2 << "0,3";
    QTest::newRow("third") << 1.0 / 3 << "0,333333333333333";
    QTest::newRow("two thirds rounds up") << 2.0 / 3 << "0,666666666666667";
    QTest::newRow("15 digits plain") << 999999999999999.0 << "999999999999999";
    // The form is chosen after rounding: to 15 digits this value becomes 1E15, which needs 16
    // integer digits and so takes the exponent, unlike the row above.
    QTest::newRow("rounds up to 1E15") << 999999999999999.9 << "1E15";
    QTest::newRow("1E15") << 1e15 << "1E15";
    QTest::newRow("scientific") << 1.5e20 << "1,5E20";
    QTest::newRow("scientific rounded") << 123456789012345678.0 << "1,23456789012346E17";
    // The last power of ten written plainly; 1e-6 in the next row already takes the exponent.
    QTest::newRow("smallest plain") << 1e-5 << "0,00001";
    QTest::newRow("small scientific") << 1e-6 << "1E-6";
    QTest::newRow("negative small") << -2.5e-7 << "-2,5E-7";
    QTest::newRow("huge") << 1e300 << "1E300";
    QTest::newRow("denormal") << 5e-324 << "4,94065645841247E-324";
    QTest::newRow("nan") << kNan << "NAN";
    QTest::newRow("infinity") << kInf << "INF";
}

void TestConversions::num_geral()
{
    QFETCH(double, x);
    QFETCH(QString, expected);
    QCOMPARE(::num_geral(x), expected);
}

void TestConversions::le_numero_local_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // Must equal the default passed in le_numero_local() below. No row reads as -7, so getting it
    // means that the text was refused.
    const double padrao = -7;
    QTest::newRow("decimal comma") << "1,5" << 1.5;
    // Blanks at both ends are accepted here, whereas le_numero refuses a trailing one.
    QTest::newRow("blanks around") << "  -1,5  " << -1.5;
    QTest::newRow("plus") << "+2" << 2.0;
    QTest::newRow("no integer digits") << ",5" << 0.5;
    QTest::newRow("no decimal digits") << "5," << 5.0;
    QTest::newRow("exponent") << "1,5E3" << 1500.0;
    QTest::newRow("negative exponent") << "1e-2" << 0.01;
    QTest::newRow("general form round trip") << ::num_geral(-2.5e-7) << -2.5e-7;
    // num_geral writes "12,345", the cut leaves "12,34", and that reads as 12.34: the third
    // decimal is lost, not rounded.
    QTest::newRow("proposal line total") << ::corta_duas_casas(::num_geral(12.345)) << 12.34;
    QTest::newRow("overflow") << "1e400" << kInf;
    QTest::newRow("decimal point") << "1.5" << padrao;
    // Grouped text is refused as a whole, so a result of formata_mascara from a thousand up cannot
    // be read back here when its mask groups.
    QTest::newRow("thousands separator") << "1.234,5" << padrao;
    QTest::newRow("two commas") << "1,2,3" << padrao;
    QTest::newRow("empty") << "" << padrao;
    QTest::newRow("blanks only") << "   " << padrao;
    QTest::newRow("comma alone") << "," << padrao;
    QTest::newRow("letters") << "abc" << padrao;
    QTest::newRow("exponent without digits") << "1,5e" << padrao;
    QTest::newRow("tab") << "\t1" << padrao;
    QTest::newRow("inf text") << "INF" << padrao;
}

void TestConversions::le_numero_local()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(::le_numero_local(text, -7), expected);
}

// What num_fixo writes to the working file, le_numero reads back to the same rounded value.
void TestConversions::fileValuesRoundTrip_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("casas");
    QTest::addColumn<double>("expected");
    QTest::newRow("quantity") << 12.3456 << 3 << 12.346;
    QTest::newRow("price") << 0.12345 << 4 << 0.1235;
    // The double nearest to -1.005 is slightly smaller in magnitude, so it is written as "-1.00"
    // and reads back as -1.
    QTest::newRow("negative") << -1.005 << 2 << -1.0;
}

void TestConversions::fileValuesRoundTrip()
{
    QFETCH(double, x);
    QFETCH(int, casas);
    QFETCH(double, expected);
    double read = 0;
    // The width of 9 puts blanks before the number, which retira_brancos removes. The result 0
    // means that le_numero took the whole text.
    QCOMPARE(::le_numero(::retira_brancos(::num_fixo(x, 9, casas)), read), 0);
    QCOMPARE(read, expected);
}

QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
