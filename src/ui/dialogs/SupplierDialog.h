#pragma once

#include "header/SupplierRegistration.h"

#include <QDialog>

class Prompter;
class QLineEdit;
class QPushButton;

// TfrmForn: asks for the supplier's name and CNPJ/CPF. Closes only through OK after a successful
// check, or Cancelar; Enter, Esc and the window manager's close do nothing.
class SupplierDialog : public QDialog
{
    Q_OBJECT

public:
    SupplierDialog(Prompter& prompter, QWidget* parent = nullptr);

    void setEntry(const QString& nome, const QString& cnpj_cpf);
    SupplierEntry entry() const;

    // The modal use: creates the dialog, shows it and frees it.
    static std::optional<SupplierEntry> ask(Prompter& prompter, QWidget* parent, const QString& nome,
                                            const QString& cnpj_cpf);

public slots:
    void btnTestaClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Prompter& m_prompter;
    QLineEdit* m_edtForn;
    QLineEdit* m_edtCNPJ;
    QPushButton* m_btnOk;
};
