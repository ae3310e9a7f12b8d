/*
 * Shows a long read-only text in a scroll area without laying all of it out at once. The text
 * comes in pieces that are fetched as needed; layOutChunk turns it into line starts in m_lines,
 * and the scroll bar counts lines, with an estimated range until m_complete is set. shownLines
 * builds a QTextLayout for just the lines in view, which painting and hit testing share. The
 * selection holds character offsets in the whole text, while positions in m_shown are relative to
 * m_shownStart. New text goes through reset, a new width or font through relayout.
 */
#include "DescriptionBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The margin a text document keeps around its text, which the look of the box follows.
constexpr qreal kMargin = 4;
// Characters laid out at a time: a few dozen lines of the box.
constexpr qsizetype kChunk = 4096;

// Offers one string as a single piece, so the box has only one way of reading text.
class WholeText : public TextPieces
{
public:
    explicit WholeText(QString text) : m_text(std::move(text)) {}
    qsizetype count() const override { return 1; }
    QString at(qsizetype index) const override { return index == 0 ? m_text : QString(); }

private:
    QString m_text;
};

QTextOption wrapOption(Qt::LayoutDirection direction)
{
    // Shared by layOutChunk and shownLines: both must wrap alike, or the visible lines would not
    // match the starts in m_lines.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    return option;
}

