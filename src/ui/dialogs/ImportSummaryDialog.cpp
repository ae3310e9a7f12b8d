/*
 * Shows what an ImportPlan would do and returns the user's decision. The constructor adds the
 * summary line, then a table only if there are changes and an error list only if there are errors,
 * and sizes the window by what it added. ChangesModel reads its cells through a reference to the
 * plan, so the plan must outlive the dialog and stay unchanged while it is open. ask() runs the
 * dialog modally on the stack, which keeps the reference within the caller's call.
 */
#include "ImportSummaryDialog.h"

#include "ui/dialogs/PlainLabel.h"
#include "ui/dialogs/RowErrorList.h"
#include "ui/eventrules/ScreenCentre.h"

#include "commands/ImportPlan.h"
#include "common/Conversions.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Importar planilha");
const QString kImportar = QStringLiteral("&Importar");
const QString kCancelar = QStringLiteral("Cancelar");
const QString kOk = QStringLiteral("OK");
const QString kErrosTitulo = QStringLiteral("Linhas com erro:");
const QString kAlteracoesTitulo = QStringLiteral("Alterações:");
const QString kErroLinha = QStringLiteral("Linha %1: %2");

// A price of zero or less gives an empty cell instead of a formatted zero.
QString priceText(double valor)
{
    return valor > 0 ? retira_brancos(formata_mascara(valor, QStringLiteral("####,##0.0000"))) : QString();
}

// The changes as rows, read from the plan when shown: a sheet may change a hundred thousand prices.
class ChangesModel : public QAbstractTableModel
{
public:
    ChangesModel(const ImportPlan& plan, QObject* parent) : QAbstractTableModel(parent), m_plan(plan) {}

    // A valid parent is a cell, and cells have no children in a flat table, so both counts are
    // then 0.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_plan.changes.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 6; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // at() below needs a row inside the list, so an index past its end gets an empty value
        // here.
        if (!index.isValid() || index.row() >= m_plan.changes.size())
            return {};
        if (role == Qt::TextAlignmentRole) {
            // The code and the two prices are right-aligned so that their digits line up; names
            // and brands go to the left.
            const bool number = index.column() == 0 || index.column() == 2 || index.column() == 3;
            return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        if (role != Qt::DisplayRole)
            return {};
        const ImportChange& change = m_plan.changes.at(index.row());
        switch (index.column()) {
        case 0:
            return QString::number(change.codigo);
        case 1:
            return change.nome;
        case 2:
            return priceText(change.valorAntes);
        case 3:
            return priceText(change.valorDepois);
        case 4:
            return change.marcaAntes;
        // Column 5, the last one that columnCount() allows.
        default:
            return change.marcaDepois;
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        static const QStringList headings = {QStringLiteral("Cód."),           QStringLiteral("Produto"),
                                             QStringLiteral("Preço anterior"), QStringLiteral("Preço novo"),
                                             QStringLiteral("Marca anterior"), QStringLiteral("Marca nova")};
        // value() returns an empty text for a section outside the list, where at() would assert.
        return headings.value(section);
    }

private:
    const ImportPlan& m_plan;
};

} // namespace

ImportSummaryDialog::ImportSummaryDialog(const ImportPlan& plan, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("importSummary"));
    setWindowTitle(kTitle);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(plainLabel(plan.summaryLine(), "summary", this));

    int tableWidth = 0;
    if (plan.hasChanges()) {
        layout->addWidget(plainLabel(kAlteracoesTitulo, "changesTitle", this));
        auto* table = new QTableView(this);
        table->setObjectName(QStringLiteral("changes"));
        table->setAccessibleName(QStringLiteral("Alterações"));
        // The table owns the model, so both go when the dialog does.
        table->setModel(new ChangesModel(plan, table));
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->verticalHeader()->hide();
        // Every row has one line: fixed heights spare the view from measuring a hundred thousand.
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
        // Column 5 takes whatever width is left, which is why it gets no width of its own below.
        table->horizontalHeader()->setStretchLastSection(true);
        // Widths can be set only after setModel(): until then the header has no sections to
        // resize.
        table->setColumnWidth(0, 60);
        table->setColumnWidth(1, 200);
        table->setColumnWidth(4, 150);
        // The largest price, 11 digits and 4 decimals, read whole in both price columns.
        const int priceWidth = table->fontMetrics().horizontalAdvance(QStringLiteral("99.999.999.999,9999")) +
                               4 * table->fontMetrics().averageCharWidth();
        table->setColumnWidth(2, priceWidth);
        table->setColumnWidth(3, priceWidth);
        table->setWordWrap(false);
        layout->addWidget(table, 3);
        // Room for every column, "Marca nova" too, before the window shrinks to a small screen.
        int columns = 150 + table->verticalScrollBar()->sizeHint().width() + 2 * table->frameWidth();
        // Adds the set widths of columns 0 to 4: 60 + 200 + 150 plus twice priceWidth. The 150
        // already in the sum is the room kept for the stretching column 5.
        for (int column = 0; column < 5; ++column)
            columns += table->columnWidth(column);
        const QMargins margins = layout->contentsMargins();
        tableWidth = columns + margins.left() + margins.right();
    }
    if (!plan.errors.isEmpty()) {
        layout->addWidget(plainLabel(kErrosTitulo, "errorsTitle", this));
        QStringList lines;
        lines.reserve(plan.errors.size());
        // The row number goes in first and the reason last, so a "%1" inside a reason is not taken
        // for a placeholder. Row 7 with reason "x" reads "Linha 7: x".
        for (const ImportError& error : plan.errors)
            lines.append(kErroLinha.arg(error.sheetRow).arg(error.reason));
        // When both are shown, stretch 1 against the table's 3 gives the list about a quarter of
        // the shared height.
        layout->addWidget(rowErrorList(lines, this), 1);
    }

    auto* buttons = new QDialogButtonBox(this);
    // OK has the accept role too, so exec() returns Accepted even when there is nothing to import;
    // ask() allows for that.
    QPushButton* accept = buttons->addButton(plan.hasChanges() ? kImportar : kOk, QDialogButtonBox::AcceptRole);
    accept->setObjectName(QStringLiteral("accept"));
    accept->setDefault(true);
    if (plan.hasChanges()) {
        QPushButton* cancel = buttons->addButton(kCancelar, QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("cancel"));
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    accept->setFocus(Qt::OtherFocusReason);
    // A tableWidth of 900 gives 900 x 480. With errors alone it is still 0, so the width is 820;
    // with neither the window is 520 x 120.
    resize(plan.hasChanges() || !plan.errors.isEmpty() ? QSize(qMax(820, tableWidth), 480) : QSize(520, 120));
    // Must follow resize(), which would otherwise undo the fit to the screen.
    fitOnScreen(this);
}

bool ImportSummaryDialog::ask(const ImportPlan& plan, QWidget* parent)
{
    ImportSummaryDialog dialog(plan, parent);
    // The second test turns OK on a plan without changes into false, so true means there is
    // something to import.
    return dialog.exec() == QDialog::Accepted && plan.hasChanges();
}
