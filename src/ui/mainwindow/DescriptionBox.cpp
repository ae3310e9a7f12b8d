/*
 * Shows a long read-only text in a scroll area whose vertical bar counts wrapped lines, not
 * pixels. relayout() measures the line height, gives m_text the font and width and goes back to
 * the top; from there, scrolling and painting make m_text find more lines and correct the bar's
 * range. Painting and mouse hits both go through shownLines(), which keeps one QTextLayout for the
 * lines in view, so m_shownStart and m_shownTopMargin must be read after that call. The selection
 * is a pair of offsets into the whole text, so it outlives scrolling and rewrapping and is dropped
 * when the text is replaced.
 */
#include "DescriptionBox.h"

#include "ui/dialogs/AccessibleText.h"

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
// The context menu's texts are those of Qt's own text boxes, so they come out translated alike.
QString menuText(const char* text, QKeySequence::StandardKey key)
{
    QString label = QCoreApplication::translate("QWidgetTextControl", text);
    // A menu draws what follows a tab in its shortcut column. The key is only displayed this way;
    // keyPressEvent() is what acts on it.
    if (QGuiApplication::styleHints()->showShortcutsInContextMenus())
        label += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    return label;
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The product's description: a multi-line text that may run to hundreds of thousands of lines, so
// only the characters asked for are put together.
class DescriptionBoxAccessible : public ReadOnlyTextAccessible
{
public:
    explicit DescriptionBoxAccessible(DescriptionBox* box) : ReadOnlyTextAccessible(box, QAccessible::EditableText) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = ReadOnlyTextAccessible::state();
        state.multiLine = true;
        return state;
    }
    // The first call reads every piece to learn its size. Accessibility counts in int, so a longer
    // text is cut off at INT_MAX.
    int characterCount() const override { return int(qMin<qsizetype>(box()->textLength(), INT_MAX)); }
    // Children would be the scroll bars and the viewport, which say nothing of the text.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

protected:
    QString textRange(int from, int count) const override { return box()->textRange(from, count); }

private:
    DescriptionBox* box() const { return static_cast<DescriptionBox*>(widget()); }
};

// Qt asks with the class name of the object and then of its base classes; null leaves the object
// to other factories. The name test is what makes the static casts here and in box() valid.
QAccessibleInterface* descriptionBoxInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("DescriptionBox") && object && object->isWidgetType())
        return new DescriptionBoxAccessible(static_cast<DescriptionBox*>(object));
    return nullptr;
}

} // namespace

DescriptionBox::DescriptionBox(QWidget* parent) : QAbstractScrollArea(parent)
{
    // With the bar always present, the viewport's width does not depend on the line count, so
    // refining the estimate does not force a rewrap.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Before anything asks for the box's interface; Qt keeps one copy of a factory however often.
    QAccessible::installFactory(descriptionBoxInterface);
    setFocusPolicy(Qt::ClickFocus);
    // The box lies on the button face, and so does its text area.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(1);
    reset();
}

DescriptionBox::~DescriptionBox() = default;

DescriptionBox* DescriptionBox::create(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
                                       const QFont& font)
{
    auto* box = new DescriptionBox(parent);
    box->setObjectName(QLatin1String(name));
    // Font and geometry come before the text, so a relayout they cause runs on an empty text.
    box->setFont(font);
    box->setGeometry(geometry);
    box->setPlainText(text);
    box->hide();
    return box;
}

void DescriptionBox::setPlainText(const QString& text)
{
    setPieces(wholeTextPieces(text));
}

// Replaces the text, drops the selection and returns to the top. A null pointer gives an empty
// text.
void DescriptionBox::setPieces(std::shared_ptr<const TextPieces> pieces)
{
    m_text.setPieces(std::move(pieces));
    reset();
}

QString DescriptionBox::toPlainText() const
{
    return m_text.text(0, m_text.length());
}

qsizetype DescriptionBox::textLength() const
{
    return m_text.length();
}

QString DescriptionBox::textRange(qsizetype from, qsizetype count) const
{
    return m_text.text(from, count);
}

QString DescriptionBox::selectedText() const
{
    // The anchor lies after the position when the user drags backwards: anchor 12 and position 5
    // give the 7 characters from 5.
    const qsizetype from = std::min(m_anchor, m_position);
    return m_text.text(from, std::max(m_anchor, m_position) - from);
}

void DescriptionBox::selectAll()
{
    setSelection(0, m_text.length());
}

void DescriptionBox::copy() const
{
    // Without a selection the clipboard keeps what it had.
    if (m_anchor != m_position)
        QGuiApplication::clipboard()->setText(selectedText());
}

