#include "common/Conversions.h"

#include <QLocale>
#include <QTest>

namespace {

// Every conversion the program shows, prints or stores, for a handful of values, as one text.
QString conversionsOf(double x)
{
    qint32 whole = 0;
    double real = 0;
    const int wholeError = le_numero(QStringLiteral("1234"), whole);
    const int realError = le_numero(QStringLiteral("1234.5678"), real);
    return QStringList{num_fixo(x, 14, 4),
                       num_inteiro(qint32(x), 8),
                       formata_mascara(x, QStringLiteral("###,###,##0.00")),
                       num_geral(x),
                       corta_duas_casas(num_geral(x)),
                       QString::number(le_numero_local(QStringLiteral("1.234,56"), -1), 'f', 4),
                       QString::number(le_numero_local(QStringLiteral("1234,5"), -1), 'f', 4),
                       QString::number(whole) + QLatin1Char('/') + QString::number(wholeError),
                       QString::number(real, 'f', 4) + QLatin1Char('/') + QString::number(realError)}
        .join(QLatin1Char('|'));
}

const double kValues[] = {0, 0.5, 1234.5678, 1234567.891, 99999999.9999, 0.0001};

} // namespace

// The program sets the Brazilian locale as Qt's default so that Qt's own dialogs write dates as in
// Brazil; its numbers must not follow it, nor any other default: files keep "." and what is shown
// keeps the separators the program writes itself.
class TestConversionsLocale : public QObject
{
    Q_OBJECT

private slots:
    void numbersIgnoreTheDefaultLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("Brazil") << QLocale(QLocale::Portuguese, QLocale::Brazil);
        QTest::newRow("Germany") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("India (other grouping)") << QLocale(QLocale::Hindi, QLocale::India);
    }

    void numbersIgnoreTheDefaultLocale()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(QLocale::c());
        QStringList expected;
        for (double x : kValues)
            expected << conversionsOf(x);
        // A known value, so that the comparison below is not between two equally wrong texts.
        QCOMPARE(num_fixo(1234.5678, 0, 2), QStringLiteral("1234.57"));

        QLocale::setDefault(locale);
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(conversionsOf(kValues[i]), expected.at(i));
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_GUILESS_MAIN(TestConversionsLocale)
#include "tst_conversionslocale.moc"
