/*
 * Opens each window of the price memory, blocks until it is answered and returns the answer as a
 * plain value. choosePrices records its own dialog in m_window while it runs, so whatever is asked
 * for meanwhile opens over that dialog through owner(); at other times the parent serves as owner.
 * The review and forget questions give the focus back to that owner once they close, and the two
 * choosers leave their running to runFileDialog.
 */
#include "PriceMemoryDialogs.h"

#include "ui/dialogs/FileDialogs.h"
#include "ui/pricememory/ForgetDialog.h"
#include "ui/pricememory/PriceListReviewDialog.h"
#include "ui/pricememory/PriceMemoryDialog.h"

#include <QFileDialog>

namespace {

const QString kBidFolderTitle = QStringLiteral("Adicionar licitação");
const QString kPriceListTitle = QStringLiteral("Importar tabela de preços");
const QString kPriceListFilter = QStringLiteral("Planilhas (*.xlsx *.ods *.csv)");

} // namespace

void PriceMemoryDialogs::activateOwner() const
{
    if (QWidget* window = owner())
        window->activateWindow();
}

std::optional<QList<PriceChoice>> PriceMemoryDialogs::choosePrices(PriceMemorySession& session)
{
    PriceMemoryDialog dialog(session, m_parent);
    m_window = &dialog;
    const std::optional<QList<PriceChoice>> chosen = dialog.ask();
    // The dialog lives on this function's stack, so the pointer is cleared before returning;
    // owner() would otherwise hand out a destroyed window.
    m_window = nullptr;
    if (m_parent)
        m_parent->activateWindow();
    return chosen;
}

QString PriceMemoryDialogs::askBidFolder()
{
    QFileDialog dialog(owner(), kBidFolderTitle, documentsFolder());
    dialog.setObjectName(QStringLiteral("bidFolderDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return runFileDialog(dialog, owner());
}

QString PriceMemoryDialogs::askPriceListFile()
{
    QFileDialog dialog(owner(), kPriceListTitle, documentsFolder());
    dialog.setObjectName(QStringLiteral("priceListDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(kPriceListFilter);
    return runFileDialog(dialog, owner());
}

bool PriceMemoryDialogs::reviewPriceList(const PriceListReading& reading)
{
    // The answer is kept in a local so that the owner can be activated after the window has closed
    // and before the caller acts on it.
    const bool accepted = PriceListReviewDialog::ask(reading, owner());
    activateOwner();
    return accepted;
}

std::optional<ForgetTarget> PriceMemoryDialogs::askWhatToForget(const QList<StoredBid>& bids,
                                                                const PriceListSummary& priceList)
{
    const std::optional<ForgetTarget> target = ForgetDialog::ask(bids, priceList, owner());
    activateOwner();
    return target;
}
