/*
 * Runs the three reports over the product tables held in the shared state. Each command loads the
 * rows, sets tipo_relat to its report kind and hands a job to runReport, which adds the bid's
 * identification and the print callback. The two commands that need quoted products stop with a
 * message when there are none. The final proposal also writes its file and records its prices
 * before it prints.
 */
#include "ReportCommands.h"

#include "commands/CommandContext.h"
#include "commands/ProductLoading.h"
#include "common/Medium.h"
#include "common/Prompter.h"
#include "pricememory/BidHistory.h"
#include "pricememory/PriceStore.h"
#include "products/ProductConversion.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"
#include "reports/FinalProposalFile.h"
#include "reports/ProposalTotals.h"
#include "reports/ReportJob.h"
#include "reports/ValidationBase.h"

namespace {

// A load kind for carrega_matriz, separate from the "P" that tipo_relat takes as a report kind.
const QString kCargaProdutos = QStringLiteral("P");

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

void runReport(const CommandContext& c, const ReportRun& run, ReportJob job)
{
    QuotationState& state = c.state;
    // The callback holds the state by reference and reads it when print is called, so the tables
    // must stay loaded until execute is done with the job. The header function is copied and
    // evaluated at print time.
    job.print = [&state, header = run.header](PageCanvas& canvas) { RvSystem1Print(canvas, state, header()); };
    job.processo = state.cabecalho.processo.trimmed();
    job.fornecedorCnpjCpf = state.cabecalho.cnpj_cpf;
    run.reports.execute(job);
}

} // namespace

void listProducts(const CommandContext& c, const ReportRun& run)
{
    // Declared before the load, so a load that throws is covered too.
    const UnloadAtEnd unload(c.state);
    c.state.tipo_relat = QStringLiteral("L");
    loadProducts(c);
    runReport(c, run,
              reportJob(ReportDestination::Preview, PageOrientation::Portrait, QStringLiteral("listagem.pdf"),
                        QStringLiteral("Listagem de produtos")));
}

void checkPrices(const CommandContext& c, const ReportRun& run)
{
    const UnloadAtEnd unload(c.state);
    loadProducts(c);
    // The answer is kept because the next line unloads the rows it was worked out from.
    const bool cotado = hasQuotedProduct(c.state);
    c.state.descarrega_matriz();
    if (!cotado) {
        c.prompter.information(kNadaCotado);
        return;
    }
    // Loaded a second time, since the tables were unloaded just above.
    carrega_matriz(c.state, c.medium, c.progress, kCargaProdutos);
    c.state.tipo_relat = QStringLiteral("C");
    runReport(c, run,
              reportJob(ReportDestination::Preview, PageOrientation::Landscape, QStringLiteral("conferencia.pdf"),
                        QStringLiteral("Conferência de preços")));
}

void issueFinalProposal(const CommandContext& c, const ReportRun& run)
{
    const UnloadAtEnd unload(c.state);
    // Only the flag is tested: with produtos_ok 1 and no dados.cot the load below fails.
    if (c.state.cabecalho.produtos_ok == 0)
        cria_tab_produtos(c.state, c.medium, c.progress);
    carrega_matriz(c.state, c.medium, c.progress, kCargaProdutos);
    computeProposalTotals(c.state, base_validacao);
    if (!hasQuotedProduct(c.state)) {
        c.prompter.information(kNadaCotado);
        return;
    }
    // An existing regin.txt means a proposal was already issued, so the user is asked about
    // issuing it again.
    const QString question = c.medium.exists(kReginFile) ? kConfirmaReemissao : kConfirmaProposta;
    if (!c.prompter.confirm(question))
        return;
    // Written before printing: if the printing then fails, the file stays and the next run asks
    // the re-issue question.
    grava_dados_finais(c.state, c.medium, c.progress);
    // Recorded while the products are loaded; its boxes wait until the proposal has been printed,
    // which they must neither stop nor hide.
    PriceStore memory;
    const QStringList memoryBoxes = recordFinalProposal(memory, c.state);
    const auto showMemoryBoxes = [&] {
        for (const QString& box : memoryBoxes)
            c.prompter.error(box);
    };
    c.state.tipo_relat = QStringLiteral("P");
    try {
        runReport(c, run,
                  reportJob(ReportDestination::Printer, PageOrientation::Landscape, QStringLiteral("proposta.pdf"),
                            QStringLiteral("Proposta final")));
    } catch (...) {
        // The memory's boxes are shown on the failing path as well, then the same exception goes
        // on to the caller.
        showMemoryBoxes();
        throw;
    }
    showMemoryBoxes();
}
