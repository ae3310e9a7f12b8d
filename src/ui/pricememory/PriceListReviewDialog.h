#pragma once

#include <QDialog>

struct PriceListReading;

// "Importar tabela de preços": what was read from the supplier's price list, before anything is
// stored: the counts and the rows in error. "&Importar" (Enter) and "Cancelar" (Esc), or only OK
// when no row could be read.
class PriceListReviewDialog : public QDialog
{
    Q_OBJECT

public:
    PriceListReviewDialog(const PriceListReading& reading, QWidget* parent);

    // True only when the supplier chose "&Importar".
    static bool ask(const PriceListReading& reading, QWidget* parent);
};
