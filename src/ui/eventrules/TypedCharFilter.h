#pragma once

#include <QObject>

#include <functional>

class QInputMethodEvent;
class QKeyEvent;
class QWidget;

// Character codes as the character-typed event delivers them.
namespace TypedKey {
inline constexpr ushort Backspace = 8;
inline constexpr ushort Enter = 13;
inline constexpr ushort Esc = 27;
} // namespace TypedKey

// The character-typed event the handlers were written for: it runs before the widget applies the
// character, sees the text as it was, and discards the keystroke by setting the code to 0 (any
// other code is typed in its place). Keys that arrive through the input method (dead keys) pass
// the same handler one character at a time.
class TypedCharFilter : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(ushort& key)>;

    // The filter belongs to the target and lives as long as it.
    static TypedCharFilter* install(QWidget* target, Handler handler);

    // Backspace 8, Enter 13, Esc 27, Ctrl+letter 1 to 26, otherwise the first character of the
    // event's text (AltGr's too); 0 for a key that types nothing (arrows, Tab, Delete, Alt
    // combinations, which never reach the edit as letters either).
    static ushort typedChar(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TypedCharFilter(QWidget* target, Handler handler);
    bool filterKey(QKeyEvent* event);
    bool filterInputMethod(QInputMethodEvent* event);
    void typeInstead(ushort key);
    void forward(QInputMethodEvent* event);

    QWidget* m_target;
    Handler m_handler;
    bool m_forwarding = false;
};
