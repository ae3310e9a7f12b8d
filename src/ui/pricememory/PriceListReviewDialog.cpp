/*
 * Shows the outcome of reading a price list and asks whether to go on. The constructor builds the
 * window from the reading: whether it has entries decides the wording and the buttons, and whether
 * it has errors decides the row list and the size. ask() turns the answer into a bool and stores
 * nothing itself.
 */
#include "PriceListReviewDialog.h"

#include "ui/dialogs/PlainLabel.h"
#include "ui/dialogs/RowErrorList.h"
#include "ui/eventrules/ScreenCentre.h"

#include "pricememory/PriceListReading.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Importar tabela de preços");
const QString kReplaces = QStringLiteral("A tabela de preços importada substitui a anterior.");
const QString kErrorsTitle = QStringLiteral("Linhas com erro:");
const QString kErrorLine = QStringLiteral("Linha %1: %2");

} // namespace

PriceListReviewDialog::PriceListReviewDialog(const PriceListReading& reading, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("priceListReview"));
    setWindowTitle(kTitle);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(plainLabel(reading.summaryLine(), "summary", this));
    // Drives three things that must agree: the replacement notice, the text of the accept button
    // and the presence of "Cancelar".
    const bool stores = !reading.entries.isEmpty();
    if (stores)
        layout->addWidget(plainLabel(kReplaces, "replaces", this));
    if (!reading.errors.isEmpty()) {
        layout->addWidget(plainLabel(kErrorsTitle, "errorsTitle", this));
        QStringList lines;
        lines.reserve(reading.errors.size());
        // The reason goes in last, so a "%1" or "%2" within it is not taken for a marker.
        for (const PriceListRowError& error : reading.errors)
            lines.append(kErrorLine.arg(error.sheetRow).arg(error.reason));
        layout->addWidget(rowErrorList(lines, this), 1);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* accept =
        buttons->addButton(stores ? QStringLiteral("&Importar") : QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    accept->setObjectName(QStringLiteral("accept"));
    accept->setDefault(true);
    // Without this button Esc still closes the dialog, since QDialog rejects on it.
    if (stores)
        buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    accept->setFocus(Qt::OtherFocusReason);
    resize(reading.errors.isEmpty() ? QSize(480, 140) : QSize(640, 400));
    fitOnScreen(this);
}

bool PriceListReviewDialog::ask(const PriceListReading& reading, QWidget* parent)
{
    PriceListReviewDialog dialog(reading, parent);
    // "OK" accepts the dialog too, so the entries are tested again: a reading of errors only gives
    // false.
    return dialog.exec() == QDialog::Accepted && !reading.entries.isEmpty();
}
