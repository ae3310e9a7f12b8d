#pragma once

#include <QFont>
#include <QString>
#include <QTextOption>

#include <memory>
#include <vector>

// A text made of pieces that are produced only when they are needed: a product's description
// can run to hundreds of thousands of lines, of which the box shows a handful.
class TextPieces
{
public:
    virtual ~TextPieces() = default;
    virtual qsizetype count() const = 0;
    // Empty for an index out of range.
    virtual QString at(qsizetype index) const = 0;
};

// A text of one piece.
std::shared_ptr<const TextPieces> wholeTextPieces(QString text);

// One paragraph of text word-wrapped to a width, its lines found from the start only as far as
// they are asked for. A line breaks where it would in a layout of the whole paragraph: each chunk
// is laid out from the start of a line, and its last line, which may go on past the chunk, is
// laid out again with what follows.
class LazyWrappedText
{
public:
    LazyWrappedText();

    void setPieces(std::shared_ptr<const TextPieces> pieces);
    // Forgets the lines found so far.
    void setWrapping(const QFont& font, qreal width, Qt::LayoutDirection direction);
    const QFont& font() const { return m_font; }
    qreal width() const { return m_width; }
    QTextOption option() const;

    // Positions are offsets into the whole text.
    qsizetype length() const;
    // At most `length` characters from `from`; `atEnd` tells whether they reach the end.
    QString text(qsizetype from, qsizetype length, bool* atEnd = nullptr) const;

    void findLines(qsizetype count);
    void findAllLines();
    // Lines found so far (at least one once any was asked for), and whether they are all.
    qsizetype lineCount() const { return qsizetype(m_lines.size()); }
    bool complete() const { return m_complete; }
    qsizetype lineStart(qsizetype line) const { return m_lines[size_t(line)]; }
    // Where the line after the last one found starts; the text's length once complete.
    qsizetype frontier() const { return m_frontier; }
    // The lines found, and an estimate of those still to find from the characters per line so far.
    qsizetype estimatedLineCount() const;

private:
    qsizetype knownLength(qsizetype upTo) const;
    void findChunk();

    std::shared_ptr<const TextPieces> m_pieces;
    // Where each piece known so far starts; one more entry than pieces known.
    mutable std::vector<qsizetype> m_pieceStarts{0};

    QFont m_font;
    qreal m_width = 0;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    std::vector<qsizetype> m_lines;
    qsizetype m_frontier = 0;
    bool m_complete = false;
};
