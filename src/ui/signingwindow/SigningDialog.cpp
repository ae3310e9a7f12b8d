/*
 * Lets the user pick a certificate or a certificate file and turns that choice, with the password
 * typed, into a ready Signer. Rows carry a position in m_certificates, and selectedIndex() is how
 * the other methods learn which one is current. selectionChanged() keeps the password field and
 * the sign button in step with the current row. accept() prepares the signer and closes the window
 * only when it gets one, so the caller takes the signer, reason and place after acceptance.
 */
#include "SigningDialog.h"

#include "ui/eventrules/ScreenCentre.h"

#include "common/Prompter.h"
#include "signing/CertificateFields.h"
#include "signing/Secret.h"
#include "signing/Signer.h"
#include "signing/SigningTexts.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <tuple>

namespace {

// Rows are shown in another order than m_certificates, so each row stores its position there; the
// row number must not be used as an index.
constexpr int kIndexRole = Qt::UserRole;
// Sits between the real positions (0 and up) and the -2 for no current row, so `index >= kFileRow`
// admits the file and the certificates but not an empty choice.
constexpr int kFileRow = -1;

const QString kSemSenha = QStringLiteral("(este certificado não tem senha)");
const QString kNoComputador = QStringLiteral("este computador");
const QString kVencidoEm = QStringLiteral("vencido em %1");
const QString kValidoAPartirDe = QStringLiteral("válido a partir de %1");
const QString kInformeASenha = QStringLiteral("Informe a senha.");

// The supplier's own certificate to start with: one that may sign today, then one that needs no
// password, then the one that lasts longest. -1 when none is the supplier's.
int supplierCertificate(const QList<SigningCertificate>& certificates, const QString& registeredCnpjCpf)
{
    // Both numbers go through cnpjCpfKey() so they are compared in one form. An empty key leaves
    // at once, since it would otherwise match a certificate whose own key is empty.
    const QString registered = cnpjCpfKey(registeredCnpjCpf);
    if (registered.isEmpty())
        return -1;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Tuples compare from left to right and true is greater than false. A certificate that may
    // sign but needs a password therefore beats a refused one that needs none; validUntil decides
    // only when both flags are equal.
    const auto rank = [&](const SigningCertificate& c) {
        return std::make_tuple(signingRefusal(c, now).isEmpty(), !c.needsPassword, c.validUntil);
    };
    int best = -1;
    for (int i = 0; i < certificates.size(); ++i) {
        if (cnpjCpfKey(certificates.at(i).cnpjCpf()) != registered)
            continue;
        // The test for best < 0 must come first, as it keeps at(-1) from being evaluated. The
        // strict comparison leaves the earlier certificate in place on a tie.
        if (best < 0 || rank(certificates.at(i)) > rank(certificates.at(best)))
            best = i;
    }
    return best;
}

} // namespace

