#include "LayoutRun.h"

#include "PageCanvas.h"
#include "PrintText.h"
#include "common/Conversions.h"
#include "products/QuotationState.h"

#include <algorithm>

namespace {

const QString kFonte = QStringLiteral("Arial");
const QString kContinua = QStringLiteral("=====     continua     =====");
const QString kPagina = QStringLiteral("página ");

// y moves in steps of 0.6 and 0.5 from positions given to a tenth of a centimetre; a line that
// lands on the last position but for the rounding of those sums still belongs on the page.
constexpr double kPositionSlack = 1e-6;

} // namespace

LayoutRun::LayoutRun(PageCanvas& report, QuotationState& state, const ReportHeaderTexts& header)
    : m_report(report), m_state(state), m_header(header)
{
    const qsizetype lines = std::min<qsizetype>(state.qt_tipop, state.mat_tipop.size());
    for (qsizetype i = 0; i < lines; ++i)
        m_descriptions[state.mat_tipop.at(i).codigo].append(i);
}

void LayoutRun::text(const QString& text, double y, double x, int size)
{
    imprime_texto(m_report, text, kFonte, y, x, size);
}

void LayoutRun::footer(double y, double xMark, double xPage)
{
    text(kContinua, y, xMark, 8);
    pageNumber(y, xPage);
}

void LayoutRun::breakPage(double footerY, double xMark, double xPage)
{
    if (pagina > 0) {
        footer(footerY, xMark, xPage);
        m_report.newPage();
    }
    ++pagina;
}

void LayoutRun::pageNumber(double y, double x)
{
    text(kPagina + num_inteiro(pagina, 3), y, x, 8);
}

void LayoutRun::descriptionLines(qint32 codigo, const RowFlow& flow)
{
    const auto found = m_descriptions.constFind(codigo);
    if (found == m_descriptions.constEnd())
        return;
    for (const qsizetype row : *found) {
        y += 0.6;
        if (y > flow.lastLineY + kPositionSlack)
            openNextPage(*this, flow);
        text(m_state.mat_tipop.at(row).descricao.toString(), y, 3, 9);
    }
}

QString LayoutRun::headerLine3(const QString& separator) const
{
    return m_header.processo + separator + m_header.tipo;
}

void walkRows(LayoutRun& run, const RowFlow& flow)
{
    QuotationState& state = run.state();
    run.pagina = 0;
    run.y = flow.startY;
    // The count is what the load set; a table shorter than its count ends the walk instead of
    // reading past its end.
    const qint32 rows = static_cast<qint32>(std::min<qsizetype>(state.qt_prod, state.mat_prod.size()));
    for (state.prod_atual = 0; state.prod_atual < rows; ++state.prod_atual) {
        if (run.y > flow.breakAbove)
            openNextPage(run, flow);
        const dad_prod& row = state.mat_prod.at(state.prod_atual);
        if (flow.quotedOnly && !(row.valor > 0))
            continue;
        flow.printRow(run, row);
        run.y += flow.gapBeforeDescriptions;
        run.descriptionLines(row.codigo, flow);
        run.y += flow.rowStep;
    }
}

void openNextPage(LayoutRun& run, const RowFlow& flow)
{
    run.breakPage(flow.footerY, flow.footerMarkX, flow.footerPageX);
    flow.openPage(run);
    run.y = flow.firstRowY;
}
