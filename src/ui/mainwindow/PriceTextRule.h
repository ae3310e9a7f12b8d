#pragma once

#include <QString>
#include <QValidator>

#include <functional>

class QLineEdit;

// Holds the price edit to the rule of acceptPriceEdit for every change the user makes, typed,
// pasted (menu, Shift+Insert, middle button), dropped or committed by the input method. The texts
// the program puts in go through assign() and are taken as they are.
class PriceTextRule : public QValidator
{
    Q_OBJECT

public:
    // Installs itself as the edit's validator; owned by the edit.
    static PriceTextRule* install(QLineEdit* edit);

    // Sets the edit's text as the program's own, when it differs (no change, no change event).
    void assign(const QString& text);

    State validate(QString& input, int& pos) const override;

    // Told why a change was refused, so the window can say it.
    void onRefused(std::function<void(const QString&)> handler) { m_onRefused = std::move(handler); }

private:
    explicit PriceTextRule(QLineEdit* edit);

    QLineEdit* m_edit;
    // The text before the change being validated: the edit already holds the new one by then.
    QString m_before;
    bool m_assigning = false;
    std::function<void(const QString&)> m_onRefused;
};
