// The product view: one product at a time, its navigation, and the commands that open it or erase
// every entry.
#include "ui/mainwindow/MainWindow.h"

#include "commands/CommandContext.h"
#include "commands/ProductCommands.h"
#include "common/CommandError.h"
#include "common/Conversions.h"
#include "common/Prompter.h"
#include "products/PriceText.h"
#include "products/QuotationState.h"
#include "ui/eventrules/TextAssignment.h"
#include "ui/mainwindow/DescriptionBox.h"
#include "ui/mainwindow/PriceTextRule.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kHintCod = QStringLiteral("Código do produto: ");
const QString kHintProd = QStringLiteral("Nome do produto: ");
const QString kHintUnid = QStringLiteral("Unidade de medida: ");
const QString kHintQuant = QStringLiteral("Quantidade do produto: ");
const QString kUnitPlural = QStringLiteral("(s)");
const QString kCounterOf = QStringLiteral("º de ");
const QString kCounterProducts = QStringLiteral(" produtos");

// One line of the product's espec text: a blank, then the line without its trailing blanks.
QString especPiece(const dad_espec& row)
{
    const QString line = row.espec.toString();
    QStringView espec = line;
    while (espec.endsWith(QLatin1Char(' ')))
        espec.chop(1);
    QString piece;
    piece.reserve(espec.size() + 1);
    piece += QLatin1Char(' ');
    piece += espec;
    return piece;
}

// The product's espec lines as one line, produced a line at a time as the box shows them: a
// product may have hundreds of thousands. The rows are looked up again at every call, so a box
// that outlives the tables reads nothing from them.
class EspecText : public TextPieces
{
public:
    EspecText(const QuotationState& state, qint32 codigo) : m_state(state), m_codigo(codigo) {}

    qsizetype count() const override { return qsizetype(m_state.espec_por_codigo.rowsOf(m_codigo).size()); }
    QString at(qsizetype index) const override
    {
        const std::span<const qint32> rows = m_state.espec_por_codigo.rowsOf(m_codigo);
        if (index < 0 || index >= qsizetype(rows.size()) || rows[size_t(index)] >= m_state.mat_espec.size())
            return QString();
        return especPiece(m_state.mat_espec.at(rows[size_t(index)]));
    }

private:
    const QuotationState& m_state;
    qint32 m_codigo;
};

} // namespace

void MainWindow::entra_dados()
{
    const MainWindowControls& c = m_controls;
    m_state.prod_atual = m_state.prod_sel;
    m_state.tela_ajuda = 2;

    setHeaderViewShown(false);
    c.prox->show();
    c.volta->show();
    c.anterior->show();
    c.anterior->setEnabled(m_state.prod_atual != 0);
    c.prox->setEnabled(m_state.qt_prod != m_state.prod_atual + 1);
    for (QLabel* caption : {c.l_cod, c.l_prod, c.l_un, c.l_quan, c.l_vr_unitario, c.l_marca, c.l_vr_total})
        caption->show();

    if (!currentRow())
        return;
    const dad_prod& row = *currentRow();

    c.cod->show();
    c.cod->setText(retira_brancos(num_inteiro(row.codigo)));
    setHint(c.cod, kHintCod + c.cod->text());
    c.prod->show();
    c.prod->setText(retira_brancos(row.nome.toString()));
    setHint(c.prod, kHintProd + c.prod->text());
    c.unid->show();
    c.unid->setText(retira_brancos(row.unidade.toString()));
    setHint(c.unid, kHintUnid + c.unid->text());
    c.quant->show();
    c.quant->setText(retira_brancos(ponto_virgula(num_fixo(row.quant, 9, 2))));
    setHint(c.quant, kHintQuant + c.quant->text() + QLatin1Char(' ') + c.unid->text() + kUnitPlural);

    c.desc->show();
    c.desc->setPieces(std::make_shared<EspecText>(m_state, row.codigo));
    c.Cont_prod->show();
    c.Cont_prod->setText(retira_brancos(num_inteiro(m_state.prod_atual + 1)) + kCounterOf +
                         retira_brancos(num_inteiro(m_state.qt_prod)) + kCounterProducts);

    // Each assignment that changes a text runs its change handler, which stores into the row: a
    // product without a price loses its brand here.
    c.vr_unitario->show();
    m_priceRule->assign(row.valor > 0 ? priceEditText(row.valor) : QStringLiteral(" "));
    c.marca->show();
    assignText(c.marca, row.marca.toString());
    if (row.valor == 0)
        assignText(c.marca, QString());
    // Shown from its start: typing or the assignment leave the caret, and the view, at the end.
    c.marca->setCursorPosition(0);

    c.vr_total->show();
    c.vr_total->setText(retira_brancos(lineTotalText(row.quant, row.valor)));
    setHint(c.vr_total, lineTotalHint(c.vr_total->text()));

    productShown(m_state);
    setActiveControl(c.vr_unitario);
}

void MainWindow::journalCurrentProduct()
{
    try {
        ::journalCurrentProduct(commandContext());
    } catch (const CommandError& error) {
        // Said once a visit of the view: the prices stay in memory and reach dados.cot at "Voltar".
        if (!m_journalFailureShown) {
            m_journalFailureShown = true;
            m_prompter.errorBox(error);
        }
    }
}

void MainWindow::proxClick()
{
    journalCurrentProduct();
    if (m_state.prod_atual < m_state.qt_prod - 1)
        ++m_state.prod_atual;
    m_state.prod_sel = m_state.prod_atual;
    entra_dados();
}

void MainWindow::anteriorClick()
{
    journalCurrentProduct();
    if (m_state.prod_atual > 0)
        --m_state.prod_atual;
    m_state.prod_sel = m_state.prod_atual;
    entra_dados();
}

void MainWindow::voltaClick()
{
    runCommand([this] { leaveProductView([] { return true; }); });
}

bool MainWindow::leaveProductView(const std::function<bool()>& mayAsk)
{
    return closeProductView(commandContext(), mayAsk, [this] {
        for (QWidget* control : m_controls.productViewControls())
            control->hide();
        setHeaderViewShown(true);
        // The next visit, from the menu or a search, says a journal failure again.
        m_journalFailureShown = false;
    });
}

bool MainWindow::productViewOpen() const
{
    // Asked at the end of the program too, where building the view just to ask would be waste.
    const QPushButton* volta = m_controls.volta.ifBuilt();
    return volta && !volta->isHidden();
}

void MainWindow::Cotao2Click()
{
    runCommand([this] {
        if (openProductView(commandContext(), [this] { m_controls.Memo1->hide(); }))
            entra_dados();
    });
}

void MainWindow::Recomear1Click()
{
    runCommand([this] {
        m_controls.Memo1->hide();
        restartQuotation(commandContext());
    });
}