// The rows store positions in m_certificates, so that list must keep its order for the dialog's
// whole life. The prompter is held by reference and has to outlive the dialog.
SigningDialog::SigningDialog(QList<SigningCertificate> certificates, const QString& registeredCnpjCpf,
                             const QString& processo, Prompter& prompter, QWidget* parent, const QString& reportTitle)
    : QDialog(parent), m_certificates(std::move(certificates)), m_registered(registeredCnpjCpf), m_prompter(prompter)
{
    setObjectName(QStringLiteral("signingDialog"));
    setWindowTitle(QStringLiteral("Assinar PDF"));
    setModal(true);

    auto* listLabel = new QLabel(QStringLiteral("&Certificados:"), this);
    listLabel->setTextFormat(Qt::PlainText);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("certificados"));
    m_list->setAccessibleName(QStringLiteral("Certificados"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({QStringLiteral("Titular"), QStringLiteral("CNPJ / CPF"), QStringLiteral("Emissor"),
                             QStringLiteral("Válido até"), QStringLiteral("Guardado em")});
    listLabel->setBuddy(m_list);
    // Certificates that cannot sign today are said so and come last: the supplier looks for the one
    // that works, not through last year's.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Holds positions, not certificates: rearranging it changes what is shown first and leaves
    // m_certificates alone.
    QList<int> order(m_certificates.size());
    std::iota(order.begin(), order.end(), 0);
    // A certificate without a valid start date counts as already started; only its end date can
    // then put it out of date.
    const auto outOfDate = [&](int i) {
        const SigningCertificate& c = m_certificates.at(i);
        return c.validUntil < now || (c.validFrom.isValid() && c.validFrom > now);
    };
    // The stable form keeps the given order inside each group. With certificate 0 expired and 1
    // and 2 current, the rows become 1, 2, 0.
    std::stable_partition(order.begin(), order.end(), [&](int i) { return !outOfDate(i); });
    for (const int i : std::as_const(order)) {
        const SigningCertificate& certificate = m_certificates.at(i);
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, certificate.holder);
        item->setText(1, formatCnpjCpf(certificate.cnpjCpf()));
        item->setText(2, certificate.issuer);
        // The date is shown in local time while the comparisons use the instants themselves. An
        // end at 01:00 UTC on the 10th reads as the 9th in a zone three hours behind.
        const QString until = certificate.validUntil.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
        if (certificate.validUntil < now)
            item->setText(3, kVencidoEm.arg(until));
        else if (certificate.validFrom.isValid() && certificate.validFrom > now)
            item->setText(
                3, kValidoAPartirDe.arg(certificate.validFrom.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"))));
        else
            item->setText(3, until);
        item->setText(4, certificate.inUserDatabase ? kNoComputador : certificate.token);
        item->setData(0, kIndexRole, i);
    }
    for (int column = 0; column < 5; ++column)
        m_list->resizeColumnToContents(column);

    m_listNote = new QLabel(this);
    m_listNote->setObjectName(QStringLiteral("notaCertificados"));
    m_listNote->setTextFormat(Qt::PlainText);
    m_listNote->setWordWrap(true);
    m_listNote->hide();

    auto* useFile = m_useFile = new QPushButton(QStringLiteral("&Usar arquivo de certificado (.pfx, .p12)…"), this);
    useFile->setObjectName(QStringLiteral("usarArquivo"));
    // A push button in a dialog is auto-default and would answer Enter when focused; turning that
    // off leaves Enter to the default button, "Assinar".
    useFile->setAutoDefault(false);

    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("senha"));
    m_password->setEchoMode(QLineEdit::Password);
    m_reason = new QLineEdit(defaultSigningReason(processo, reportTitle), this);
    m_reason->setObjectName(QStringLiteral("motivo"));
    m_location = new QLineEdit(this);
    m_location->setObjectName(QStringLiteral("local"));

    auto* form = new QFormLayout;
    m_passwordLabel = new QLabel(QStringLiteral("&Senha:"), this);
    m_passwordLabel->setTextFormat(Qt::PlainText);
    m_passwordLabel->setBuddy(m_password);
    form->addRow(m_passwordLabel, m_password);
    auto* reasonLabel = new QLabel(QStringLiteral("&Motivo:"), this);
    reasonLabel->setTextFormat(Qt::PlainText);
    reasonLabel->setBuddy(m_reason);
    form->addRow(reasonLabel, m_reason);
    auto* locationLabel = new QLabel(QStringLiteral("&Local:"), this);
    locationLabel->setTextFormat(Qt::PlainText);
    locationLabel->setBuddy(m_location);
    form->addRow(locationLabel, m_location);

    auto* buttons = new QDialogButtonBox(this);
    m_sign = buttons->addButton(QStringLiteral("&Assinar"), QDialogButtonBox::AcceptRole);
    m_sign->setObjectName(QStringLiteral("btnAssinar"));
    m_sign->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    cancel->setAutoDefault(false);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(useFile);
    fileRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_listNote);
    layout->addWidget(listLabel);
    layout->addWidget(m_list, 1);
    layout->addLayout(fileRow);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(useFile, &QPushButton::clicked, this, &SigningDialog::chooseCertificateFile);
    connect(buttons, &QDialogButtonBox::accepted, this, &SigningDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SigningDialog::reject);
    // Connected after the rows are filled and the widgets exist, because selectionChanged() uses
    // m_sign, m_password and m_passwordLabel.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &SigningDialog::selectionChanged);

    if (m_list->topLevelItemCount() > 0) {
        // A result of -1 equals kFileRow, but no file row exists yet, so it matches nothing and
        // the first row stays the choice.
        const int chosen = supplierCertificate(m_certificates, m_registered);
        QTreeWidgetItem* current = m_list->topLevelItem(0);
        for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
            if (m_list->topLevelItem(row)->data(0, kIndexRole).toInt() == chosen)
                current = m_list->topLevelItem(row);
        }
        m_list->setCurrentItem(current);
    }
    // With an empty list no current row is ever set and no signal comes; this call is what then
    // disables the sign button.
    selectionChanged();
    resize(qMax(720, sizeHint().width()), 380);
    fitOnScreen(this);
    m_list->setFocus();
}

// QString copies share their data, so the field is cleared before the wipe; with the field still
// holding the text, the wipe could fall on a detached copy.
SigningDialog::~SigningDialog()
{
    QString typed = m_password->text();
    m_password->clear();
    wipeText(typed);
}

// An empty note hides the label. With no rows to choose from, the focus goes to the file button,
// the way left to sign.
void SigningDialog::setListNote(const QString& note)
{
    m_listNote->setText(note);
    m_listNote->setVisible(!note.isEmpty());
    if (m_list->topLevelItemCount() == 0)
        m_useFile->setFocus();
}

