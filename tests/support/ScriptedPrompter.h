#pragma once

#include "common/Prompter.h"

#include <QList>
#include <QString>

// Answers the program's modal messages from a queue of expected ones. A message that was not
// expected, or differs from the next expected one, is recorded as a mismatch and answered Cancel.
// Tests end with QVERIFY2(prompter.done(), qPrintable(prompter.report())).
class ScriptedPrompter : public Prompter
{
public:
    struct Message
    {
        MessageKind kind;
        MessageButtons buttons;
        QString text;
    };

    void expect(MessageKind kind, const QString& text, MessageAnswer answer = MessageAnswer::Ok);
    // As expect(), but also checks the buttons.
    void expect(MessageKind kind, MessageButtons buttons, const QString& text, MessageAnswer answer);

    MessageAnswer showMessage(MessageKind kind, MessageButtons buttons, const QString& text) override;

    // Every expected message was shown, in order, and nothing else.
    bool done() const;
    QString report() const;
    const QList<Message>& shown() const { return m_shown; }

private:
    struct Expected
    {
        MessageKind kind;
        bool checkButtons;
        MessageButtons buttons;
        QString text;
        MessageAnswer answer;
    };
    QList<Expected> m_expected;
    QList<Message> m_shown;
    QStringList m_mismatches;
};

QString describe(MessageKind kind);
