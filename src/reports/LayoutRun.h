#pragma once

#include "ReportLayouts.h"

#include <QHash>
#include <QString>
#include <QVector>

class PageCanvas;
struct QuotationState;
struct RowFlow;
struct dad_prod;

// One run of the print event: the page being drawn, the page counter (pages whose header has been
// drawn) and y, the baseline of the next product row, shared by the three layouts.
class LayoutRun
{
public:
    LayoutRun(PageCanvas& report, QuotationState& state, const ReportHeaderTexts& header);

    // Every text of the reports goes out in Arial.
    void text(const QString& text, double y, double x, int size);

    // Footer, next page and page counter; the first page is already open, so no footer before it.
    void breakPage(double footerY, double xMark, double xPage);
    // "página " and the page counter in width 3, at size 8.
    void pageNumber(double y, double x);

    // Each description line of the product 0.6 below the last, at size 9, x 3. A line that would
    // stand below the flow's last line position goes to the top of a new page instead, so a long
    // description is never printed over the footer or past the paper's edge.
    void descriptionLines(qint32 codigo, const RowFlow& flow);

    QString headerLine3(const QString& separator) const;
    const ReportHeaderTexts& header() const { return m_header; }
    QuotationState& state() { return m_state; }

    int pagina = 0;
    double y = 0;

private:
    // Continuation mark and the number of the page being closed.
    void footer(double y, double xMark, double xPage);

    PageCanvas& m_report;
    QuotationState& m_state;
    const ReportHeaderTexts& m_header;
    // Rows of mat_tipop by product code, in table order; built once so a long listing does not
    // scan the whole description table for every product.
    QHash<qint32, QVector<qsizetype>> m_descriptions;
};

// How a layout walks the product rows: the page-break test before each row and how far a row moves y.
struct RowFlow
{
    double startY = 0;
    // Strict: a row whose y equals the threshold stays on the page.
    double breakAbove = 0;
    double firstRowY = 0;
    // The lowest baseline a description line may take, 0.6 above the footer.
    double lastLineY = 0;
    // Footer of a page closed between rows.
    double footerY = 0;
    double footerMarkX = 0;
    double footerPageX = 0;
    // y moves by this between the row and its first description line's own 0.6 step.
    double gapBeforeDescriptions = 0;
    double rowStep = 0;
    // Rows that are not quoted still take part in the page-break test but print nothing.
    bool quotedOnly = false;
    void (*openPage)(LayoutRun&) = nullptr;
    void (*printRow)(LayoutRun&, const dad_prod&) = nullptr;
};

// Walks mat_prod with the shared cursor prod_atual, from row 0 to qt_prod - 1.
void walkRows(LayoutRun& run, const RowFlow& flow);
// Closes the page as between rows and opens the next one with its header, y at the first row.
void openNextPage(LayoutRun& run, const RowFlow& flow);
