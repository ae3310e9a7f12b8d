/*
 * Breaks one long paragraph into lines chunk by chunk, no further than callers ask. Two records
 * grow separately: knownLength() extends the piece offsets for text() and length(), and
 * findChunk() extends the line starts and the frontier. New pieces reset both, new wrapping only
 * the lines. Set the wrapping before looking for lines, and pass lineStart() only indices below
 * lineCount().
 */
#include "LazyWrappedText.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Characters laid out at a time: a few dozen lines of the box.
constexpr qsizetype kChunk = 4096;

class WholeText : public TextPieces
{
public:
    explicit WholeText(QString text) : m_text(std::move(text)) {}
    qsizetype count() const override { return 1; }
    QString at(qsizetype index) const override { return index == 0 ? m_text : QString(); }

private:
    QString m_text;
};

} // namespace

std::shared_ptr<const TextPieces> wholeTextPieces(QString text)
{
    return std::make_shared<WholeText>(std::move(text));
}

LazyWrappedText::LazyWrappedText() : m_pieces(wholeTextPieces(QString())) {}

void LazyWrappedText::setPieces(std::shared_ptr<const TextPieces> pieces)
{
    m_pieces = pieces ? std::move(pieces) : wholeTextPieces(QString());
    m_pieceStarts.assign(1, 0);
    setWrapping(m_font, m_width, m_direction);
}

void LazyWrappedText::setWrapping(const QFont& font, qreal width, Qt::LayoutDirection direction)
{
    m_font = font;
    m_width = width;
    m_direction = direction;
    // The piece offsets stay, as they do not depend on the wrapping.
    m_lines.clear();
    m_frontier = 0;
    m_complete = false;
}

QTextOption LazyWrappedText::option() const
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(m_direction);
    return option;
}

// Reads pieces until their total passes `upTo` or none is left, keeping only their sizes. Pieces
// of 10 and 20 characters with `upTo` 15 give starts 0, 10, 30 and return 30.
qsizetype LazyWrappedText::knownLength(qsizetype upTo) const
{
    const qsizetype count = m_pieces->count();
    while (m_pieceStarts.back() <= upTo && qsizetype(m_pieceStarts.size()) - 1 < count)
        m_pieceStarts.push_back(m_pieceStarts.back() + m_pieces->at(qsizetype(m_pieceStarts.size()) - 1).size());
    return m_pieceStarts.back();
}

qsizetype LazyWrappedText::length() const
{
    return knownLength(std::numeric_limits<qsizetype>::max() - 1);
}

QString LazyWrappedText::text(qsizetype from, qsizetype length, bool* atEnd) const
{
    knownLength(from + length);
    const qsizetype known = qsizetype(m_pieceStarts.size()) - 1;
    // The last piece starting at or before `from`: with starts 0, 10, 30, position 15 is in piece
    // 1, and the skip below is 5. Later pieces are taken from their beginning.
    qsizetype piece =
        qsizetype(std::upper_bound(m_pieceStarts.cbegin(), m_pieceStarts.cend(), from) - m_pieceStarts.cbegin()) - 1;
    QString text;
    text.reserve(std::max<qsizetype>(0, std::min(length, m_pieceStarts.back() - from)));
    for (; piece < known && text.size() < length; ++piece) {
        const QString whole = m_pieces->at(piece);
        const qsizetype skip = std::max<qsizetype>(0, from + text.size() - m_pieceStarts[size_t(piece)]);
        text += QStringView(whole).mid(skip, length - text.size());
    }
    if (atEnd)
        *atEnd = piece >= m_pieces->count() && from + text.size() >= m_pieceStarts.back();
    return text;
}

void LazyWrappedText::findChunk()
{
    for (qsizetype chunk = kChunk;; chunk *= 2) {
        bool atEnd = false;
        const QString chunkText = text(m_frontier, chunk, &atEnd);
        QTextLayout layout(chunkText, m_font);
        layout.setTextOption(option());
        layout.beginLayout();
        std::vector<qsizetype> starts;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(m_width);
            starts.push_back(line.textStart());
        }
        layout.endLayout();
        // A single line that fills the chunk may go on after it, so its end is unknown; a chunk
        // twice as long is tried.
        if (!atEnd && starts.size() < 2)
            continue;
        // Short of the end, the last line is left out and its start becomes the frontier. Starts
        // of 0, 100 and 190 keep two lines and resume at 190.
        const size_t kept = atEnd ? starts.size() : starts.size() - 1;
        for (size_t i = 0; i < kept; ++i)
            m_lines.push_back(m_frontier + starts[i]);
        if (atEnd) {
            // An empty text still has its one empty line.
            if (m_lines.empty())
                m_lines.push_back(0);
            m_frontier += chunkText.size();
            m_complete = true;
        } else {
            m_frontier += starts.back();
        }
        return;
    }
}

// Works in whole chunks, so it may find more lines than asked for, or fewer if the text ends.
void LazyWrappedText::findLines(qsizetype count)
{
    while (!m_complete && qsizetype(m_lines.size()) < count)
        findChunk();
}

void LazyWrappedText::findAllLines()
{
    while (!m_complete)
        findChunk();
}

qsizetype LazyWrappedText::estimatedLineCount() const
{
    const qsizetype lines = qsizetype(m_lines.size());
    if (m_complete || lines == 0)
        return std::max<qsizetype>(1, lines);
    const qsizetype piecesKnown = qsizetype(m_pieceStarts.size()) - 1;
    const qsizetype known = m_pieceStarts.back();
    // Unread pieces are taken to be of average size. With 10 of 100 pieces read, 5000 characters,
    // the total is 50000; 40 lines up to frontier 4000 make 100 characters a line, so 460 more,
    // 500 in all.
    const qsizetype total =
        known + (m_pieces->count() - piecesKnown) * (piecesKnown > 0 ? known / piecesKnown : kChunk);
    const double charsPerLine = std::max(1.0, double(m_frontier) / double(lines));
    const double rest = std::max(1.0, double(total - m_frontier) / charsPerLine);
    return lines + qsizetype(std::ceil(rest));
}