// The context menu's texts are those of Qt's own text boxes, so they come out translated alike.
QString menuText(const char* text, QKeySequence::StandardKey key)
{
    // The source text must match Qt's own to the letter, ampersand included; without a translation
    // it comes back unchanged. The tab sets the shortcut apart from the label.
    QString label = QCoreApplication::translate("QWidgetTextControl", text);
    if (QGuiApplication::styleHints()->showShortcutsInContextMenus())
        label += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    return label;
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

DescriptionBox::DescriptionBox(QWidget* parent) : QAbstractScrollArea(parent)
{
    // A bar that is always there keeps the viewport's width, and so the line breaks, independent
    // of the number of lines.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::ClickFocus);
    // The box lies on the button face, and so does its text area.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(1);
    m_pieces = std::make_shared<WholeText>(QString());
    reset();
}

DescriptionBox::~DescriptionBox() = default;

DescriptionBox* DescriptionBox::create(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
                                       const QFont& font)
{
    // The text goes in last because setting it lays out lines at once with the font then in force.
    // The box is hidden explicitly, so showing the parent doesn't show it.
    auto* box = new DescriptionBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setFont(font);
    box->setGeometry(geometry);
    box->setPlainText(text);
    box->hide();
    return box;
}

void DescriptionBox::setPlainText(const QString& text)
{
    setPieces(std::make_shared<WholeText>(text));
}

void DescriptionBox::setPieces(std::shared_ptr<const TextPieces> pieces)
{
    // m_pieces is never null: a null argument becomes an empty text. Pieces are fetched again
    // whenever their characters are needed, so count() and at() must keep giving the same answers.
    m_pieces = pieces ? std::move(pieces) : std::make_shared<WholeText>(QString());
    reset();
}

QString DescriptionBox::toPlainText() const
{
    return textRange(0, totalLength());
}

QString DescriptionBox::selectedText() const
{
    const qsizetype from = std::min(m_anchor, m_position);
    return textRange(from, std::max(m_anchor, m_position) - from);
}

void DescriptionBox::selectAll()
{
    setSelection(0, totalLength());
}

void DescriptionBox::copy() const
{
    if (m_anchor != m_position)
        QGuiApplication::clipboard()->setText(selectedText());
}

void DescriptionBox::reset()
{
    // The single 0 is the start of the first piece; further entries are added as pieces are
    // measured. This must happen before relayout, which already reads text.
    m_pieceStarts.assign(1, 0);
    m_anchor = m_position = 0;
    m_selecting = false;
    relayout();
}

void DescriptionBox::relayout()
{
    // A lone space is measured for the height that each line gets. The minimum of 1 keeps
    // wholeLinesShown from dividing by zero.
    QTextLayout probe(QStringLiteral(" "), font());
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLeadingIncluded(true);
    probe.endLayout();
    m_lineHeight = std::max<qreal>(1, line.height() + (line.leading() < 0 ? std::ceil(line.leading()) : 0));
    // A text document's view puts a scrolled top line where the line above it ends, in whole pixels.
    m_scrolledTop = m_lineHeight - std::floor(line.naturalTextRect().height());

    // Drops everything derived from the old line breaks. The selection stays, since its offsets
    // don't depend on lines. Only a little more than one view is laid out now, the rest as
    // scrolling asks for it.
    m_layoutWidth = lineWidth();
    m_lines.clear();
    m_frontier = 0;
    m_complete = false;
    m_shown.reset();
    m_shownTop = -1;
    layOutLines(wholeLinesShown() + 2);
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

qsizetype DescriptionBox::knownLength(qsizetype upTo) const
{
    // Entry i is where piece i starts, and the last entry is where the measured text ends: pieces
    // of 10 and 5 characters give 0, 10, 15. Measuring stops as soon as that end lies beyond
    // `upTo`.
    const qsizetype count = m_pieces->count();
    while (m_pieceStarts.back() <= upTo && qsizetype(m_pieceStarts.size()) - 1 < count)
        m_pieceStarts.push_back(m_pieceStarts.back() + m_pieces->at(qsizetype(m_pieceStarts.size()) - 1).size());
    return m_pieceStarts.back();
}

qsizetype DescriptionBox::totalLength() const
{
    // No text reaches this limit, so the loop ends only when every piece has been fetched and
    // measured.
    return knownLength(std::numeric_limits<qsizetype>::max() - 1);
}

QString DescriptionBox::textRange(qsizetype from, qsizetype length, bool* atEnd) const
{
    knownLength(from + length);
    const qsizetype known = qsizetype(m_pieceStarts.size()) - 1;
    // The last piece starting at or before `from`: with starts 0, 10, 15 and `from` 12 this is
    // piece 1, read from its character 2. A `from` at the very end of the text gives `known`, and
    // the loop is skipped.
    qsizetype piece =
        qsizetype(std::upper_bound(m_pieceStarts.cbegin(), m_pieceStarts.cend(), from) - m_pieceStarts.cbegin()) - 1;
    QString text;
    text.reserve(std::max<qsizetype>(0, std::min(length, m_pieceStarts.back() - from)));
    for (; piece < known && text.size() < length; ++piece) {
        const QString whole = m_pieces->at(piece);
        const qsizetype skip = std::max<qsizetype>(0, from + text.size() - m_pieceStarts[size_t(piece)]);
        text += QStringView(whole).mid(skip, length - text.size());
    }
    // True only when the last piece has been used up, not just reached.
    if (atEnd)
        *atEnd = piece >= m_pieces->count() && from + text.size() >= m_pieceStarts.back();
    return text;
}

qreal DescriptionBox::lineWidth() const
{
    const qreal width = viewport()->width();
    // A viewport without width gets a practically endless line instead of a negative width.
    return width > 0 ? width - 2 * kMargin : qreal(INT_MAX);
}

void DescriptionBox::layOutChunk()
{
    const qreal width = m_layoutWidth;
    // With a single line in the chunk nothing could be kept and the frontier would stand still, so
    // the chunk doubles until a second line starts or the text ends.
    for (qsizetype chunk = kChunk;; chunk *= 2) {
        bool atEnd = false;
        const QString text = textRange(m_frontier, chunk, &atEnd);
        QTextLayout layout(text, font());
        layout.setTextOption(wrapOption(layoutDirection()));
        layout.beginLayout();
        std::vector<qsizetype> starts;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            starts.push_back(line.textStart());
        }
        layout.endLayout();
        // The chunk's last line may go on past the chunk: it is laid out again with what follows.
        if (!atEnd && starts.size() < 2)
            continue;
        // With line starts 0, 60 and 118 and more text to come, the lines at 0 and 60 are kept and
        // the frontier moves to 118, where the next chunk begins.
        const size_t kept = atEnd ? starts.size() : starts.size() - 1;
        for (size_t i = 0; i < kept; ++i)
            m_lines.push_back(m_frontier + starts[i]);
        if (atEnd) {
            // An empty text still has one line; shownLines relies on that when it indexes m_lines.
            if (m_lines.empty())
                m_lines.push_back(0);
            m_frontier += text.size();
            m_complete = true;
        } else {
            m_frontier += starts.back();
        }
        return;
    }
}

void DescriptionBox::layOutLines(qsizetype lines)
{
    while (!m_complete && qsizetype(m_lines.size()) < lines)
        layOutChunk();
}

void DescriptionBox::layOutAll()
{
    while (!m_complete)
        layOutChunk();
}

int DescriptionBox::wholeLinesShown() const
{
    // As a text document counts them: the lines that fit between the margins, the last pixel spared.
    const qreal room = viewport()->height() - 2 * kMargin - 1;
    return std::max(0, int(std::floor(room / m_lineHeight)));
}

qsizetype DescriptionBox::estimatedLineCount() const
{
    const qsizetype lines = qsizetype(m_lines.size());
    if (m_complete || lines == 0)
        return std::max<qsizetype>(1, lines);
    // Pieces not yet measured are taken to be as long as the average so far. With 2 of 10 pieces
    // measured at 8000 characters the total is 40000; if 100 lines cover the first 5000, the other
    // 35000 at 50 a line give 700 more, 800 in all.
    const qsizetype piecesKnown = qsizetype(m_pieceStarts.size()) - 1;
    const qsizetype known = m_pieceStarts.back();
    const qsizetype total =
        known + (m_pieces->count() - piecesKnown) * (piecesKnown > 0 ? known / piecesKnown : kChunk);
    const double charsPerLine = std::max(1.0, double(m_frontier) / double(lines));
    const double rest = std::max(1.0, double(total - m_frontier) / charsPerLine);
    return lines + qsizetype(std::ceil(rest));
}

void DescriptionBox::updateScrollRange()
{
    const qsizetype total = estimatedLineCount();
    const qsizetype shown = wholeLinesShown();
    QScrollBar* bar = verticalScrollBar();
    // Changing the range can move the bar's value, which calls scrollContentsBy; the flag keeps
    // that call from laying out lines and coming back here.
    m_adjustingRange = true;
    if (total <= shown) {
        bar->setRange(0, 0);
        bar->setPageStep(int(total));
    } else {
        bar->setRange(0, int(std::min<qsizetype>(INT_MAX, total - shown)));
        bar->setPageStep(int(shown));
    }
    m_adjustingRange = false;
}

void DescriptionBox::scrollContentsBy(int, int)
{
    m_shown.reset();
    viewport()->update();
    if (m_adjustingRange)
        return;
    QScrollBar* bar = verticalScrollBar();
    // Asking for a value above 0 keeps an empty range, where value and maximum are both 0, from
    // forcing a layout of the whole text.
    if (!m_complete && bar->value() == bar->maximum() && bar->value() > 0) {
        // The end of the text: only its real last line will do, not an estimate.
        layOutAll();
        updateScrollRange();
        bar->setValue(bar->maximum());
        return;
    }
    const qsizetype before = qsizetype(m_lines.size());
    layOutLines(bar->value() + 2 * qsizetype(wholeLinesShown()) + 2);
    if (qsizetype(m_lines.size()) != before || m_complete)
        updateScrollRange();
}

const QTextLayout& DescriptionBox::shownLines()
{
    const qsizetype top = verticalScrollBar()->value();
    if (m_shown && m_shownTop == std::min(top, qsizetype(m_lines.size()) - 1))
        return *m_shown;
    const qsizetype count = qsizetype(std::ceil(viewport()->height() / m_lineHeight)) + 1;
    const qsizetype before = qsizetype(m_lines.size());
    layOutLines(top + count + 1);
    if (qsizetype(m_lines.size()) != before)
        updateScrollRange();
    const qsizetype lines = qsizetype(m_lines.size());
    const qsizetype first = std::clamp<qsizetype>(top, 0, lines - 1);
    // The line above a scrolled top line shows its lowest pixels, as in a text document's view.
    const qsizetype from = std::max<qsizetype>(0, first - 1);
    const qsizetype start = m_lines[size_t(from)];
    // Ends where the first line past the wanted ones starts, or at the frontier when no such line
    // is known.
    const qsizetype end = first + count < lines ? m_lines[size_t(first + count)] : m_frontier;

    m_shown = std::make_unique<QTextLayout>(textRange(start, end - start), font());
    m_shown->setTextOption(wrapOption(layoutDirection()));
    m_shown->setCacheEnabled(true);
    m_shown->beginLayout();
    qreal y = 0;
    for (QTextLine line = m_shown->createLine(); line.isValid(); line = m_shown->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(m_layoutWidth);
        line.setPosition(QPointF(0, y));
        y += m_lineHeight;
    }
    m_shown->endLayout();
    m_shownTop = first;
    // Like a text document's view, the top margin shows only above the first line.
    m_shownTopMargin = first == 0 ? kMargin : m_scrolledTop - m_lineHeight;
    // When scrolled, the extra line lies at a negative offset: with a line height of 15.5 and a
    // text height of 15 whole pixels the layout starts at -15 and the top line at 0.5.
    m_shown->setPosition(QPointF(kMargin, m_shownTopMargin));
    m_shownStart = start;
    return *m_shown;
}

void DescriptionBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // Must come before m_shownStart is read, since it may build a new layout.
    const QTextLayout& layout = shownLines();
    const qsizetype start = m_shownStart;
    QList<QTextLayout::FormatRange> selections;
    // Clips the selection to the shown text: with the layout starting at 100, a selection from 90
    // to 120 becomes 0 to 20.
    const qsizetype from = std::max(std::min(m_anchor, m_position) - start, qsizetype(0));
    const qsizetype to = std::min(std::max(m_anchor, m_position) - start, qsizetype(layout.text().size()));
    if (m_anchor != m_position && from < to) {
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QTextLayout::FormatRange range;
        range.start = int(from);
        range.length = int(to - from);
        range.format.setBackground(palette().brush(group, QPalette::Highlight));
        range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        selections.append(range);
    }
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, QPointF(), selections, event->rect());
}

void DescriptionBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new height alone leaves the line breaks as they are and changes only how many lines make a
    // page.
    if (lineWidth() == m_layoutWidth) {
        updateScrollRange();
        return;
    }
    relayout();
}

void DescriptionBox::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        relayout();
}

void DescriptionBox::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    if (event == QKeySequence::Copy) {
        copy();
        event->accept();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
        event->accept();
    } else if (event->key() == Qt::Key_Space && !(event->modifiers() & ~Qt::ShiftModifier)) {
        bar->triggerAction(event->modifiers() & Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub
                                                                  : QAbstractSlider::SliderPageStepAdd);
        event->accept();
    } else if (event->key() == Qt::Key_Home && event->modifiers() == Qt::NoModifier) {
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        event->accept();
    } else if (event->key() == Qt::Key_End && event->modifiers() == Qt::NoModifier) {
        // Reaching an estimated maximum makes scrollContentsBy lay out the whole text, so End
        // lands on the real last line.
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        event->accept();
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

qsizetype DescriptionBox::positionAt(const QPoint& point)
{
    const QTextLayout& layout = shownLines();
    const qsizetype start = m_shownStart;
    if (layout.lineCount() == 0)
        return start;
    // Clamped, so a pointer above or below the text picks the first or last line of the layout.
    const int index =
        std::clamp(int(std::floor((point.y() - m_shownTopMargin) / m_lineHeight)), 0, layout.lineCount() - 1);
    const QTextLine line = layout.lineAt(index);
    return start + line.xToCursor(point.x() - kMargin);
}

void DescriptionBox::setSelection(qsizetype anchor, qsizetype position)
{
    if (anchor == m_anchor && position == m_position)
        return;
    m_anchor = anchor;
    m_position = position;
    viewport()->update();
}

void DescriptionBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const qsizetype position = positionAt(event->position().toPoint());
    // With Shift the old anchor stays and the selection is stretched to the click.
    setSelection(event->modifiers() & Qt::ShiftModifier ? m_anchor : position, position);
    m_selecting = true;
}

void DescriptionBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    // Each move outside the viewport scrolls one line before the position is read, so the
    // selection reaches into the line just shown.
    const int y = event->position().toPoint().y();
    QScrollBar* bar = verticalScrollBar();
    if (y < 0)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (y > viewport()->height())
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    setSelection(m_anchor, positionAt(event->position().toPoint()));
}

void DescriptionBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_selecting = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (m_anchor != m_position && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void DescriptionBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The word under the pointer, looked for in the text around it.
    const qsizetype position = positionAt(event->position().toPoint());
    // Only 256 characters on either side are searched: at position 1000 the window starts at 744
    // and the pointer is at its character 256. A click with no word character on either side gives
    // an empty selection.
    const qsizetype from = std::max<qsizetype>(0, position - 256);
    const QString around = textRange(from, 512);
    qsizetype begin = position - from;
    qsizetype end = begin;
    while (begin > 0 && isWordCharacter(around.at(begin - 1)))
        --begin;
    while (end < around.size() && isWordCharacter(around.at(end)))
        ++end;
    setSelection(from + begin, from + end);
    // While this is false, mouse moves with the button still held leave the word selected.
    m_selecting = false;
}

void DescriptionBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copyAction = menu.addAction(menuText("&Copy", QKeySequence::Copy), this, &DescriptionBox::copy);
    copyAction->setEnabled(m_anchor != m_position);
    menu.addSeparator();
    QAction* all = menu.addAction(menuText("Select All", QKeySequence::SelectAll), this, &DescriptionBox::selectAll);
    all->setEnabled(totalLength() > 0);
    menu.exec(event->globalPos());
}

void DescriptionBox::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // paintEvent picks the highlight colours by focus, so a change of focus needs a repaint.
    viewport()->update();
}

void DescriptionBox::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
