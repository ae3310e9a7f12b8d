#pragma once

#include <QString>

class CommandError;

enum class MessageKind
{
    Plain,
    Information,
    Confirmation,
    Error,
};

enum class MessageButtons
{
    Ok,
    OkCancel,
};

enum class MessageAnswer
{
    Ok,
    Cancel,
};

// Every modal message goes through here, so tests can answer them and check their texts.
// A "\r" in a text breaks the line.
class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual MessageAnswer showMessage(MessageKind kind, MessageButtons buttons, const QString& text) = 0;

    void plain(const QString& text) { showMessage(MessageKind::Plain, MessageButtons::Ok, text); }
    void information(const QString& text) { showMessage(MessageKind::Information, MessageButtons::Ok, text); }
    void error(const QString& text) { showMessage(MessageKind::Error, MessageButtons::Ok, text); }
    // True only when the user pressed OK.
    bool confirm(const QString& text)
    {
        return showMessage(MessageKind::Confirmation, MessageButtons::OkCancel, text) == MessageAnswer::Ok;
    }
    // The box that ends a failed command.
    void errorBox(const CommandError& error);
};
