#include "TextLines.h"

#include "AnsiText.h"

#include <cstring>

QVector<QByteArrayView> textLineViews(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    const char* eof = static_cast<const char*>(std::memchr(data, '\x1a', size_t(bytes.size())));
    const char* end = eof ? eof : data + bytes.size();

    QVector<QByteArrayView> lines;
    const char* start = data;
    while (start < end) {
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', size_t(end - start)));
        if (!lf)
            break;
        // The CR of a CR LF is left out here; any other CR is dropped by withoutStrayCr.
        const char* lineEnd = lf > start && lf[-1] == '\r' ? lf - 1 : lf;
        lines.append(QByteArrayView(start, lineEnd - start));
        start = lf + 1;
    }
    // The last line has no line end only when something follows the last LF; a CR alone after it
    // is dropped like any stray CR but still makes a (empty) line.
    if (start < end)
        lines.append(QByteArrayView(start, end - start));
    return lines;
}

QByteArrayView withoutStrayCr(QByteArrayView line, QByteArray& scratch)
{
    if (!std::memchr(line.data(), '\r', size_t(line.size())))
        return line;
    scratch.clear();
    for (const char c : line) {
        if (c != '\r')
            scratch.append(c);
    }
    return scratch;
}

QStringList splitTextLines(const QByteArray& bytes)
{
    const QVector<QByteArrayView> views = textLineViews(bytes);
    QStringList lines;
    lines.reserve(views.size());
    QByteArray scratch;
    for (const QByteArrayView line : views)
        lines.append(fromAnsi(withoutStrayCr(line, scratch)));
    return lines;
}

QByteArray textLine(const QString& line)
{
    return toAnsi(line) + "\r\n";
}

QByteArray joinTextLines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        appendAnsi(out, line);
        out += "\r\n";
    }
    return out;
}

QVector<QByteArrayView> listLineViews(const QByteArray& bytes)
{
    QVector<QByteArrayView> lines;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    const char* start = p;
    for (; p < end; ++p) {
        if (*p != '\r' && *p != '\n')
            continue;
        lines.append(QByteArrayView(start, p - start));
        if (*p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        start = p + 1;
    }
    if (start < end)
        lines.append(QByteArrayView(start, end - start));
    return lines;
}

QStringList splitListLines(const QByteArray& bytes)
{
    const QVector<QByteArrayView> views = listLineViews(bytes);
    QStringList lines;
    lines.reserve(views.size());
    for (const QByteArrayView line : views)
        lines.append(fromAnsi(line));
    return lines;
}
