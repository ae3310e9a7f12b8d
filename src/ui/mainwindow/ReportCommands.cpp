// The commands of the "Relatórios" menu: product listing, price check and final proposal.
#include "MainWindow.h"

#include "common/Medium.h"
#include "common/Prompter.h"
#include "products/ProductConversion.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"
#include "reports/FinalProposalFile.h"
#include "reports/ProposalTotals.h"
#include "reports/ReportJob.h"
#include "reports/ReportLayouts.h"
#include "reports/ValidationBase.h"

#include <QLabel>

namespace {

const QString kNadaCotado = QStringLiteral("Não foi cotado nenhum produto!");
const QString kConfirmaProposta = QStringLiteral("Voce Já finalizou a sua proposta oficial?");
const QString kConfirmaReemissao = QStringLiteral("Voce Já emitiu uma proposta oficial. Deseja reemiti-la?\r\r"
                                                  "Voce deverá inutilizar a proposta emitida anteriormente!");

const QString kCargaProdutos = QStringLiteral("P");

// Fills what differs between the three commands. The print callback, the process and the
// supplier's CNPJ/CPF stay unset here, because runReport() adds them.
ReportJob reportJob(ReportDestination destination, PageOrientation orientation, const QString& pdfFileName,
                    const QString& title)
{
    ReportJob job;
    job.title = title;
    job.previewMaximized = true;
    job.destination = destination;
    job.orientation = orientation;
    job.pdfFileName = pdfFileName;
    return job;
}

} // namespace

// The braces fill ReportHeaderTexts by position, so this order must match the order of its fields.
ReportHeaderTexts MainWindow::reportHeader() const
{
    // Read when the pages are drawn, so a supplier change shows at once.
    const MainWindowControls& c = m_controls;
    return {c.cidade->text(), c.fornecedor->text(), c.processo->text(), c.tipo->text()};
}

// Expects the caller to have checked m_reports, loaded the products and set m_state.tipo_relat.
void MainWindow::runReport(ReportJob job)
{
    // The callback reads m_state and the header when it is called, not copies taken now, so the
    // rows must stay loaded as long as pages can be drawn.
    job.print = [this](PageCanvas& canvas) { RvSystem1Print(canvas, m_state, reportHeader()); };
    job.processo = m_state.cabecalho.processo.trimmed();
    job.fornecedorCnpjCpf = m_state.cabecalho.cnpj_cpf;
    m_reports->execute(job);
}

// Without a report component attached there is nowhere to print: the commands do nothing at all,
// so the proposal file is never written for a proposal that cannot be printed.
void MainWindow::Listagem1Click()
{
    if (!m_reports)
        return;
    runCommand([this] {
        // Declared first in the command, so its destructor runs on every way out, an exception
        // included.
        const UnloadAtEnd unload(m_state);
        if (precisaConverter(m_state, m_medium))
            cria_tab_produtos(m_state, m_medium, progress());
        ReportJob job = reportJob(ReportDestination::Preview, PageOrientation::Portrait, QStringLiteral("listagem.pdf"),
                                  QStringLiteral("Listagem de produtos"));
        // The three commands share one print callback that is given no report kind; each sets "L",
        // "C" or "P" here in the state before runReport().
        m_state.tipo_relat = QStringLiteral("L");
        carrega_matriz(m_state, m_medium, progress(), kCargaProdutos);
        runReport(std::move(job));
    });
}

void MainWindow::Conferncia1Click()
{
    if (!m_reports)
        return;
    runCommand([this] {
        const UnloadAtEnd unload(m_state);
        if (precisaConverter(m_state, m_medium))
            cria_tab_produtos(m_state, m_medium, progress());
        // This first load only serves the check for a quoted product. The report gets a load of
        // its own further down, after the rows are dropped.
        carrega_matriz(m_state, m_medium, progress(), kCargaProdutos);
        // Kept in a variable because the next statement drops the rows it is computed from.
        const bool cotado = hasQuotedProduct(m_state);
        m_state.descarrega_matriz();
        if (!cotado) {
            m_prompter.information(kNadaCotado);
            return;
        }
        ReportJob job = reportJob(ReportDestination::Preview, PageOrientation::Landscape,
                                  QStringLiteral("conferencia.pdf"), QStringLiteral("Conferência de preços"));
        carrega_matriz(m_state, m_medium, progress(), kCargaProdutos);
        m_state.tipo_relat = QStringLiteral("C");
        runReport(std::move(job));
    });
}

void MainWindow::Propostafinal1Click()
{
    if (!m_reports)
        return;
    runCommand([this] {
        const UnloadAtEnd unload(m_state);
        // Only the flag is tested: with produtos_ok 1 and no dados.cot the load below fails.
        if (m_state.cabecalho.produtos_ok == 0)
            cria_tab_produtos(m_state, m_medium, progress());
        carrega_matriz(m_state, m_medium, progress(), kCargaProdutos);
        // Works on the rows just loaded, so it has to follow carrega_matriz.
        computeProposalTotals(m_state, base_validacao);
        if (!hasQuotedProduct(m_state)) {
            m_prompter.information(kNadaCotado);
            return;
        }
        // An existing kReginFile counts as a proposal already issued, so the question then asks
        // about issuing it again and warns that the earlier one must be voided.
        const QString question = m_medium.exists(kReginFile) ? kConfirmaReemissao : kConfirmaProposta;
        // Refusing leaves before grava_dados_finais, so the final data is written only after a
        // yes.
        if (!m_prompter.confirm(question))
            return;
        // Written before the job is run: if this throws, nothing is printed.
        grava_dados_finais(m_state, m_medium, progress());
        // Goes to the printer, unlike the other two reports, which open in the preview.
        ReportJob job = reportJob(ReportDestination::Printer, PageOrientation::Landscape,
                                  QStringLiteral("proposta.pdf"), QStringLiteral("Proposta final"));
        m_state.tipo_relat = QStringLiteral("P");
        runReport(std::move(job));
    });
}
