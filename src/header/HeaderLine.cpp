#include "HeaderLine.h"

#include "common/AnsiText.h"
#include "common/TextLines.h"

namespace {

bool isBlankOrControl(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// The comma-cut of the header build: the text before the first comma, which is then removed with
// the comma; nothing when no comma is left.
QString takeField(QString& rest)
{
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    if (comma < 0)
        return QString();
    const QString field = rest.left(comma);
    rest.remove(0, comma + 1);
    return field;
}

// Drops the first and the last character: the quotes of a well-formed field.
QString stripped(const QString& field)
{
    return field.size() <= 1 ? QString() : field.mid(1, field.size() - 2);
}

} // namespace

QStringList tokenizeHeaderLine(const QString& input)
{
    // The line ends at a NUL character, as it would for the reader of a C string.
    const QString line = input.left(input.indexOf(QChar(0)) < 0 ? input.size() : input.indexOf(QChar(0)));
    const qsizetype n = line.size();
    QStringList items;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && isBlankOrControl(line.at(i)))
            ++i;
    };

    skipBlanks();
    while (i < n) {
        QString item;
        if (line.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (line.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                        item.append(QLatin1Char('"'));
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item.append(line.at(i++));
            }
        } else {
            const qsizetype start = i;
            while (i < n && line.at(i) != QLatin1Char(',') && line.at(i).unicode() > 32)
                ++i;
            item = line.mid(start, i - start);
        }
        items.append(item);
        skipBlanks();
        if (i < n && line.at(i) == QLatin1Char(',')) {
            if (i == n - 1)
                items.append(QString());
            ++i;
            skipBlanks();
        }
    }
    return items;
}

dad_cab headerRecordFromLine(const QString& line, const dad_cab& current)
{
    dad_cab cab = current;
    QString rest = line;

    cab.cidade = shortString(stripped(takeField(rest)), dad_cab::CidadeLength);
    takeField(rest);
    cab.fornecedor = shortString(stripped(takeField(rest)), dad_cab::FornecedorLength);
    takeField(rest);

    QString processo = shortString(stripped(takeField(rest)), dad_cab::ProcessoLength);
    processo.insert(qMax<qsizetype>(0, processo.size() - 2), QLatin1Char('/'));
    cab.processo = shortString(processo, dad_cab::ProcessoLength);

    if (rest.contains(QLatin1Char(','))) {
        cab.tipo = shortString(stripped(takeField(rest)), dad_cab::TipoLength);
        cab.cnpj_cpf = shortString(stripped(rest), dad_cab::CnpjCpfLength);
    } else {
        cab.tipo = shortString(stripped(rest), dad_cab::TipoLength);
    }
    cab.produtos_ok = 1;
    return cab;
}

bool canRewriteHeader(const QStringList& items)
{
    // Fewer items would fail part-way; more would shift the buyer's fields and drop the last ones.
    return items.size() == 6 || items.size() == 7;
}

QString rewrittenHeaderLine(const QStringList& items, const QString& nome, const QString& cnpj_cpf)
{
    const QChar q = QLatin1Char('"');
    const QString sep = QStringLiteral("\",\"");
    return q + items.at(0) + q + QLatin1Char(',') + items.at(1) + QLatin1Char(',') + q + nome + sep + items.at(3) +
           sep + items.at(4) + sep + items.at(5) + sep + shortString(cnpj_cpf, dad_cab::CnpjCpfLength) + q;
}

bool headerLineReadsBack(const QString& line, const QStringList& items)
{
    // Read as the file will be read: Windows-1252 bytes, the first line only.
    const QStringList lines = splitTextLines(textLine(line));
    const QString readBack = lines.value(0);
    if (lines.size() != 1 || readBack.count(QLatin1Char(',')) != items.size() - 1)
        return false;
    QStringList expected;
    for (const QString& item : items)
        expected << fromAnsi(toAnsi(item));
    return tokenizeHeaderLine(readBack) == expected;
}
