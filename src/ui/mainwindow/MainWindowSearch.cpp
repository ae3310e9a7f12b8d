// The search view: a product found by its code or by part of its name opens the product view.
#include "ui/mainwindow/MainWindow.h"

#include "commands/CommandContext.h"
#include "commands/ProductCommands.h"
#include "products/QuotationState.h"
#include "ui/eventrules/TypedCharFilter.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kAskCode = QStringLiteral("Digite o código do produto desejado:");
const QString kAskName = QStringLiteral("Digite parte do nome do produto desejado:");
const QString kCodeHint = QStringLiteral("Digite o código do produto desejado:    Tecle Esc para voltar");
const QString kNameHint = QStringLiteral("Digite parte do nome do produto desejado:");

// Works on a copy of the widget's font and changes the size alone, so family and weight stay.
// Pixels, not points, keep the text in step with the geometry, which is given in pixels too. The
// size must be above zero.
void setPixelHeight(QWidget* widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

} // namespace

void MainWindow::Cotaopelocdigo1Click()
{
    enterSearchView(SearchKind::ByCode);
}

void MainWindow::Cotaopelonome1Click()
{
    enterSearchView(SearchKind::ByName);
}

// One edit, label and button serve both searches, so whatever differs between them is set again at
// each entry; a property set for one kind only would linger in the other. enterSearch comes first:
// should it throw, no control has changed yet.
void MainWindow::enterSearchView(SearchKind kind)
{
    runCommand([this, kind] {
        const bool byCode = kind == SearchKind::ByCode;
        enterSearch(commandContext(), byCode);

        const MainWindowControls& c = m_controls;
        c.Memo1->hide();
        setHeaderViewShown(false);
        c.ed_cod_ent->show();
        c.lab_cod_ent->show();
        // Esc leaves the edit disabled, and a disabled widget cannot take the focus given at the
        // end.
        c.ed_cod_ent->setEnabled(true);
        // The top of the edit and the places of the label and the button stay as designed.
        c.ed_cod_ent->setGeometry(byCode ? QRect(184, 120, 121, 41) : QRect(50, 120, 300, 20));
        setPixelHeight(c.ed_cod_ent, byCode ? 24 : 14);
        setPixelHeight(c.lab_cod_ent, byCode ? 18 : 14);
        setHint(c.ed_cod_ent, byCode ? kCodeHint : kNameHint);
        c.lab_cod_ent->setText(byCode ? kAskCode : kAskName);
        // Must follow both the new font and the new text, or the label would keep a size measured
        // for the previous prompt.
        c.lab_cod_ent->adjustSize();
        c.bt_busca_prd_nome->show();
        setActiveControl(c.ed_cod_ent);
    });
}

// Enter only moves the focus to the button; the search itself waits for the button's click. Esc
// goes back to the header view without searching.
void MainWindow::ed_cod_entKeyPress(ushort& key)
{
    const MainWindowControls& c = m_controls;
    if (key == TypedKey::Enter)
        setActiveControl(c.bt_busca_prd_nome);
    if (key == TypedKey::Esc) {
        leaveSearchView();
        c.ed_cod_ent->setEnabled(false);
    }
}

void MainWindow::leaveSearchView()
{
    setHeaderViewShown(true);
    setSearchControlsShown(false);
}

void MainWindow::setSearchControlsShown(bool shown)
{
    const MainWindowControls& c = m_controls;
    // The casts give the edit, the label and the button one common element type, which the braced
    // list needs.
    for (QWidget* control : {static_cast<QWidget*>(c.ed_cod_ent), static_cast<QWidget*>(c.lab_cod_ent),
                             static_cast<QWidget*>(c.bt_busca_prd_nome)})
        control->setVisible(shown);
}

// On success entra_dados shows the product in prod_sel and hides the header view, but not the
// search controls: that is left to the callback handed to findProduct. On failure leaveSearchView
// hides them itself, whether or not the callback has run.
void MainWindow::bt_busca_prd_nomeClick()
{
    runCommand([this] {
        if (findProduct(commandContext(), m_controls.ed_cod_ent->text(), [this] { setSearchControlsShown(false); }))
            entra_dados();
        else
            leaveSearchView();
    });
}
