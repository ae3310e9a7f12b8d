/*
 * Judges each text the user gives the price edit against the last one it reported, and lets the
 * program's own texts through.
 */
#include "PriceTextRule.h"

#include "products/PriceText.h"
#include "ui/eventrules/TextAssignment.h"

#include <QLineEdit>

PriceTextRule::PriceTextRule(QLineEdit* edit) : QValidator(edit), m_edit(edit), m_before(edit->text())
{
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text; });
}

PriceTextRule* PriceTextRule::install(QLineEdit* edit)
{
    auto* rule = new PriceTextRule(edit);
    edit->setValidator(rule);
    return rule;
}

void PriceTextRule::assign(const QString& text)
{
    // The edit validates program texts too, so the flag is up only around this call.
    m_assigning = true;
    assignText(m_edit, text);
    m_assigning = false;
}

QValidator::State PriceTextRule::validate(QString& input, int& pos) const
{
    if (m_assigning)
        return Acceptable;
    QString reason;
    if (acceptPriceEdit(m_before, input, pos, &reason))
        return Acceptable;
    if (m_onRefused)
        m_onRefused(reason);
    // QLineEdit would keep an Intermediate text.
    return Invalid;
}
