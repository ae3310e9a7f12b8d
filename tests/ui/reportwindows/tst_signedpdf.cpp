// "Salvar PDF assinado…" through the real windows: the preview's button and key, the "Assinar
// PDF" dialog with the fixture's database as the user's own, a SoftHSM card and a certificate
// file, the save dialog, and pdfsig on the file written. Every refusal and every Cancel leaves no
// file behind.
#include "support/ModalSteps.h"
#include "support/ReportSamples.h"
#include "support/ScriptedPrompter.h"
#include "support/SigningFixture.h"
#include "reports/RecordedReport.h"
#include "signing/CertificateStore.h"
#include "ui/reportwindows/ReportComponent.h"
#include "ui/reportwindows/ReportPreview.h"
#include "ui/signingwindow/LinkedSigning.h"
#include "ui/signingwindow/SigningDialog.h"

#include <poppler-form.h>
#include <poppler-qt6.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// This number and the process number below also appear as literals in the expected message texts
// and reasons further down, so changing either constant means changing those strings too.
const QString kSupplier = QStringLiteral("11.222.333/0001-81");
const QString kProcesso = QStringLiteral("123/2026");

// Builds a two-page portrait preview job from the shared sample and adds what signing reads back
// later: proposta.pdf turns into the offered name proposta-assinada.pdf, the process number ends
// up in the signature's reason, and the supplier's number decides which certificate is preselected
// and when the "another CNPJ" question appears.
ReportJob proposalJob(int& runs)
{
    ReportJob job = samplePagesJob(ReportDestination::Preview, PageOrientation::Portrait, 2, runs);
    job.pdfFileName = QStringLiteral("proposta.pdf");
    job.processo = kProcesso;
    job.fornecedorCnpjCpf = kSupplier;
    return job;
}

// Looks the button up by object name among all descendants; QAbstractButton covers both the
// dialogs' push buttons and the preview's tool button. A failed check returns from this helper
// only, so the calling step carries on, with the test already marked as failed.
void clickChild(QWidget* window, const char* name)
{
    auto* button = window->findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    button->click();
}

// Selects the row whose holder and CNPJ/CPF columns read as given.
void selectRow(QWidget* dialog, const QString& holder, const QString& number)
{
    // Column 0 holds the holder, 1 the CNPJ/CPF and 3 the validity text. The first match wins, and
    // a row without validity text is passed over. Two certificates of EMPRESA TESTE LTDA are
    // listed, so this lookup cannot tell such twins apart; the card case tells them apart by the
    // password field instead.
    auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("certificados"));
    QVERIFY(list);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->text(0) == holder && item->text(1) == number && !item->text(3).isEmpty()) {
            list->setCurrentItem(item);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row %1 %2").arg(holder, number)));
}

// Selects the row of the certificate with this validity end (holders repeat in the fixture).
void selectRowEnding(QWidget* dialog, const QString& holder, const QString& validUntil)
{
    // The validity column is compared as a whole, so the caller passes the text as shown, mark
    // included, such as "vencido em 15/03/2022" and not the bare date.
    auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("certificados"));
    QVERIFY(list);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->text(0) == holder && item->text(3) == validUntil) {
            list->setCurrentItem(item);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row %1 %2").arg(holder, validUntil)));
}

// Enters a password as a user would and submits it with Return. The field is enabled only for some
// certificates, so the right row must be current first. Nothing here clears earlier text: the
// second attempts in the card and file cases rely on the dialog having dealt with the refused
// entry itself.
void typePassword(QWidget* dialog, const QString& password)
{
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("senha"));
    QVERIFY(edit && edit->isEnabled());
    edit->setFocus();
    QTest::keyClicks(edit, password);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Works on the widget that has the focus, not on the dialog passed in, which is why that parameter
// has no name. The wait gives the file dialog time to focus its name field; selectAll then makes
// the typed path replace the offered name instead of being added to it.
void typeFileName(QWidget*, const QString& path)
{
    QTRY_VERIFY(QApplication::focusWidget() &&
                QApplication::focusWidget()->objectName() == QLatin1String("fileNameEdit"));
    auto* edit = static_cast<QLineEdit*>(QApplication::focusWidget());
    edit->selectAll();
    QTest::keyClicks(edit, path);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Hidden entries and subfolders count as well, so a temporary file with a leading dot would show
// up. Only the "." and ".." entries are left out.
QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// Qt Test runs the private slots in the order they are declared here, whatever the order of the
// definitions below, and calls each _data slot before the test it feeds. A skip or failure in
// initTestCase keeps the other tests from running.
class TestSignedPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonIsDisabledWhereSigningIsNot();
    void dialogOpensOnTheSuppliersCertificate();
    void emptyListLeadsToTheFile();
    void signsThroughTheWindow_data();
    void signsThroughTheWindow();
    void refusalsAndCancelsWriteNothing_data();
    void refusalsAndCancelsWriteNothing();

private:
    // Built with the test object and shared by the tests, so nothing may be left in its runtime
    // folder: both table-driven tests check at the end of each row that it is empty.
    SigningFixture m_fixture;
};

