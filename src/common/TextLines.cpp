#include "TextLines.h"

#include "AnsiText.h"

QStringList splitTextLines(const QByteArray& bytes)
{
    qsizetype end = bytes.indexOf('\x1a');
    if (end < 0)
        end = bytes.size();

    QStringList lines;
    QByteArray line;
    for (qsizetype i = 0; i < end; ++i) {
        const char c = bytes.at(i);
        if (c == '\n') {
            lines.append(fromAnsi(line));
            line.clear();
        } else if (c != '\r') {
            line.append(c);
        }
    }
    // The last line has no line end only when something follows the last LF; a CR alone after it
    // is dropped like any stray CR but still makes a (empty) line.
    const qsizetype lastLf = bytes.lastIndexOf('\n', end - 1);
    if (end > 0 && lastLf != end - 1)
        lines.append(fromAnsi(line));
    return lines;
}

QByteArray textLine(const QString& line)
{
    return toAnsi(line) + "\r\n";
}

QByteArray joinTextLines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += textLine(line);
    return out;
}

QStringList splitListLines(const QByteArray& bytes)
{
    QStringList lines;
    QByteArray line;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes.at(i);
        if (c == '\r' || c == '\n') {
            lines.append(fromAnsi(line));
            line.clear();
            if (c == '\r' && i + 1 < size && bytes.at(i + 1) == '\n')
                ++i;
        } else {
            line.append(c);
        }
    }
    if (!line.isEmpty())
        lines.append(fromAnsi(line));
    return lines;
}
