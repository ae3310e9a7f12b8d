#include "common/HelpText.h"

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

// The characters on which the text box starts a new paragraph, CR LF counting as one.
bool isParagraphBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\u2029' || c == u'\uFDD0' || c == u'\uFDD1';
}

// Where the display line that starts at `start` ends, for a paragraph that runs to `end`.
qsizetype pieceEnd(const QString& text, qsizetype start, qsizetype end)
{
    if (end - start <= kHelpLineLimit)
        return end;
    qsizetype cut = start + kHelpLineLimit;
    const qsizetype blank = QStringView(text).mid(start, kHelpLineLimit).lastIndexOf(QLatin1Char(' '));
    if (blank > 0)
        cut = start + blank + 1;
    // A character outside the basic plane stays whole.
    else if (text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
        --cut;
    return cut;
}

} // namespace

QString decodeHelpText(const QByteArray& bytes)
{
    const QString text = decode(bytes);
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    QString out;
    out.reserve(size + size / 16);
    // Whole runs between line breaks are copied at once: a help file may be megabytes long.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        out.append(data + runStart, i - runStart);
        out += QLatin1String("\r\n");
        if (c == u'\r' && i + 1 < size && data[i + 1].unicode() == u'\n')
            ++i;
        runStart = i + 1;
    }
    out.append(data + runStart, size - runStart);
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

QString helpDisplayText(const QString& section)
{
    const QStringView text(section);
    const qsizetype size = text.size();
    const char16_t* data = text.utf16();
    QString out;
    out.reserve(size + size / kHelpLineLimit);
    qsizetype lines = 0;
    auto addLine = [&](QStringView line) {
        if (lines++ > 0)
            out += QLatin1Char('\n');
        out += line;
    };
    qsizetype start = 0;
    while (lines < kHelpShownLines) {
        qsizetype end = start;
        while (end < size && !isParagraphBreak(data[end]))
            ++end;
        qsizetype from = start;
        do {
            const qsizetype cut = pieceEnd(section, from, end);
            addLine(text.mid(from, cut - from));
            from = cut;
        } while (from < end && lines < kHelpShownLines);
        if (end == size)
            break;
        // CR LF is one break. A text that ends in a break has an empty paragraph after it.
        const bool crLf = data[end] == u'\r' && end + 1 < size && data[end + 1] == u'\n';
        start = end + (crLf ? 2 : 1);
    }
    return out;
}
