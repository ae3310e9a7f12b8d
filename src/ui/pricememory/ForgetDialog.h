#pragma once

#include "commands/PriceMemoryCommands.h"

#include <QDialog>

#include <optional>

class QListWidget;

// "Esquecer": one of the memory's bids, its price list or everything, chosen from a list. The
// command confirms before anything is forgotten.
class ForgetDialog : public QDialog
{
    Q_OBJECT

public:
    ForgetDialog(const QList<StoredBid>& bids, const PriceListSummary& priceList, QWidget* parent);

    static std::optional<ForgetTarget> ask(const QList<StoredBid>& bids, const PriceListSummary& priceList,
                                           QWidget* parent);

private:
    QList<ForgetTarget> m_targets;
    QListWidget* m_list = nullptr;
};
