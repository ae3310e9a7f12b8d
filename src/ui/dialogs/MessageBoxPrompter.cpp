#include "MessageBoxPrompter.h"

#include "common/AppTitle.h"
#include "ui/eventrules/ModalActivation.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

MessageAnswer MessageBoxPrompter::showMessage(MessageKind kind, MessageButtons buttons, const QString& text)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(kAppTitle);
    box.setTextFormat(Qt::PlainText);
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    // Read out with the title when the box opens.
    box.setAccessibleDescription(shown);
    switch (kind) {
    case MessageKind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (buttons == MessageButtons::OkCancel)
        cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel ? cancel : ok);
    box.exec();
    // Hand the keyboard back to the window beneath, also where no window manager does it: a dialog
    // that asked, or else the main window.
    returnActivation(m_parent);
    return box.clickedButton() == ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}
