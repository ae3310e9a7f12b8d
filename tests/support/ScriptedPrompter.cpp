/*
 * Checks the messages a program shows against a queue filled beforehand with expect(). Each
 * showMessage() call takes one entry from the front, and done() and report() read what is left
 * over and what did not match.
 */
#include "ScriptedPrompter.h"

QString describe(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Plain:
        return QStringLiteral("plain");
    case MessageKind::Information:
        return QStringLiteral("information");
    case MessageKind::Confirmation:
        return QStringLiteral("confirmation");
    case MessageKind::Error:
        return QStringLiteral("error");
    }
    return QStringLiteral("?");
}

void ScriptedPrompter::expect(MessageKind kind, const QString& text, MessageAnswer answer)
{
    // Ok only fills the buttons' place here: with checkButtons false it is not compared.
    m_expected.append({kind, false, MessageButtons::Ok, text, answer});
}

void ScriptedPrompter::expect(MessageKind kind, MessageButtons buttons, const QString& text, MessageAnswer answer)
{
    m_expected.append({kind, true, buttons, text, answer});
}

MessageAnswer ScriptedPrompter::showMessage(MessageKind kind, MessageButtons buttons, const QString& text)
{
    m_shown.append({kind, buttons, text});
    if (m_expected.isEmpty()) {
        m_mismatches.append(QStringLiteral("unexpected %1 message: %2").arg(describe(kind), text));
        return MessageAnswer::Cancel;
    }
    // The entry is used up even when it does not match. With A and B expected, an extra X shown
    // first gives three mismatches: X against A, A against B, and B unexpected.
    const Expected next = m_expected.takeFirst();
    if (next.kind != kind || next.text != text || (next.checkButtons && next.buttons != buttons)) {
        // Buttons are not part of this text, so two equal halves mean that only the buttons
        // differed.
        m_mismatches.append(QStringLiteral("expected %1 \"%2\", got %3 \"%4\"")
                                .arg(describe(next.kind), next.text, describe(kind), text));
        return MessageAnswer::Cancel;
    }
    return next.answer;
}

bool ScriptedPrompter::done() const
{
    return m_mismatches.isEmpty() && m_expected.isEmpty();
}

QString ScriptedPrompter::report() const
{
    QStringList lines = m_mismatches;
    for (const Expected& e : m_expected)
        lines.append(QStringLiteral("not shown: %1 \"%2\"").arg(describe(e.kind), e.text));
    return lines.join(QLatin1Char('\n'));
}
