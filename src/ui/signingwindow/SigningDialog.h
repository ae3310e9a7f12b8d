#pragma once

#include "signing/SigningCertificate.h"

#include <QDialog>
#include <QList>

#include <memory>

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class Signer;

// "Assinar PDF": the certificates that can sign, or a certificate file for this signing only; the
// key's password where it has one; the signature's reason and place. "Assinar" runs the checks
// and keeps the dialog open when one fails; accepted, the dialog hands over the unlocked signer.
class SigningDialog : public QDialog
{
    Q_OBJECT

public:
    // `reportTitle` chooses the reason offered (the proposal's when empty).
    SigningDialog(QList<SigningCertificate> certificates, const QString& registeredCnpjCpf, const QString& processo,
                  Prompter& prompter, QWidget* parent = nullptr, const QString& reportTitle = QString());
    ~SigningDialog() override;

    std::unique_ptr<Signer> takeSigner();
    QString reason() const;
    QString location() const;

    // Adds the certificate file as the list's first row and selects it.
    void useCertificateFile(const QString& path);
    // Said above the list when it holds nothing the supplier could pick (no database of the user's);
    // a certificate file can still sign.
    void setListNote(const QString& note);

    void accept() override;

private:
    void chooseCertificateFile();
    void selectionChanged();
    // -1 for the file's row.
    int selectedIndex() const;

    QList<SigningCertificate> m_certificates;
    QString m_registered;
    Prompter& m_prompter;
    QString m_filePath;
    QTreeWidget* m_list;
    QLineEdit* m_password;
    QLabel* m_passwordLabel;
    QLabel* m_listNote;
    QPushButton* m_useFile;
    QLineEdit* m_reason;
    QLineEdit* m_location;
    QPushButton* m_sign;
    std::unique_ptr<Signer> m_signer;
};
