#pragma once

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QString>

class QWidget;

// What assistive technology (screen readers, through Qt's AT-SPI bridge) is told about the controls
// that draw their text themselves or show a value beside a caption. Qt's own interfaces would read
// a value label as its bare value, and a widget that draws its text (the description box, a report
// page) as nothing at all: such a widget registers its own interface on the base below.

// A label that shows a value the window fills in (a code, a total, the product counter). Assistive
// technology hears it as a read-only text named by its caption, its value the label's text, so
// "Valor total" is announced together with the amount instead of a bare number.
class ValueLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// A list box of choices announced by its caption (its accessible name) with the choice as its value.
// Qt on Linux names a combo box by its current text, so "Zoom inicial" was heard as "100 %".
class CaptionedComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;
};

// The accessible interface of a text that can be read but not changed, with no caret and no
// selection of its own to report; a widget that draws such a text gives its characters.
class ReadOnlyTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    ReadOnlyTextAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const int length = characterCount();
        startOffset = qBound(0, startOffset, length);
        endOffset = endOffset < 0 ? length : qBound(startOffset, endOffset, length);
        return textRange(startOffset, endOffset - startOffset);
    }
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = offset;
        *endOffset = offset;
        return QString();
    }

protected:
    virtual QString textRange(int from, int count) const = 0;
};

// Makes Qt ask this program first for the accessible interface of a value label and a captioned list
// box. Called before any of them is built; calling it again does nothing.
void installAccessibleInterfaces();
