/*
 * Holds the offers as table rows, with two lists running parallel to them: the tick of each row
 * and the index of its chosen candidate. setOffers fills all three together, so one row number is
 * valid in each. Ticks and choices then change through setTicked, setAllTicked and choose, which
 * signal just the cells affected, and choices() finally pairs each ticked row's product with its
 * chosen candidate.
 */
#include "PriceOffersModel.h"

#include "common/Conversions.h"

namespace {

// Indexed by section number in headerData, so the order must follow the Column enum; the tick
// column's heading is empty.
const QStringList kHeadings = {QString(),
                               QStringLiteral("CÓD."),
                               QStringLiteral("NOME DO PRODUTO"),
                               QStringLiteral("PREÇO ATUAL"),
                               QStringLiteral("PREÇO SUGERIDO"),
                               QStringLiteral("MARCA SUGERIDA"),
                               QStringLiteral("ORIGEM"),
                               QStringLiteral("SEMELHANÇA")};
const QString kTickHeading = QStringLiteral("Marcado");

} // namespace

QString shownPrice(TenThousandths price)
{
    // Zero and negative amounts give an empty string, so a product without a price shows a blank
    // cell instead of a zero.
    return price > 0 ? retira_brancos(formata_mascara(valorFromTenThousandths(price), QStringLiteral("####,##0.0000")))
                     : QString();
}

void PriceOffersModel::setOffers(const QList<PriceOffer>& offers)
{
    // All three lists change between the begin and end calls, so a view never reads a row whose
    // tick or choice is not there yet. Candidate 0, the first of each offer, starts as the chosen
    // one.
    beginResetModel();
    m_offers = offers;
    m_ticked.clear();
    m_chosen.clear();
    for (const PriceOffer& offer : m_offers) {
        m_ticked.append(offer.tickedAtStart());
        m_chosen.append(0);
    }
    endResetModel();
}

void PriceOffersModel::setTicked(int row, bool ticked)
{
    // A row out of range or a tick that is already right returns early, so no change is signalled
    // for nothing.
    if (row < 0 || row >= m_ticked.size() || m_ticked.at(row) == ticked)
        return;
    m_ticked[row] = ticked;
    emit dataChanged(index(row, Tick), index(row, Tick), {Qt::CheckStateRole});
}

void PriceOffersModel::setAllTicked(bool ticked)
{
    // With no rows the last index would be row -1, which is no valid cell to signal.
    if (m_ticked.isEmpty())
        return;
    m_ticked.fill(ticked);
    emit dataChanged(index(0, Tick), index(int(m_ticked.size()) - 1, Tick), {Qt::CheckStateRole});
}

int PriceOffersModel::tickedCount() const
{
    return int(m_ticked.count(true));
}

void PriceOffersModel::choose(int row, int candidate)
{
    if (row < 0 || row >= m_offers.size() || candidate < 0 || candidate >= m_offers.at(row).candidates.size())
        return;
    m_chosen[row] = candidate;
    // The columns from price to likeness all come from the candidate, so they are refreshed as one
    // range; code, name and current price belong to the offer and stay.
    emit dataChanged(index(row, SuggestedPrice), index(row, Likeness));
}

const PriceCandidate* PriceOffersModel::chosenCandidate(int row) const
{
    if (row < 0 || row >= m_offers.size())
        return nullptr;
    // Needs at least one candidate in the offer, since the index starts at 0. The pointer leads
    // into m_offers and must not be kept past the next setOffers.
    return &m_offers.at(row).candidates.at(m_chosen.at(row));
}

QList<PriceChoice> PriceOffersModel::choices() const
{
    QList<PriceChoice> chosen;
    for (int row = 0; row < m_offers.size(); ++row) {
        if (m_ticked.at(row))
            chosen.append({m_offers.at(row).productRow, *chosenCandidate(row)});
    }
    return chosen;
}

int PriceOffersModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_offers.size());
}

int PriceOffersModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PriceOffersModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_offers.size())
        return {};
    const int row = index.row();
    // The tick column is answered completely here, so the text and alignment code below never sees
    // it. Its state is also given as words for screen readers.
    if (index.column() == Tick) {
        if (role == Qt::CheckStateRole)
            return m_ticked.at(row) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::AccessibleTextRole)
            return m_ticked.at(row) ? kTickHeading : QStringLiteral("Não marcado");
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        const bool number =
            index.column() == Code || index.column() == CurrentPrice || index.column() == SuggestedPrice;
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // The tooltip repeats the cell's text, which helps where a column is too narrow to show it
    // whole.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const PriceOffer& offer = m_offers.at(row);
    const PriceCandidate& candidate = *chosenCandidate(row);
    switch (index.column()) {
    case Code:
        return QString::number(offer.code);
    case Name:
        return offer.name;
    case CurrentPrice:
        return shownPrice(offer.currentPrice);
    case SuggestedPrice:
        return shownPrice(candidate.price);
    case SuggestedBrand:
        return typedBrand(candidate.brand);
    case Origin:
        return candidate.origin;
    default:
        return candidate.kindText();
    }
}

bool PriceOffersModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != Tick || role != Qt::CheckStateRole)
        return false;
    // Anything but Qt::Checked unticks the row, including a partly checked state.
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags PriceOffersModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == Tick)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant PriceOffersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return kHeadings.value(section);
}