// Ownership moves to the caller, so a second call returns null, as does a call before accept() has
// succeeded.
std::unique_ptr<Signer> SigningDialog::takeSigner()
{
    return std::move(m_signer);
}

// accept() checks neither this text nor the place, so the caller may get either one empty.
QString SigningDialog::reason() const
{
    return m_reason->text();
}

QString SigningDialog::location() const
{
    return m_location->text();
}

// Gives -2 when no row is current, which keeps that case apart from the file's -1.
int SigningDialog::selectedIndex() const
{
    const QTreeWidgetItem* item = m_list->currentItem();
    return item ? item->data(0, kIndexRole).toInt() : -2;
}

// For the file (-1) signing and the password are both on. For a certificate that needs no password
// signing is on and the field is off. For -2 both are off, and the `index >= 0` test keeps at()
// from a negative position.
void SigningDialog::selectionChanged()
{
    const int index = selectedIndex();
    const bool asksPassword = index == kFileRow || (index >= 0 && m_certificates.at(index).needsPassword);
    m_sign->setEnabled(index >= kFileRow);
    m_password->setEnabled(asksPassword);
    m_passwordLabel->setEnabled(asksPassword);
    m_password->setPlaceholderText(asksPassword ? QString() : kSemSenha);
    // accept() reads the field even when it is disabled, so text typed for another row must not
    // stay behind.
    if (!asksPassword)
        m_password->clear();
}

void SigningDialog::chooseCertificateFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may be unknown or not exist on disk; the home folder is then the start.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QFileDialog dialog(this, QStringLiteral("Arquivo de certificado"), folder);
    dialog.setObjectName(QStringLiteral("certificateFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Certificados (*.pfx *.p12)"));
    const int answer = dialog.exec();
    activateWindow();
    // Cancelling leaves the list and the current row as they were. The second test protects
    // constFirst(), which needs a non-empty list.
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    useCertificateFile(dialog.selectedFiles().constFirst());
    // The file's password is what comes next; the window gets the keyboard back only once the
    // file dialog has gone.
    QTimer::singleShot(0, m_password, [this] { m_password->setFocus(Qt::OtherFocusReason); });
}

// There is at most one file row. Choosing a second file reuses it and replaces m_filePath, so the
// path and the row shown stay together.
void SigningDialog::useCertificateFile(const QString& path)
{
    m_filePath = path;
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < m_list->topLevelItemCount() && !item; ++i) {
        if (m_list->topLevelItem(i)->data(0, kIndexRole).toInt() == kFileRow)
            item = m_list->topLevelItem(i);
    }
    if (!item) {
        // Made without a parent because passing the list would append it at the end;
        // insertTopLevelItem() puts it first and gives the list ownership. The role is set before
        // that, since a row without it would read as 0, the first certificate.
        item = new QTreeWidgetItem;
        item->setData(0, kIndexRole, kFileRow);
        m_list->insertTopLevelItem(0, item);
    }
    item->setText(0, QStringLiteral("Arquivo %1").arg(QFileInfo(path).fileName()));
    // Holder, number, issuer and validity stay blank: at this point only the path is known, and it
    // is handed on for signing in accept().
    item->setText(1, QString());
    item->setText(2, QString());
    item->setText(3, QString());
    item->setText(4, QStringLiteral("arquivo"));
    item->setToolTip(0, QDir::toNativeSeparators(path));
    m_list->setCurrentItem(item);
    // setCurrentItem() sends no signal when the file row is already current, so the fields are
    // brought up to date directly. It precedes setFocus() because a disabled field cannot take the
    // focus.
    selectionChanged();
    m_password->setFocus();
}

// Every return before the last line leaves the dialog open; QDialog::accept() is reached only with
// m_signer set.
void SigningDialog::accept()
{
    const int index = selectedIndex();
    if (index < kFileRow)
        return;
    // selectionChanged() enables the field just when the current row asks for a password, so a
    // certificate without one passes with an empty text.
    if (m_password->isEnabled() && m_password->text().isEmpty()) {
        m_prompter.error(kInformeASenha);
        activateWindow();
        m_password->setFocus();
        return;
    }
    // The field is emptied before the checks run, so after a failure the password has to be typed
    // again.
    QString typed = m_password->text();
    m_password->clear();
    Secret password(typed);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (index == kFileRow)
        m_signer = prepareFileSigner(m_filePath, password, m_registered, now, m_prompter);
    else
        m_signer = prepareSigner(m_certificates.at(index), password, m_registered, now, m_prompter);
    // No signer means the window stays open for another try. It is activated first, then the
    // password gets the focus if this row uses one.
    if (!m_signer) {
        activateWindow();
        if (m_password->isEnabled())
            m_password->setFocus();
        return;
    }
    QDialog::accept();
}