void DescriptionBox::reset()
{
    // Offsets into the old text could lie past the end of the new one, so the selection and any
    // drag in progress end here.
    m_anchor = m_position = 0;
    m_selecting = false;
    relayout();
}

// Needed whenever the text, font, width or direction changes, since each of them moves the line
// breaks. The lines found so far are thrown away and the view returns to the first line.
void DescriptionBox::relayout()
{
    QTextLayout probe(QStringLiteral(" "), font());
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLeadingIncluded(true);
    probe.endLayout();
    // height() leaves a negative leading out, so it is added here: height 15 with leading -1.4
    // gives 14. The minimum of 1 matters because other methods divide by this value.
    m_lineHeight = std::max<qreal>(1, line.height() + (line.leading() < 0 ? std::ceil(line.leading()) : 0));
    // A text document's view puts a scrolled top line where the line above it ends, in whole pixels.
    m_scrolledTop = m_lineHeight - std::floor(line.naturalTextRect().height());

    // This clears the lines found, so it has to come before findLines() below.
    m_text.setWrapping(font(), lineWidth(), layoutDirection());
    m_shown.reset();
    m_shownTop = -1;
    // Two lines more than fit are enough to tell whether the text needs scrolling: if it is still
    // incomplete then, it has more lines than the box shows.
    m_text.findLines(wholeLinesShown() + 2);
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

qreal DescriptionBox::lineWidth() const
{
    const qreal width = viewport()->width();
    // A viewport without a width yet gets a practically endless line, so the text is not wrapped
    // to nothing.
    return width > 0 ? width - 2 * kMargin : qreal(INT_MAX);
}

int DescriptionBox::wholeLinesShown() const
{
    // As a text document counts them: the lines that fit between the margins, the last pixel spared.
    const qreal room = viewport()->height() - 2 * kMargin - 1;
    return std::max(0, int(std::floor(room / m_lineHeight)));
}

// The bar's value is the index of the top line, and its maximum leaves the last page full: 40
// lines with 7 shown give a range of 0 to 33 and a page step of 7.
void DescriptionBox::updateScrollRange()
{
    const qsizetype total = m_text.estimatedLineCount();
    const qsizetype shown = wholeLinesShown();
    QScrollBar* bar = verticalScrollBar();
    // A shorter range can pull the bar's value down, which calls scrollContentsBy() from inside
    // setRange(). The flag keeps that call from looking for lines and coming back here halfway
    // through.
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
    // The kept layout belongs to the old top line. It is dropped before the early return, because
    // a value moved by a range change needs a repaint too.
    m_shown.reset();
    viewport()->update();
    if (m_adjustingRange)
        return;
    QScrollBar* bar = verticalScrollBar();
    if (!m_text.complete() && bar->value() == bar->maximum() && bar->value() > 0) {
        // The end of the text: only its real last line will do, not an estimate.
        m_text.findAllLines();
        // The real range must be set before the value can go to its end. If that changes the
        // value, this method is entered again, now with the text complete, and takes the path
        // below.
        updateScrollRange();
        bar->setValue(bar->maximum());
        return;
    }
    const qsizetype before = m_text.lineCount();
    m_text.findLines(bar->value() + 2 * qsizetype(wholeLinesShown()) + 2);
    if (m_text.lineCount() != before || m_text.complete())
        updateScrollRange();
}

const QTextLayout& DescriptionBox::shownLines()
{
    const qsizetype top = verticalScrollBar()->value();
    // m_shownTop holds the top line after clamping, so the bar's value is clamped alike before the
    // two are compared.
    if (m_shown && m_shownTop == std::min(top, m_text.lineCount() - 1))
        return *m_shown;
    // Counts the line cut off at the bottom and one to spare: 100 / 13 rounds up to 8, plus 1
    // makes 9.
    const qsizetype count = qsizetype(std::ceil(viewport()->height() / m_lineHeight)) + 1;
    const qsizetype before = m_text.lineCount();
    // One line past those shown, because its start marks where the shown text ends.
    m_text.findLines(top + count + 1);
    if (m_text.lineCount() != before)
        updateScrollRange();
    const qsizetype lines = m_text.lineCount();
    // The range may rest on an estimate, so the bar can point past the last real line. findLines()
    // above has left at least one line, which keeps the upper bound from going below 0.
    const qsizetype first = std::clamp<qsizetype>(top, 0, lines - 1);
    // The line above a scrolled top line shows its lowest pixels, as in a text document's view.
    const qsizetype from = std::max<qsizetype>(0, first - 1);
    const qsizetype start = m_text.lineStart(from);
    // With fewer lines than asked for, the text is complete and the frontier is its end. Cutting
    // at line starts, with the same font, option and width, makes the layout below break where
    // m_text did.
    const qsizetype end = first + count < lines ? m_text.lineStart(first + count) : m_text.frontier();

    m_shown = std::make_unique<QTextLayout>(m_text.text(start, end - start), font());
    m_shown->setTextOption(m_text.option());
    m_shown->setCacheEnabled(true);
    m_shown->beginLayout();
    qreal y = 0;
    for (QTextLine line = m_shown->createLine(); line.isValid(); line = m_shown->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(m_text.width());
        // Lines are spaced by m_lineHeight, not by their own height, because positionAt() divides
        // by it to find a line again.
        line.setPosition(QPointF(0, y));
        y += m_lineHeight;
    }
    m_shown->endLayout();
    m_shownTop = first;
    // Like a text document's view, the top margin shows only above the first line.
    m_shownTopMargin = first == 0 ? kMargin : m_scrolledTop - m_lineHeight;
    // When scrolled, the layout's first line is the one above the top line. With a line height of
    // 15 and m_scrolledTop 2 it starts at -13, and the top line at 2.
    m_shown->setPosition(QPointF(kMargin, m_shownTopMargin));
    m_shownStart = start;
    return *m_shown;
}

void DescriptionBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QTextLayout& layout = shownLines();
    const qsizetype start = m_shownStart;
    QList<QTextLayout::FormatRange> selections;
    // Moves the selection into the layout's own offsets and cuts it to the text shown: 90 to 300
    // in a layout of 100 characters starting at 120 becomes 0 to 100. A selection out of view
    // leaves from >= to and is not drawn.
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
    // At the same width the line breaks still hold; only the page size may differ, so the scroll
    // position is kept where the range allows.
    if (lineWidth() == m_text.width()) {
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
        // Reaching an estimated maximum makes scrollContentsBy() find the remaining lines and go
        // on to the real end.
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        event->accept();
    } else {
        // The base class scrolls for the arrow and Page keys and ignores the rest, which then
        // reach the parent.
        QAbstractScrollArea::keyPressEvent(event);
    }
}

