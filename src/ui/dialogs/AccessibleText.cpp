#include "AccessibleText.h"

#include "reports/RecordedReport.h"
#include "DescriptionBox.h"
#include "PreviewPageView.h"

#include <QAccessibleWidget>

namespace {

// A text that can be read but not changed, with no caret and no selection of its own to report.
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

class ValueLabelAccessible : public ReadOnlyTextAccessible
{
public:
    explicit ValueLabelAccessible(QLabel* label) : ReadOnlyTextAccessible(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        // The value goes into the description as well, for readers that announce a focused or
        // pointed-at object by its name and description only.
        if (t == QAccessible::Value || t == QAccessible::Description)
            return label()->text();
        return ReadOnlyTextAccessible::text(t);
    }
    int characterCount() const override { return int(label()->text().size()); }

protected:
    QString textRange(int from, int count) const override { return label()->text().mid(from, count); }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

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

// One page of a report in the preview: a picture on the screen, read as its texts in reading order.
class PreviewPageAccessible : public ReadOnlyTextAccessible
{
public:
    explicit PreviewPageAccessible(PreviewPageView* view) : ReadOnlyTextAccessible(view, QAccessible::Document) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("Página %1 de %2").arg(view()->page() + 1).arg(view()->pageCount());
        return ReadOnlyTextAccessible::text(t);
    }
    int characterCount() const override { return int(view()->pageText().size()); }

protected:
    QString textRange(int from, int count) const override { return view()->pageText().mid(from, count); }

private:
    PreviewPageView* view() const { return static_cast<PreviewPageView*>(widget()); }
};

class CaptionedComboAccessible : public QAccessibleWidget
{
public:
    explicit CaptionedComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && !widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        if (t == QAccessible::Value)
            return static_cast<QComboBox*>(widget())->currentText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* programInterfaces(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("ValueLabel"))
        return new ValueLabelAccessible(static_cast<QLabel*>(object));
    if (className == QLatin1String("DescriptionBox"))
        return new DescriptionBoxAccessible(static_cast<DescriptionBox*>(object));
    if (className == QLatin1String("CaptionedComboBox"))
        return new CaptionedComboAccessible(static_cast<QComboBox*>(object));
    if (className == QLatin1String("PreviewPageView"))
        return new PreviewPageAccessible(static_cast<PreviewPageView*>(object));
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(programInterfaces);
}