// Prepares what the tests share, and in this order: the fixture must be ready before it takes the
// place of the user's home, and the home must be switched before the certificate store is opened.
// An empty string from open means success.
void TestSignedPdf::initTestCase()
{
    if (!m_fixture.isReady()) {
        // A fixture that isn't ready has two outcomes: skip() decides whether the run is skipped
        // or fails, with why() as the message in both cases.
        if (m_fixture.skip())
            QSKIP(qPrintable(m_fixture.why()));
        QFAIL(qPrintable(m_fixture.why()));
    }
    m_fixture.becomeHome();
    useSigningFunctions(linkedSigningFunctions());
    QCOMPARE(CertificateStore::open(), QString());
}

// Drives a preview of its own, without a ReportComponent, through both states of
// setSigningUnavailable: a reason turns off the button and the shortcut together, and an empty
// string turns both on again.
void TestSignedPdf::buttonIsDisabledWhereSigningIsNot()
{
    RecordedReport report;
    report.pages.append(RecordedPage());
    ReportPreview preview(report, PreviewZoom(), false);
    preview.show();
    preview.activateWindow();
    // The shortcut is matched against the active window, so the key presses below would prove
    // nothing before the preview is active.
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    auto* button = preview.findChild<QToolButton*>(QStringLiteral("saveSignedPdf"));
    QVERIFY(button);
    // The ampersand belongs to the button's text: it marks the mnemonic letter and isn't drawn.
    QCOMPARE(button->text(), QStringLiteral("Salvar PDF &assinado…"));
    QSignalSpy requests(&preview, &ReportPreview::signedPdfRequested);

    const QString reason =
        QStringLiteral("Esta instalação não tem como assinar: a biblioteca poppler foi compilada sem NSS.");
    preview.setSigningUnavailable(reason);
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->toolTip(), reason);
    // The key is handled before keyClick returns, so the count can be read at once. It must stay
    // 0, since a disabled button alone would not show that the shortcut is off too.
    QTest::keyClick(&preview, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(requests.count(), 0);

    preview.setSigningUnavailable(QString());
    QVERIFY(button->isEnabled());
    QVERIFY(button->toolTip().contains(QStringLiteral("Ctrl+Shift+S")));
    // The spy is never cleared, so a total of 1 means that this press made one request and that
    // the earlier one made none.
    QTest::keyClick(&preview, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(requests.count(), 1);
}

// Opens the signing dialog with the shortcut, copies what it shows into locals and cancels. The
// comparisons wait until execute has returned, because a check that failed inside a step would
// leave only that step, before it had closed its dialog.
void TestSignedPdf::dialogOpensOnTheSuppliersCertificate()
{
    ScriptedPrompter prompter;
    ReportComponent component(prompter, nullptr);
    component.setPrinterCheck([] { return false; });
    QString title, selectedHolder, selectedNumber, reason, location;
    QStringList holders;
    QStringList validity;
    // Both flags start at the opposite of the expected value, so a step that never ran cannot make
    // the checks pass.
    bool passwordEnabled = true;
    bool signIsDefault = false;
    ModalSteps steps;
    // The preview is listed twice because it is in front again once the signing dialog closes; the
    // second visit ends the run with Esc.
    steps.then(QStringLiteral("outputOptions"), [](QWidget* dialog) { clickChild(dialog, "btnOk"); })
        .then(QStringLiteral("reportPreview"),
              [](QWidget* preview) { QTest::keyClick(preview, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); })
        .then(QStringLiteral("signingDialog"),
              [&](QWidget* dialog) {
                  // Everything is read before btnCancelar is clicked, while the dialog and its
                  // widgets are still there.
                  title = dialog->windowTitle();
                  auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("certificados"));
                  for (int i = 0; i < list->topLevelItemCount(); ++i) {
                      holders.append(list->topLevelItem(i)->text(0));
                      validity.append(list->topLevelItem(i)->text(3));
                  }
                  selectedHolder = list->currentItem()->text(0);
                  selectedNumber = list->currentItem()->text(1);
                  passwordEnabled = dialog->findChild<QLineEdit*>(QStringLiteral("senha"))->isEnabled();
                  reason = dialog->findChild<QLineEdit*>(QStringLiteral("motivo"))->text();
                  location = dialog->findChild<QLineEdit*>(QStringLiteral("local"))->text();
                  signIsDefault = dialog->findChild<QPushButton*>(QStringLiteral("btnAssinar"))->isDefault();
                  clickChild(dialog, "btnCancelar");
              })
        .then(QStringLiteral("reportPreview"), [](QWidget* preview) { QTest::keyClick(preview, Qt::Key_Escape); });
    int runs = 0;
    component.execute(proposalJob(runs));

    QVERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QCOMPARE(title, QStringLiteral("Assinar PDF"));
    // Those that cannot sign today are marked and listed last.
    QCOMPARE(holders.size(), 7);
    // Holder and validity are joined into one text per row, so the two marked certificates may
    // come in either order while each mark is still tied to its holder.
    const QStringList lastTwo = {holders.at(5) + QLatin1Char('|') + validity.at(5),
                                 holders.at(6) + QLatin1Char('|') + validity.at(6)};
    QVERIFY2(lastTwo.contains(QStringLiteral("EMPRESA VENCIDA LTDA|vencido em 15/03/2022")),
             qPrintable(lastTwo.join(QLatin1Char(','))));
    // Only the start of the row is compared; the date from which that certificate is valid is left
    // open.
    QVERIFY2(std::any_of(lastTwo.cbegin(), lastTwo.cend(),
                         [](const QString& row) {
                             return row.startsWith(QStringLiteral("EMPRESA FUTURA LTDA|válido a partir de "));
                         }),
             qPrintable(lastTwo.join(QLatin1Char(','))));
    // A usable certificate shows a plain date, which starts with a digit. The marked ones start
    // with a word, so this confirms that none of them is among the first five.
    for (qsizetype i = 0; i < 5; ++i)
        QVERIFY2(validity.at(i).front().isDigit(), qPrintable(validity.join(QLatin1Char('|'))));
    // Sorting loses the row order, so it has to come after the checks by position. The sorted list
    // then shows which holders are present, EMPRESA TESTE LTDA twice.
    holders.sort();
    QCOMPARE(holders,
             (QStringList{"EMPRESA CIFRA LTDA", "EMPRESA FUTURA LTDA", "EMPRESA TESTE LTDA", "EMPRESA TESTE LTDA",
                          "EMPRESA VENCIDA LTDA", "MARIA DA SILVA", "OUTRA EMPRESA SA"}));
    // Of the supplier's certificates, the one valid today that signs without a password.
    QCOMPARE(selectedHolder, QStringLiteral("EMPRESA TESTE LTDA"));
    QCOMPARE(selectedNumber, QStringLiteral("11.222.333/0001-81"));
    // Two certificates share the selected holder, and the disabled password field shows that the
    // one chosen is not the card's.
    QVERIFY(!passwordEnabled);
    QCOMPARE(reason, QStringLiteral("Proposta de preços — processo 123/2026"));
    QCOMPARE(location, QString());
    QVERIFY(signIsDefault);
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
}

