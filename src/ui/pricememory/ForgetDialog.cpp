/*
 * Lets the user pick what the price history should forget and hands the pick back as a
 * ForgetTarget, without forgetting anything itself. The constructor fills the visible list and
 * m_targets side by side, one target for each row. ask() runs the dialog and uses the chosen row
 * as the index into m_targets, so an item added to one must be added to the other at the same
 * place.
 */
#include "ForgetDialog.h"

#include "ui/eventrules/ScreenCentre.h"

#include "common/CountText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Esquecer");
const QString kQuestion = QStringLiteral("O que o histórico de preços deve esquecer?");
const QString kBid = QStringLiteral("processo %1 — %2 — %3");
const QString kBidItem = QStringLiteral("Licitação: %1 (%2)");
const QString kPrice = QStringLiteral("%1 preço");
const QString kPrices = QStringLiteral("%1 preços");
const QString kPriceListItem = QStringLiteral("Tabela de preços (%1)");
const QString kProduct = QStringLiteral("%1 produto");
const QString kProducts = QStringLiteral("%1 produtos");
const QString kEverythingItem = QStringLiteral("Todo o histórico de preços");

} // namespace

ForgetDialog::ForgetDialog(const QList<StoredBid>& bids, const PriceListSummary& priceList, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("forgetDialog"));
    setWindowTitle(kTitle);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(kQuestion, this);
    question->setTextFormat(Qt::PlainText);
    layout->addWidget(question);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("forgetChoices"));
    m_list->setAccessibleName(kQuestion);
    question->setBuddy(m_list);
    for (const StoredBid& bid : bids) {
        // The three-argument arg() replaces all markers in one pass, so a "%1" inside a buyer's
        // name stays as text.
        const QString named =
            kBid.arg(bid.header.process, bid.header.buyer, bid.header.date.toString(QStringLiteral("dd/MM/yyyy")));
        m_targets.append({ForgetTarget::Kind::Bid, bid.id, named});
        m_list->addItem(kBidItem.arg(named, countText(bid.entries, kPrice, kPrices)));
    }
    // An empty price list gets no row. Only bids carry an id; the other two kinds pass 0.
    if (priceList.entries > 0) {
        m_targets.append({ForgetTarget::Kind::PriceList, 0, {}});
        m_list->addItem(kPriceListItem.arg(countText(priceList.entries, kProduct, kProducts)));
    }
    // Added unconditionally, so the list has at least one row and selecting row 0 below is valid.
    m_targets.append({ForgetTarget::Kind::Everything, 0, {}});
    m_list->addItem(kEverythingItem);
    m_list->setCurrentRow(0);
    layout->addWidget(m_list, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* accept = buttons->addButton(QStringLiteral("&Esquecer"), QDialogButtonBox::AcceptRole);
    accept->setObjectName(QStringLiteral("accept"));
    accept->setDefault(true);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_list->setFocus(Qt::OtherFocusReason);
    resize(560, 320);
    fitOnScreen(this);
}

// With two bids and a filled price list, rows 0 and 1 are the bids, 2 the price list and 3
// everything. Cancelling gives nullopt.
std::optional<ForgetTarget> ForgetDialog::ask(const QList<StoredBid>& bids, const PriceListSummary& priceList,
                                              QWidget* parent)
{
    ForgetDialog dialog(bids, priceList, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // currentRow() is -1 when no item is current, hence the range check before at().
    const int row = dialog.m_list->currentRow();
    if (row < 0 || row >= dialog.m_targets.size())
        return std::nullopt;
    return dialog.m_targets.at(row);
}
