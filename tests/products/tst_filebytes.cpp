// The working file's lines written and the description lines read straight from bytes, against
// the text routines that define them: every byte, field and value the same on random rows.
#include "common/AnsiText.h"
#include "common/TextLines.h"
#include "products/WorkingFile.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Characters that make a field hard: blanks at either end, commas, byte 26, Windows-1252
// characters, ones it cannot hold, and characters outside the basic plane (one "?" each).
QString randomText(QRandomGenerator& random)
{
    static const QString alphabet = QStringLiteral("  AZaz09,.-\"\x1a\u00e7\u00c3\u00ba\u20ac\u0160\u0081\u4e2d\u00a0");
    QString text;
    const int length = int(random.bounded(40));
    for (int i = 0; i < length; ++i) {
        if (random.bounded(12) == 0)
            text += QString::fromUcs4(U"\U0001F600");
        else
            text += alphabet.at(random.bounded(alphabet.size()));
    }
    return text;
}

double randomNumber(QRandomGenerator& random)
{
    switch (random.bounded(6)) {
    case 0:
        return std::numeric_limits<double>::quiet_NaN();
    case 1:
        return random.bounded(2) ? std::numeric_limits<double>::infinity() : -1e20;
    default:
        return (double(random.bounded(2'000'000'000)) - 1e9) / std::pow(10.0, random.bounded(8));
    }
}

} // namespace

class TestFileBytes : public QObject
{
    Q_OBJECT

private slots:
    void dadosLineBytes();
    void regdesLineBytes();
    void holdsQuoteMatchesParsedRow();
};

void TestFileBytes::dadosLineBytes()
{
    QRandomGenerator random(7);
    for (int i = 0; i < 20'000; ++i) {
        dad_prod row;
        row.codigo = qint32(random.generate());
        row.nome = randomText(random);
        row.unidade = randomText(random);
        row.quant = randomNumber(random);
        row.marca = randomText(random);
        row.valor = randomNumber(random);
        QByteArray bytes = "previous\r\n";
        appendDadosLine(bytes, row);
        const QByteArray expected = "previous\r\n" + textLine(dadosLine(row));
        if (bytes != expected)
            QFAIL(qPrintable(QStringLiteral("row %1: \"%2\", expected \"%3\"")
                                 .arg(i)
                                 .arg(QString::fromLatin1(bytes.toPercentEncoding()),
                                      QString::fromLatin1(expected.toPercentEncoding()))));
    }
}

void TestFileBytes::regdesLineBytes()
{
    QRandomGenerator random(8);
    static const QByteArray alphabet = QByteArrayLiteral("0123456789 -+,,\"\"AZ\x80\x81\x9f\xa0\xc7\xff\x1a");
    for (int i = 0; i < 50'000; ++i) {
        QByteArray line(random.bounded(80), Qt::Uninitialized);
        for (char& c : line)
            c = alphabet.at(random.bounded(alphabet.size()));
        const dad_espec expected = parseRegdesLine(fromAnsi(line));
        const dad_espec actual = parseRegdesBytes(line);
        if (actual.codigo != expected.codigo || actual.espec != expected.espec)
            QFAIL(qPrintable(QStringLiteral("\"%1\": %2 \"%3\", expected %4 \"%5\"")
                                 .arg(fromAnsi(line))
                                 .arg(actual.codigo)
                                 .arg(actual.espec.toString())
                                 .arg(expected.codigo)
                                 .arg(expected.espec.toString())));
    }
}

// The quick test for a quoted row says what the full reading of the line says: a price above 0,
// or a brand that is not blank once stored.
void TestFileBytes::holdsQuoteMatchesParsedRow()
{
    QRandomGenerator random(11);
    static const QByteArray alphabet = QByteArrayLiteral(",,,,  0001.5-eXY");
    for (int i = 0; i < 50'000; ++i) {
        QByteArray line(random.bounded(40), Qt::Uninitialized);
        for (char& c : line)
            c = alphabet.at(random.bounded(alphabet.size()));
        const dad_prod row = parseDadosBytes(line);
        const QByteArrayView marca = row.marca.bytes();
        const bool quoted = row.valor > 0 || std::any_of(marca.begin(), marca.end(), [](char c) { return c != ' '; });
        if (dadosLineHoldsQuote(line) != quoted)
            QFAIL(qPrintable(QStringLiteral("\"%1\": expected %2").arg(QString::fromLatin1(line)).arg(quoted)));
    }
}

QTEST_GUILESS_MAIN(TestFileBytes)
#include "tst_filebytes.moc"
