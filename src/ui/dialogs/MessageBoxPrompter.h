#pragma once

#include "common/Prompter.h"

class QWidget;

// Shows the program's messages as modal boxes: caption "Cotação de Preços", plain text only,
// buttons "OK" and "Cancelar", a "\r" breaking the line.
class MessageBoxPrompter : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    MessageAnswer showMessage(MessageKind kind, MessageButtons buttons, const QString& text) override;

private:
    QWidget* m_parent;
};
