/*
 * An event filter, owned by the button it watches, turns an unmodified Enter key press into a
 * click.
 */
#include "ButtonKeys.h"

#include <QKeyEvent>
#include <QPushButton>

ButtonKeys::ButtonKeys(QPushButton* button) : QObject(button) {}

void ButtonKeys::install(QPushButton* button)
{
    button->installEventFilter(new ButtonKeys(button));
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, so that flag is dropped before the test for no
    // modifiers.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || mods != Qt::NoModifier)
        return false;
    auto* button = static_cast<QPushButton*>(watched);
    if (button->isEnabled())
        button->click();
    return true;
}
