#pragma once

#include <QDialog>

class QPushButton;
struct ImportPlan;

// "Importar planilha": what the import would do, before anything is written. The counts, the
// changed products with their prices and brands before and after, and the rejected rows; the
// buttons "&Importar" (Enter) and "Cancelar" (Esc), or only OK when nothing would change.
class ImportSummaryDialog : public QDialog
{
    Q_OBJECT

public:
    ImportSummaryDialog(const ImportPlan& plan, QWidget* parent);

    // True only when the user chose "&Importar".
    static bool ask(const ImportPlan& plan, QWidget* parent);
};
