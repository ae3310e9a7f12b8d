// The search view: a product found by its code or by part of its name opens the product view.
#include "MainWindow.h"

#include "common/CommandError.h"
#include "common/Prompter.h"
#include "products/ProductConversion.h"
#include "products/ProductLookup.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"
#include "TypedCharFilter.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kByCode = QStringLiteral("C");
const QString kByName = QStringLiteral("N");

const QString kAskCode = QStringLiteral("Digite o código do produto desejado:");
const QString kAskName = QStringLiteral("Digite parte do nome do produto desejado:");
const QString kCodeHint = QStringLiteral("Digite o código do produto desejado:    Tecle Esc para voltar");
const QString kNameHint = QStringLiteral("Digite parte do nome do produto desejado:");

const QString kCodeNotFound = QStringLiteral("O Código ");
const QString kNameNotFound = QStringLiteral("O Nome ");
const QString kNotFoundEnd = QStringLiteral("não foi encontrado!");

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

void MainWindow::enterSearchView(SearchKind kind)
{
    runCommand([this, kind] {
        if (precisaConverter(m_state, m_medium))
            cria_tab_produtos(m_state, m_medium, progress());
        const bool byCode = kind == SearchKind::ByCode;
        m_state.tipo_busca = byCode ? kByCode : kByName;
        m_state.tela_ajuda = byCode ? 3 : 4;

        const MainWindowControls& c = m_controls;
        c.Memo1->hide();
        setHeaderViewShown(false);
        c.ed_cod_ent->show();
        c.lab_cod_ent->show();
        c.ed_cod_ent->setEnabled(true);
        // The top of the edit and the places of the label and the button stay as designed.
        c.ed_cod_ent->setGeometry(byCode ? QRect(184, 120, 121, 41) : QRect(50, 120, 300, 20));
        setPixelHeight(c.ed_cod_ent, byCode ? 24 : 14);
        setPixelHeight(c.lab_cod_ent, byCode ? 18 : 14);
        setHint(c.ed_cod_ent, byCode ? kCodeHint : kNameHint);
        c.lab_cod_ent->setText(byCode ? kAskCode : kAskName);
        c.lab_cod_ent->adjustSize();
        c.bt_busca_prd_nome->show();
        setActiveControl(c.ed_cod_ent);
    });
}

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
    for (QWidget* control : {static_cast<QWidget*>(c.ed_cod_ent), static_cast<QWidget*>(c.lab_cod_ent),
                             static_cast<QWidget*>(c.bt_busca_prd_nome)})
        control->setVisible(shown);
}

void MainWindow::bt_busca_prd_nomeClick()
{
    runCommand([this] {
        carrega_matriz(m_state, m_medium, progress(), QStringLiteral("A"));
        m_state.prod_atual = 0;
        m_state.prod_sel = -1;
        const QString text = m_controls.ed_cod_ent->text();
        const bool byCode = m_state.tipo_busca == kByCode;
        if (byCode) {
            if (const std::optional<qint32> codigo = searchedCode(text))
                m_state.prod_sel = lastRowWithCode(m_state.mat_prod, m_state.qt_prod, *codigo);
        } else {
            m_state.prod_sel = lastRowWithName(m_state.mat_prod, m_state.qt_prod, text);
        }
        // The scan used prod_atual as its cursor and leaves it past the last row.
        m_state.prod_atual = m_state.qt_prod;

        if (m_state.prod_sel == -1) {
            m_state.descarrega_matriz();
            m_prompter.error((byCode ? kCodeNotFound : kNameNotFound) + text + QLatin1Char('\r') + kNotFoundEnd);
            leaveSearchView();
            m_state.prod_sel = 0;
            return;
        }
        setSearchControlsShown(false);
        // The product view reads its rows afresh, as opening it does; the specifications and
        // descriptions just read serve it as they are, since reading them is most of a big bid's load.
        m_state.mat_prod.clear();
        m_state.mat_prod.squeeze();
        try {
            carrega_produtos(m_state, m_medium, progress());
        } catch (const CommandError& error) {
            // Not an empty window with only the help to offer: back to the header view.
            showError(error);
            m_state.descarrega_matriz();
            setHeaderViewShown(true);
            m_state.prod_sel = 0;
            return;
        }
        entra_dados();
    });
}
