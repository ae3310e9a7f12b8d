/*
 * Runs each typed character through a handler that may change it, or set it to 0 to drop it. A key
 * press is first reduced to one character code, where 0 means that it types nothing. A character
 * left unchanged normally reaches the edit as the original event, while a changed one is inserted
 * directly. Input method commits are split up, and each character that is kept goes back to the
 * target as an event of its own, under a flag that stops it being filtered twice.
 */
#include "TypedCharFilter.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The control characters an edit of the original platform acted on: copy, paste, cut, undo.
// Every other Ctrl+letter typed nothing there, so it must not reach Qt's own key bindings either.
bool editActsOn(ushort key)
{
    // The numbers are Ctrl+letter codes with A as 1, so 3 is C, 22 is V, 24 is X and 26 is Z.
    switch (key) {
    case 3:
    case 22:
    case 24:
    case 26:
    case TypedKey::Backspace:
    case TypedKey::Enter:
        return true;
    default:
        return key > 26;
    }
}

} // namespace

TypedCharFilter::TypedCharFilter(QWidget* target, Handler handler)
    : QObject(target), m_target(target), m_handler(std::move(handler))
{
}

TypedCharFilter* TypedCharFilter::install(QWidget* target, Handler handler)
{
    auto* filter = new TypedCharFilter(target, std::move(handler));
    target->installEventFilter(filter);
    return filter;
}

namespace {

// Windows reports AltGr as Ctrl+Alt; the character it makes is typed like any other.
bool isAltGr(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    const QString text = event.text();
    // Ctrl+Alt with no text or with a control character fails here and is treated as a plain Alt
    // combination.
    return (mods & Qt::AltModifier) && (mods & Qt::ControlModifier) && !text.isEmpty() && text.at(0).unicode() >= 32 &&
           text.at(0).unicode() != 127;
}

// An access key that found no menu or button: Qt's edit would type its letter, the original
// platform's typed nothing.
bool isUnclaimedAccessKey(const QKeyEvent& event)
{
    return (event.modifiers() & Qt::AltModifier) && !isAltGr(event) && !event.text().isEmpty() &&
           event.text().at(0).isPrint();
}

} // namespace

ushort TypedCharFilter::typedChar(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (isAltGr(event))
        return event.text().at(0).unicode();
    if (mods & Qt::AltModifier)
        return 0;
    switch (event.key()) {
    case Qt::Key_Backspace:
        return (mods & Qt::ControlModifier) ? 127 : TypedKey::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TypedKey::Enter;
    case Qt::Key_Escape:
        return TypedKey::Esc;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    // Ctrl+C gives 'C' - 'A' + 1 = 3. AltGr characters have already returned above, so they are
    // not mistaken for control codes.
    if ((mods & Qt::ControlModifier) && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return ushort(event.key() - Qt::Key_A + 1);
    if (mods & Qt::ControlModifier)
        return 0;
    const QString text = event.text();
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return 0;
    return text.at(0).unicode();
}

bool TypedCharFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_target)
        return false;
    if (event->type() == QEvent::KeyPress)
        return filterKey(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::InputMethod && !m_forwarding)
        return filterInputMethod(static_cast<QInputMethodEvent*>(event));
    return false;
}

bool TypedCharFilter::filterKey(QKeyEvent* event)
{
    const ushort typed = typedChar(*event);
    if (typed == 0) {
        // Keys such as Tab and Delete end here and stay with Qt.
        if (!isUnclaimedAccessKey(*event))
            return false;
        event->accept();
        return true;
    }
    ushort key = typed;
    m_handler(key);
    // An unchanged code can still be swallowed: Ctrl+A gives 1, which editActsOn refuses, so Qt
    // never selects all.
    if (key == typed && editActsOn(key))
        return false;
    if (key != typed && key != 0)
        typeInstead(key);
    event->accept();
    return true;
}

bool TypedCharFilter::filterInputMethod(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty())
        return false;
    // The replacement range belongs to the whole commit, so only the first character kept carries
    // it; repeating it would replace text again.
    bool replacementPending = event->replacementLength() != 0 || event->replacementStart() != 0;
    for (const QChar c : commit) {
        ushort key = c.unicode();
        m_handler(key);
        if (key == 0)
            continue;
        QInputMethodEvent single;
        if (replacementPending)
            single.setCommitString(QString(QChar(key)), event->replacementStart(), event->replacementLength());
        else
            single.setCommitString(QString(QChar(key)));
        replacementPending = false;
        forward(&single);
    }
    // The composition that is still open, and a replacement no character carried.
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    if (replacementPending)
        rest.setCommitString(QString(), event->replacementStart(), event->replacementLength());
    forward(&rest);
    event->accept();
    return true;
}

void TypedCharFilter::typeInstead(ushort key)
{
    if (key < 32)
        return;
    // Both calls replace a selection, as typing would.
    if (auto* edit = qobject_cast<QLineEdit*>(m_target))
        edit->insert(QString(QChar(key)));
    else if (auto* text = qobject_cast<QPlainTextEdit*>(m_target))
        text->insertPlainText(QString(QChar(key)));
}

void TypedCharFilter::forward(QInputMethodEvent* event)
{
    // sendEvent runs eventFilter again before it returns; without the flag a forwarded commit
    // would be filtered and forwarded without end.
    m_forwarding = true;
    QCoreApplication::sendEvent(m_target, event);
    m_forwarding = false;
}