// Each value picks a branch in the test below. "other" has no branch of its own name there: it
// takes the final else, and so would a new value.
void TestSignedPdf::signsThroughTheWindow_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("database, Enter alone") << "database";
    QTest::newRow("card, wrong PIN first") << "card";
    QTest::newRow("file, wrong password first") << "file";
    QTest::newRow("another CNPJ, signed anyway") << "other";
}

// Signs once per row, from the preview to the written file. The rows differ only in the signing
// dialog and in the messages expected on the way; opening, saving and checking the file are common
// to all four.
void TestSignedPdf::signsThroughTheWindow()
{
    QFETCH(QString, source);
    // A new folder for each row, removed when the row ends, so the listing at the end shows only
    // what this row wrote.
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("proposta-assinada.pdf"));
    ScriptedPrompter prompter;
    // The expectations are queued in the order the messages come up: the refused password or the
    // question about the other CNPJ first, the success message last.
    if (source == QLatin1String("card") || source == QLatin1String("file"))
        prompter.expect(MessageKind::Error, QStringLiteral("Senha incorreta."));
    if (source == QLatin1String("other"))
        prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel,
                        QStringLiteral("O certificado é de OUTRA EMPRESA SA (99.888.777/0001-66), não do fornecedor "
                                       "cadastrado (11.222.333/0001-81). Deseja assinar assim mesmo?"),
                        MessageAnswer::Ok);
    prompter.expect(MessageKind::Information, QStringLiteral("PDF assinado e salvo em %1.").arg(path));
    ReportComponent component(prompter, nullptr);
    component.setPrinterCheck([] { return false; });
    QString saveTitle, offeredName;
    bool stillOpenAfterWrongPassword = false;

    ModalSteps steps;
    steps.then(QStringLiteral("outputOptions"), [](QWidget* dialog) { clickChild(dialog, "btnOk"); })
        .then(QStringLiteral("reportPreview"), [](QWidget* preview) { clickChild(preview, "saveSignedPdf"); });
    // Enter alone is enough here: it triggers the default button, and the preselected certificate
    // needs no password.
    if (source == QLatin1String("database")) {
        steps.then(QStringLiteral("signingDialog"), [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    } else if (source == QLatin1String("card")) {
        steps.then(QStringLiteral("signingDialog"), [&](QWidget* dialog) {
            auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("certificados"));
            // The card's row: the supplier's holder, with a password to give.
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                // The row must be made current before the password field is looked at, because the
                // field's state follows the selection. If no row matches, the last one stays
                // selected and the checks that follow decide.
                list->setCurrentItem(list->topLevelItem(i));
                if (list->currentItem()->text(0) == QLatin1String("EMPRESA TESTE LTDA") &&
                    dialog->findChild<QLineEdit*>(QStringLiteral("senha"))->isEnabled())
                    break;
            }
            typePassword(dialog, QStringLiteral("9999"));
            // Read between the two attempts: a wrong PIN must leave the dialog open, and only the
            // right one below lets the run go on to the save dialog.
            stillOpenAfterWrongPassword = dialog->isVisible();
            typePassword(dialog, SigningFixture::tokenPin());
        });
    } else if (source == QLatin1String("file")) {
        // The signing dialog takes two steps, with the file dialog between them: the first asks
        // for a file, the second meets the dialog again after arquivo.p12 was chosen.
        steps.then(QStringLiteral("signingDialog"), [](QWidget* dialog) { clickChild(dialog, "usarArquivo"); })
            .then(QStringLiteral("certificateFileDialog"),
                  [&](QWidget* dialog) { typeFileName(dialog, m_fixture.path(QStringLiteral("arquivo.p12"))); })
            .then(QStringLiteral("signingDialog"), [&](QWidget* dialog) {
                // Focus on the password field is the sign that the dialog is ready for the file's
                // password; typing waits for it.
                QTRY_VERIFY(QApplication::focusWidget() &&
                            QApplication::focusWidget()->objectName() == QLatin1String("senha"));
                typePassword(dialog, QStringLiteral("errada"));
                stillOpenAfterWrongPassword = dialog->isVisible();
                typePassword(dialog, SigningFixture::filePassword());
            });
    } else {
        steps.then(QStringLiteral("signingDialog"), [](QWidget* dialog) {
            selectRow(dialog, QStringLiteral("OUTRA EMPRESA SA"), QStringLiteral("99.888.777/0001-66"));
            clickChild(dialog, "btnAssinar");
        });
    }
    steps
        .then(QStringLiteral("saveSignedPdfDialog"),
              [&](QWidget* dialog) {
                  // Title and offered name are copied before typeFileName, which overwrites the
                  // name field.
                  saveTitle = dialog->windowTitle();
                  QTRY_VERIFY(QApplication::focusWidget() &&
                              QApplication::focusWidget()->objectName() == QLatin1String("fileNameEdit"));
                  offeredName = static_cast<QLineEdit*>(QApplication::focusWidget())->text();
                  typeFileName(dialog, path);
              })
        .then(QStringLiteral("reportPreview"), [](QWidget* preview) { QTest::keyClick(preview, Qt::Key_Escape); });
    int runs = 0;
    component.execute(proposalJob(runs));

    // Checked first because the values compared below are filled in by the steps; if a window did
    // not come up, the trace shows how far the run got.
    QVERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
    if (source == QLatin1String("card") || source == QLatin1String("file"))
        QVERIFY(stillOpenAfterWrongPassword);
    QCOMPARE(saveTitle, QStringLiteral("Salvar PDF assinado"));
    QCOMPARE(offeredName, QStringLiteral("proposta-assinada.pdf"));
    // The written file is checked twice: by the pdfsig tool against the fixture's trust database,
    // then through Poppler for the number of signatures and the reason.
    const QString verified = SigningFixture::pdfsig(m_fixture.trustDatabase(), path);
    QVERIFY2(verified.contains(QStringLiteral("Signature is Valid.")) &&
                 verified.contains(QStringLiteral("Certificate is Trusted.")),
             qPrintable(verified));
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    QVERIFY(document && document->signatures().size() == 1);
    // The list returned by signatures() is a temporary that lives until the end of this statement;
    // info is an object of its own and stays usable. Validation is asked to leave out the OCSP
    // revocation check.
    const Poppler::SignatureValidationInfo info =
        document->signatures().front()->validate(Poppler::FormFieldSignature::ValidateWithoutOCSPRevocationCheck);
    QCOMPARE(info.reason(), QStringLiteral("Proposta de preços — processo 123/2026"));
    // The signed PDF must be the only entry, so an unsigned or half-written copy beside it would
    // fail the test.
    QCOMPARE(leftovers(out.path()), QStringList{QStringLiteral("proposta-assinada.pdf")});
    QCOMPARE(leftovers(m_fixture.runtimeFolder()), QStringList());
}

