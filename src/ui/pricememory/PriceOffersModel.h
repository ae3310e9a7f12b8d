#pragma once

#include "commands/PriceMemoryCommands.h"

#include <QAbstractTableModel>
#include <QList>

// The rows of "Preços anteriores": one per offer, its tick and the candidate chosen for it. Every
// text is shown as it is, never as rich text.
class PriceOffersModel : public QAbstractTableModel
{
public:
    enum Column
    {
        Tick,
        Code,
        Name,
        CurrentPrice,
        SuggestedPrice,
        SuggestedBrand,
        Origin,
        Likeness,
        ColumnCount,
    };

    explicit PriceOffersModel(QObject* parent) : QAbstractTableModel(parent) {}

    // New offers, each ticked as tickedAtStart() says and with its best candidate chosen.
    void setOffers(const QList<PriceOffer>& offers);
    const QList<PriceOffer>& offers() const { return m_offers; }

    bool isTicked(int row) const { return m_ticked.value(row); }
    void setTicked(int row, bool ticked);
    void setAllTicked(bool ticked);
    int tickedCount() const;
    int chosen(int row) const { return m_chosen.value(row); }
    void choose(int row, int candidate);
    const PriceCandidate* chosenCandidate(int row) const;

    // The ticked rows with their chosen candidates, as "Aplicar" hands them to the command.
    QList<PriceChoice> choices() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<PriceOffer> m_offers;
    QList<bool> m_ticked;
    QList<int> m_chosen;
};

// A price as the program shows it: "1.234,5000"; empty for no price.
QString shownPrice(TenThousandths price);
