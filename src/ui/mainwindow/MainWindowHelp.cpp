// The help overlay: the buyer's help text, cut to the current screen, laid over the whole window.
#include "ui/mainwindow/MainWindow.h"

#include "common/HelpText.h"
#include "common/Medium.h"
#include "products/QuotationState.h"
#include "ui/eventrules/TypedCharFilter.h"

#include <QLineEdit>
#include <QPlainTextEdit>

void MainWindow::Ajuda1Click()
{
    runCommand([this] {
        // Read before anything changes: a file that cannot be read leaves the overlay as it was.
        const QString text = cutHelpText(decodeHelpText(m_medium.readAll(kLeiameFile)), m_state.tela_ajuda);
        QPlainTextEdit* memo = m_controls.Memo1;
        memo->setPlainText(helpDisplayText(text));
        memo->show();
        setActiveControl(memo);
    });
}

void MainWindow::Memo1KeyPress(ushort& key)
{
    if (key != TypedKey::Esc)
        return;
    const MainWindowControls& c = m_controls;
    c.Memo1->hide();
    if (!c.vr_unitario->isHidden())
        setActiveControl(c.vr_unitario);
    if (!c.ed_cod_ent->isHidden())
        setActiveControl(c.ed_cod_ent);
}
