#pragma once

#include "ui/mainwindow/LazyWrappedText.h"

#include <QAbstractScrollArea>
#include <QString>

#include <memory>
#include <vector>

class QTextLayout;

// A read-only, word-wrapped plain text box that looks and behaves like a read-only
// QPlainTextEdit (frame, margins, lines, scrolling by lines, selection with the mouse, copy), but
// lays out only the lines from the start down to what is shown. The scroll range past them is an
// estimate, refined as the user scrolls; reaching the end lays the whole text out once. The text
// is one paragraph, as a description is: a line feed in it does not start a new one.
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
    // Part of the text without building the rest, for assistive technology.
    qsizetype textLength() const;
    QString textRange(qsizetype from, qsizetype count) const;
    QString selectedText() const;
    void selectAll();
    void copy() const;

    // Lines laid out so far, and whether they are all of them.
    qsizetype laidOutLines() const { return m_text.lineCount(); }
    bool layoutComplete() const { return m_text.complete(); }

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
    qreal lineWidth() const;
    int wholeLinesShown() const;
    void updateScrollRange();
    void relayout();
    // The lines from the top one down to the bottom of the viewport, laid out for painting.
    const QTextLayout& shownLines();
    qsizetype positionAt(const QPoint& point);
    void setSelection(qsizetype anchor, qsizetype position);

    LazyWrappedText m_text;
    qreal m_lineHeight = 1;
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
