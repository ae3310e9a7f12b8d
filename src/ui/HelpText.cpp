/*
 * Turns the raw bytes of the help file into text with uniform line breaks, then cuts out one
 * screen's section by fixed character positions. The cuts count characters of the decoded text, so
 * decodeHelpText has to run before cutHelpText.
 */
#include "HelpText.h"

#include "common/AnsiText.h"

#include <QStringDecoder>

namespace {

QString decode(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    return fromAnsi(bytes);
}

// Deleting a run that reaches past the end stops at the end; one that starts past it deletes nothing.
void deleteRun(QString& text, qsizetype start, qsizetype length)
{
    if (start < text.size())
        text.remove(start, qMin(length, text.size() - start));
}

} // namespace

QString decodeHelpText(const QByteArray& bytes)
{
    const QString text = decode(bytes);
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A CR takes a following LF with it, so CR LF gives one break, not two.
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString cutHelpText(QString text, int tela_ajuda)
{
    switch (tela_ajuda) {
    case 1:
        deleteRun(text, 1480, 10000);
        break;
    case 2:
        deleteRun(text, 1, 1480);
        // Positions count in the text the first cut has already shortened: index 740 here was
        // index 2220 before it (740 + 1480), so the two cuts can't be swapped.
        deleteRun(text, 740, 1000);
        break;
    case 3:
        deleteRun(text, 1, 2270);
        deleteRun(text, 162, 2220);
        break;
    case 4:
        deleteRun(text, 1, 2430);
        break;
    default:
        break;
    }
    return text;
}
