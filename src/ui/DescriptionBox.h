#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include <memory>
#include <vector>

class QTextLayout;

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

// A read-only, word-wrapped plain text box that looks and behaves like a read-only
// QPlainTextEdit (frame, margins, lines, scrolling by lines, selection with the mouse, copy), but
// lays out only the lines from the start down to what is shown. The scroll range past them is an
// estimate, refined as the user scrolls; reaching the end lays the whole text out once.
class DescriptionBox : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit DescriptionBox(QWidget* parent = nullptr);
    ~DescriptionBox() override;
    // A hidden box placed as designed.
    static DescriptionBox* create(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
                                  const QFont& font);

    void setPlainText(const QString& text);
    void setPieces(std::shared_ptr<const TextPieces> pieces);
    // The whole text; built from every piece, so meant for tests and copying.
    QString toPlainText() const;
    QString selectedText() const;
    void selectAll();
    void copy() const;

    // Lines laid out so far, and whether they are all of them.
    qsizetype laidOutLines() const { return qsizetype(m_lines.size()); }
    bool layoutComplete() const { return m_complete; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void reset();
    // Text positions: offsets into the whole text.
    qsizetype knownLength(qsizetype upTo) const;
    qsizetype totalLength() const;
    // The text from `from`, at most `length` characters; `atEnd` tells whether it reaches the end.
    QString textRange(qsizetype from, qsizetype length, bool* atEnd = nullptr) const;
    void layOutChunk();
    void layOutLines(qsizetype lines);
    void layOutAll();
    qreal lineWidth() const;
    int wholeLinesShown() const;
    qsizetype estimatedLineCount() const;
    void updateScrollRange();
    void relayout();
    // The lines from the top one down to the bottom of the viewport, laid out for painting.
    const QTextLayout& shownLines();
    qsizetype positionAt(const QPoint& point);
    void setSelection(qsizetype anchor, qsizetype position);

    std::shared_ptr<const TextPieces> m_pieces;
    // Where each piece known so far starts; one more entry than pieces known.
    mutable std::vector<qsizetype> m_pieceStarts{0};

    // Where each line laid out so far starts, and where the next one will.
    std::vector<qsizetype> m_lines;
    qsizetype m_frontier = 0;
    bool m_complete = false;
    qreal m_lineHeight = 1;
    qreal m_layoutWidth = 0;
    qreal m_scrolledTop = 0;

    std::unique_ptr<QTextLayout> m_shown;
    qsizetype m_shownTop = -1;
    qsizetype m_shownStart = 0;
    qreal m_shownTopMargin = 0;

    qsizetype m_anchor = 0;
    qsizetype m_position = 0;
    bool m_selecting = false;
    bool m_adjustingRange = false;
};
