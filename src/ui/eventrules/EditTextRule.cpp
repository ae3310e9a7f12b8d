/*
 * Rewrites the text in place and accepts every result, so this validator alters input and never
 * rejects it.
 */
#include "EditTextRule.h"

EditTextRule::EditTextRule(bool upperCase, QString refused, QObject* parent)
    : QValidator(parent), m_upperCase(upperCase), m_refused(std::move(refused))
{
}

QValidator::State EditTextRule::validate(QString& input, int& pos) const
{
    QString out;
    out.reserve(input.size());
    int newPos = pos;
    // Both i and pos index the old text: with ',' refused, "a,b" and pos 3 become "ab" and 2.
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (m_refused.contains(c)) {
            if (i < pos)
                --newPos;
            continue;
        }
        // One character for one: the caret and the selection keep their place.
        out.append(m_upperCase ? c.toUpper() : c);
    }
    input = out;
    pos = newPos;
    return Acceptable;
}
