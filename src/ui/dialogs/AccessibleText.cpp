/*
 * Gives Qt accessible interfaces for two widget classes, chosen by class name.
 * installAccessibleInterfaces() registers programInterfaces() as a factory, and Qt then calls it
 * with a class name and an object whenever it needs an interface. The interfaces keep no copy of
 * the text: they read it from the widget at each query.
 */
#include "AccessibleText.h"

namespace {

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
    // The base class's text(int, int) has already clamped both numbers to characterCount().
    QString textRange(int from, int count) const override { return label()->text().mid(from, count); }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

class CaptionedComboAccessible : public QAccessibleWidget
{
public:
    explicit CaptionedComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        // Without an accessible name the query falls through to Qt's own answer.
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
    // The strings must match the class names that Q_OBJECT records; after a rename the casts below
    // would no longer be reached.
    if (className == QLatin1String("ValueLabel"))
        return new ValueLabelAccessible(static_cast<QLabel*>(object));
    if (className == QLatin1String("CaptionedComboBox"))
        return new CaptionedComboAccessible(static_cast<QComboBox*>(object));
    // A null result lets Qt go on to its other factories.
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
