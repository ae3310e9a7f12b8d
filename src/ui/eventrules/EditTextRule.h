#pragma once

#include <QString>
#include <QValidator>

// What an edit does to every text that enters it, typed, pasted, committed by the input method or
// assigned: letters turned to upper case when asked, and the refused characters left out.
class EditTextRule : public QValidator
{
    Q_OBJECT

public:
    EditTextRule(bool upperCase, QString refused, QObject* parent);

    State validate(QString& input, int& pos) const override;

private:
    bool m_upperCase;
    QString m_refused;
};
