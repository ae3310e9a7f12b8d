#include "SupplierDialog.h"

#include "common/CommandError.h"
#include "common/Prompter.h"
#include "header/CnpjCpf.h"
#include "ui/eventrules/ScreenCentre.h"
#include "ui/eventrules/TypedCharFilter.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

void edtFornKeyPress(ushort& key)
{
    // A comma or a quote would shift the fields of the header line.
    if (key == ',' || key == '"')
        key = 0;
}

void edtCNPJKeyPress(ushort& key)
{
    if (key < 32 || (key >= '0' && key <= '9'))
        return;
    // New CNPJs carry letters; they are stored in capitals.
    if (key >= 'a' && key <= 'z')
        key = key - 'a' + 'A';
    else if (key < 'A' || key > 'Z')
        key = 0;
}

bool isBlank(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() > 32)
            return false;
    }
    return true;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, QWidget* buddy,
                  const QString& accessibleName)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    // The caption without its colon and trailing blank, which a screen reader would read out.
    buddy->setAccessibleName(accessibleName);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

SupplierDialog::SupplierDialog(Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmForn"));
    setWindowTitle(QStringLiteral("Cadastro Fornecedor"));
    setFixedSize(396, 201);
    setModal(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);

    m_edtForn = new QLineEdit(this);
    m_edtForn->setObjectName(QStringLiteral("edtForn"));
    m_edtForn->setGeometry(130, 29, 252, 21);
    TypedCharFilter::install(m_edtForn, edtFornKeyPress);

    m_edtCNPJ = new QLineEdit(this);
    m_edtCNPJ->setObjectName(QStringLiteral("edtCNPJ"));
    m_edtCNPJ->setGeometry(130, 88, 121, 21);
    TypedCharFilter::install(m_edtCNPJ, edtCNPJKeyPress);

    m_btnOk = makeButton(this, "btnOk", QStringLiteral("btnOk"), QRect(168, 160, 67, 25));
    m_btnOk->hide();
    auto* btnCancelar = makeButton(this, "btnCancelar", QStringLiteral("Cancelar"), QRect(277, 160, 105, 25));
    auto* btnTesta = makeButton(this, "btnTesta", QStringLiteral("OK"), QRect(20, 160, 105, 25));

    makeLabel(this, "Label2", QStringLiteral("Nome Fornecedor: "), 20, 32, m_edtForn,
              QStringLiteral("Nome Fornecedor"));
    makeLabel(this, "Label1", QStringLiteral("CNPJ / CPF:"), 20, 91, m_edtCNPJ, QStringLiteral("CNPJ / CPF"));

    setTabOrder(m_edtForn, m_edtCNPJ);
    setTabOrder(m_edtCNPJ, btnCancelar);
    setTabOrder(btnCancelar, btnTesta);

    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTesta, &QPushButton::clicked, this, &SupplierDialog::btnTestaClick);
    m_edtForn->setFocus();
}

void SupplierDialog::setEntry(const QString& nome, const QString& cnpj_cpf)
{
    m_edtForn->setText(nome);
    m_edtCNPJ->setText(cnpj_cpf);
}

SupplierEntry SupplierDialog::entry() const
{
    return {m_edtForn->text(), m_edtCNPJ->text()};
}

void SupplierDialog::btnTestaClick()
{
    // A name of blanks would register no supplier at all: the next start would ask again.
    if (isBlank(m_edtForn->text())) {
        m_prompter.plain(QStringLiteral("É necessário um fornecedor"));
        return;
    }
    const QString problem = supplierNameProblem(m_edtForn->text());
    if (!problem.isEmpty()) {
        m_prompter.error(problem);
        return;
    }
    try {
        if (!valida_cnpj_cpf(m_edtCNPJ->text())) {
            m_prompter.plain(QStringLiteral("É necessário um CNPJ/CPF válido"));
            return;
        }
    } catch (const CommandError& error) {
        m_prompter.errorBox(error);
        return;
    }
    m_btnOk->click();
}

void SupplierDialog::keyPressEvent(QKeyEvent* event)
{
    // No button answers Enter or Esc: the dialog closes only through OK or Cancelar.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void SupplierDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void SupplierDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    // A window manager that offers a minimise button anyway: at start-up there is no main window
    // and no task bar entry to bring the dialog back from, and the program would wait for it
    // unseen. It comes back at once, after the manager has finished minimising it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isVisible())
                return;
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
            raise();
            activateWindow();
        },
        Qt::QueuedConnection);
}

std::optional<SupplierEntry> SupplierDialog::ask(Prompter& prompter, QWidget* parent, const QString& nome,
                                                 const QString& cnpj_cpf)
{
    SupplierDialog dialog(prompter, parent);
    dialog.setEntry(nome, cnpj_cpf);
    centreOnScreen(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.entry();
}