// The row names say where the user backs out. "save" and "replace" share the final else of the
// test, where they part only in the save dialog.
void TestSignedPdf::refusalsAndCancelsWriteNothing_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("Cancelar in Assinar PDF") << "dialog";
    QTest::newRow("expired, then Cancelar") << "expired";
    QTest::newRow("another CNPJ, Cancelar, then Cancelar") << "other";
    QTest::newRow("Esc in the save dialog") << "save";
    QTest::newRow("keep the older file") << "replace";
    QTest::newRow("Cancelar in the file dialog, then Cancelar") << "file";
    QTest::newRow("no password for the card, then Cancelar") << "empty password";
}

// Backs out at a different point in each row, then checks the output folder, which must be empty,
// or hold just the untouched older file in the "replace" row.
void TestSignedPdf::refusalsAndCancelsWriteNothing()
{
    QFETCH(QString, step);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("proposta-assinada.pdf"));
    const QByteArray older = "%PDF-1.4 signed last week";
    if (step == QLatin1String("replace")) {
        QFile file(path);
        // The file object goes out of scope with this block, which closes it, so the older content
        // is on disk before the windows open.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(older) == older.size());
    }
    ScriptedPrompter prompter;
    if (step == QLatin1String("expired"))
        prompter.expect(MessageKind::Error, QStringLiteral("O certificado venceu em 15/03/2022."));
    if (step == QLatin1String("empty password"))
        prompter.expect(MessageKind::Error, QStringLiteral("Informe a senha."));
    if (step == QLatin1String("other"))
        prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel,
                        QStringLiteral("O certificado é de OUTRA EMPRESA SA (99.888.777/0001-66), não do fornecedor "
                                       "cadastrado (11.222.333/0001-81). Deseja assinar assim mesmo?"),
                        MessageAnswer::Cancel);
    // The text must match exactly, including the carriage return that separates the two sentences.
    if (step == QLatin1String("replace"))
        prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel,
                        QStringLiteral("O arquivo %1 já existe.\rDeseja substituí-lo?").arg(path),
                        MessageAnswer::Cancel);
    ReportComponent component(prompter, nullptr);
    component.setPrinterCheck([] { return false; });
    bool stayedOpen = false;

    ModalSteps steps;
    steps.then(QStringLiteral("outputOptions"), [](QWidget* dialog) { clickChild(dialog, "btnOk"); })
        .then(QStringLiteral("reportPreview"), [](QWidget* preview) { clickChild(preview, "saveSignedPdf"); });
    if (step == QLatin1String("dialog")) {
        steps.then(QStringLiteral("signingDialog"), [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    } else if (step == QLatin1String("expired") || step == QLatin1String("other")) {
        // Both certificates are refused after btnAssinar, one with an error and one by answering
        // Cancel to the question, and both must lead back to the open dialog. Its visibility is
        // read before btnCancelar, which would make it false.
        steps.then(QStringLiteral("signingDialog"), [&](QWidget* dialog) {
            if (step == QLatin1String("expired"))
                selectRowEnding(dialog, QStringLiteral("EMPRESA VENCIDA LTDA"),
                                QStringLiteral("vencido em 15/03/2022"));
            else
                selectRow(dialog, QStringLiteral("OUTRA EMPRESA SA"), QStringLiteral("99.888.777/0001-66"));
            clickChild(dialog, "btnAssinar");
            stayedOpen = dialog->isVisible();
            clickChild(dialog, "btnCancelar");
        });
    } else if (step == QLatin1String("empty password")) {
        steps.then(QStringLiteral("signingDialog"), [&](QWidget* dialog) {
            auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("certificados"));
            // Any row that asks for a password will do here, so the holder isn't compared as it is
            // in the signing test. Nothing is typed before btnAssinar, which brings up "Informe a
            // senha."
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                list->setCurrentItem(list->topLevelItem(i));
                if (dialog->findChild<QLineEdit*>(QStringLiteral("senha"))->isEnabled())
                    break;
            }
            clickChild(dialog, "btnAssinar");
            stayedOpen = dialog->isVisible();
            clickChild(dialog, "btnCancelar");
        });
    } else if (step == QLatin1String("file")) {
        steps.then(QStringLiteral("signingDialog"), [](QWidget* dialog) { clickChild(dialog, "usarArquivo"); })
            .then(QStringLiteral("certificateFileDialog"),
                  [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); })
            .then(QStringLiteral("signingDialog"), [&](QWidget* dialog) {
                // Reaching this step already means that Esc in the file dialog led back to the
                // signing dialog instead of ending the whole operation.
                stayedOpen = dialog->isVisible();
                clickChild(dialog, "btnCancelar");
            });
    } else {
        // Both rows get past the signing dialog with the preselected certificate, so what they
        // abandon is the saving, after a certificate has been accepted.
        steps.then(QStringLiteral("signingDialog"), [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); })
            .then(QStringLiteral("saveSignedPdfDialog"), [&](QWidget* dialog) {
                if (step == QLatin1String("save"))
                    QTest::keyClick(dialog, Qt::Key_Escape);
                else
                    typeFileName(dialog, path);
            });
        // Cancelar on the replace question: back to the save dialog, for another name or Esc.
        if (step == QLatin1String("replace"))
            steps.then(QStringLiteral("saveSignedPdfDialog"),
                       [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    }
    // Wherever a row backed out, the preview must come up again; closing it is what lets execute
    // return.
    steps.then(QStringLiteral("reportPreview"), [](QWidget* preview) { QTest::keyClick(preview, Qt::Key_Escape); });
    int runs = 0;
    component.execute(proposalJob(runs));

    QVERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
    // Only these four rows set the flag; in the others it keeps its initial false and says
    // nothing.
    if (step == QLatin1String("expired") || step == QLatin1String("other") || step == QLatin1String("file") ||
        step == QLatin1String("empty password"))
        QVERIFY(stayedOpen);
    if (step == QLatin1String("replace")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The content is compared byte for byte, since a file of the same name alone would not
        // show that the older one was kept.
        QCOMPARE(file.readAll(), older);
        QCOMPARE(leftovers(out.path()), QStringList{QStringLiteral("proposta-assinada.pdf")});
    } else {
        QCOMPARE(leftovers(out.path()), QStringList());
    }
    QCOMPARE(leftovers(m_fixture.runtimeFolder()), QStringList());
}

