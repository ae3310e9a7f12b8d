#pragma once

#include "commands/PriceMemoryCommands.h"

#include <QDialog>

#include <optional>

class PriceOffersModel;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

// "Preços anteriores": the memory's offers for the open bid, one row per product, ticked where
// the same code or description priced a product that has no price yet. Space ticks the current row,
// Ctrl+A ticks all, Ctrl+Shift+A none; Alt+Down opens the row's other candidates. "&Aplicar"
// (Enter) hands the ticked rows to the command, "Cancelar" (Esc) nothing. The other buttons work
// the memory through the session and show its new offers.
class PriceMemoryDialog : public QDialog
{
    Q_OBJECT

public:
    PriceMemoryDialog(PriceMemorySession& session, QWidget* parent);

    // The ticked rows with their candidates on "Aplicar"; nullopt on "Cancelar".
    std::optional<QList<PriceChoice>> ask();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showOffers();
    void showCurrentRow();
    void showSummary();
    void workMemory(bool (PriceMemorySession::*button)());

    PriceMemorySession& m_session;
    PriceOffersModel* m_model = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_notice = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_candidateText = nullptr;
    QComboBox* m_candidates = nullptr;
    QPushButton* m_apply = nullptr;
};