qsizetype DescriptionBox::positionAt(const QPoint& point)
{
    const QTextLayout& layout = shownLines();
    const qsizetype start = m_shownStart;
    if (layout.lineCount() == 0)
        return start;
    const int index =
        std::clamp(int(std::floor((point.y() - m_shownTopMargin) / m_lineHeight)), 0, layout.lineCount() - 1);
    const QTextLine line = layout.lineAt(index);
    // xToCursor() picks the gap between characters nearest to the point, so the result is a cursor
    // position, not a character's index.
    return start + line.xToCursor(point.x() - kMargin);
}

// The anchor is the end that stays put while the position follows the pointer. Offsets are not
// checked here; callers pass ones inside the text.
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
    // Shift keeps the old anchor, so the click extends the selection.
    setSelection(event->modifiers() & Qt::ShiftModifier ? m_anchor : position, position);
    m_selecting = true;
}

void DescriptionBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    const int y = event->position().toPoint().y();
    QScrollBar* bar = verticalScrollBar();
    // Each move outside the box scrolls one line, before positionAt() is asked, so the selection
    // takes in the line just uncovered.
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
    // Fills the selection clipboard that the middle button pastes from, on platforms that have
    // one, such as X11.
    if (m_anchor != m_position && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void DescriptionBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The word under the pointer, looked for in the text around it.
    const qsizetype position = positionAt(event->position().toPoint());
    // Position 1000 reads characters 744 to 1255 and starts the search at index 256, so a word is
    // followed at most 256 characters either way. Between non-word characters the selection comes
    // out empty.
    const qsizetype from = std::max<qsizetype>(0, position - 256);
    const QString around = m_text.text(from, 512);
    qsizetype begin = position - from;
    qsizetype end = begin;
    while (begin > 0 && isWordCharacter(around.at(begin - 1)))
        --begin;
    while (end < around.size() && isWordCharacter(around.at(end)))
        ++end;
    setSelection(from + begin, from + end);
    // With this off, moving the pointer before the button is released leaves the word selected.
    m_selecting = false;
}

void DescriptionBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copyAction = menu.addAction(menuText("&Copy", QKeySequence::Copy), this, &DescriptionBox::copy);
    copyAction->setEnabled(m_anchor != m_position);
    menu.addSeparator();
    QAction* all = menu.addAction(menuText("Select All", QKeySequence::SelectAll), this, &DescriptionBox::selectAll);
    all->setEnabled(m_text.length() > 0);
    // Blocks until the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

void DescriptionBox::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The highlight's colour depends on the focus, so it has to be redrawn.
    viewport()->update();
}

void DescriptionBox::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
