#pragma once

#include "commands/PriceMemoryCommands.h"

class QWidget;

// The windows of "Preços anteriores": its own window, Qt's folder and file choosers opened where the
// last of their kind was chosen, the price list's summary and the choice of what to forget, each
// over the window that asked.
class PriceMemoryDialogs : public PriceMemoryWindows
{
public:
    explicit PriceMemoryDialogs(QWidget* parent) : m_parent(parent) {}

    std::optional<QList<PriceChoice>> choosePrices(PriceMemorySession& session) override;
    QString askBidFolder() override;
    QString askPriceListFile() override;
    bool reviewPriceList(const PriceListReading& reading) override;
    std::optional<ForgetTarget> askWhatToForget(const QList<StoredBid>& bids,
                                                const PriceListSummary& priceList) override;

private:
    QWidget* owner() const { return m_window ? m_window : m_parent; }
    void activateOwner() const;

    QWidget* m_parent;
    QWidget* m_window = nullptr; // "Preços anteriores" while it is open
};