// No database of the supplier's: the dialog says why its list is empty, and the keyboard starts on
// the certificate file's button.
void TestSignedPdf::emptyListLeadsToTheFile()
{
    ScriptedPrompter prompter;
    // The dialog is built directly, with no certificates and no supplier number, so the result
    // doesn't depend on the fixture's database.
    SigningDialog dialog({}, QString(), QStringLiteral("123/2026"), prompter);
    const QString note = QStringLiteral("Não há banco de certificados em /home/x/.pki/nssdb.");
    dialog.setListNote(note);
    dialog.show();
    dialog.activateWindow();
    // Without an active window the application has no focus widget, and the last comparison could
    // not succeed.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* shown = dialog.findChild<QLabel*>(QStringLiteral("notaCertificados"));
    QVERIFY(shown && shown->isVisible());
    QCOMPARE(shown->text(), note);
    // Plain text keeps the label from reading characters of the path in the note as markup.
    QCOMPARE(shown->textFormat(), Qt::PlainText);
    QCOMPARE(QApplication::focusWidget(), dialog.findChild<QPushButton*>(QStringLiteral("usarArquivo")));
}

// Supplies main, with the application object the widgets need, and runs the slots. The moc output
// is included below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestSignedPdf)
#include "tst_signedpdf.moc"
