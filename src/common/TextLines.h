#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QVector>

#include <functional>

// The line rules of the buyer's text files: a line ends at LF, a CR right before it is not part of
// the line and a stray CR is dropped, byte 26 ends the file, and a last line without an end is a line.
QStringList splitTextLines(const QByteArray& bytes);
// The same lines as views into `bytes`, cut in one pass. A view may still hold stray CRs: pass it
// through withoutStrayCr before reading it.
QVector<QByteArrayView> textLineViews(const QByteArray& bytes);
// The line with every CR dropped; `scratch` holds the copy when there was one to drop.
QByteArrayView withoutStrayCr(QByteArrayView line, QByteArray& scratch);

// The lines of textLineViews one at a time, each already without its CRs, so that a loader reads
// a file in one pass without a list of every line.
class TextLineReader
{
public:
    explicit TextLineReader(QByteArrayView bytes);
    // How many lines next() will give, counted without cutting them.
    qsizetype count() const { return m_count; }
    // The next line; false when none is left. The view lasts until the next call.
    bool next(QByteArrayView& line);

private:
    const char* m_pos;
    const char* m_end;
    // Whether a CR stands anywhere but before an LF; when none does, a line needs no CR dropped.
    bool m_strayCr = false;
    qsizetype m_count = 0;
    QByteArray m_scratch;
};

// The lines of textLineViews for a file handed over in pieces (Medium::readPieces): count() or
// next-line calls come as each piece is fed, in order, and finish() gives a last line left open.
class TextLinePieces
{
public:
    using LineHandler = std::function<void(QByteArrayView)>;

    // Counts the lines the piece ends, and the last one once finished, without cutting them.
    void count(QByteArrayView piece);
    // The lines counted so far; call finish() first to count a last line without an end.
    qsizetype counted() const { return m_counted; }

    // Hands each line this piece ends to `onLine`, without its CRs.
    void feed(QByteArrayView piece, const LineHandler& onLine);
    // Hands over, or counts, a last line without an end.
    void finish(const LineHandler& onLine = {});

private:
    // The part of the piece before byte 26, which ends the file; what follows it is never read.
    QByteArrayView beforeEnd(QByteArrayView piece);

    QByteArray m_pending;
    QByteArray m_scratch;
    qsizetype m_counted = 0;
    bool m_open = false;
    bool m_ended = false;
};

// Lines as written to the medium: Windows-1252, each followed by CR LF.
QByteArray joinTextLines(const QStringList& lines);
QByteArray textLine(const QString& line);

// Lines as the whole-file reader of the windowing library splits them: CR LF, a lone CR and a lone
// LF each end a line, a last line without an end is a line, and byte 26 is an ordinary character.
QStringList splitListLines(const QByteArray& bytes);
// The same lines as views into `bytes`.
QVector<QByteArrayView> listLineViews(const QByteArray& bytes);

// The lines of listLineViews one at a time, as views into the bytes.
class ListLineReader
{
public:
    explicit ListLineReader(QByteArrayView bytes);
    qsizetype count() const;
    bool next(QByteArrayView& line);

private:
    const char* m_pos;
    const char* m_end;
};
