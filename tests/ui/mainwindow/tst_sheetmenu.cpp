// The spreadsheet commands through the real window: their menu items, the file dialogs driven by
// the keyboard, and the import summary answered.
#include "support/ModalSteps.h"
#include "support/WindowFixture.h"

#include "commands/ImportPlan.h"
#include "products/ProductConversion.h"
#include "products/WorkingFile.h"
#include "ui/dialogs/ImportSummaryDialog.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QSettings>
#include <QTest>

namespace {

// Status panel texts; they must match the window's hints to the letter.
const QString kExportHint = QStringLiteral("Grava os produtos numa planilha para preencher os preços fora do programa");
const QString kImportHint = QStringLiteral("Lê preços e marcas de uma planilha preenchida");

// Types a full path into the dialog's file-name field, which must hold the keyboard, and presses Enter.
void typePath(QWidget* dialog, const QString& path, QString* offered = nullptr)
{
    // The name is the one Qt gives the field in its own file dialog, so a native dialog of the
    // platform would never pass this wait.
    QTRY_VERIFY(QApplication::focusWidget() &&
                QApplication::focusWidget()->objectName() == QLatin1String("fileNameEdit"));
    // The cast is unchecked and relies on the name tested just above.
    auto* edit = static_cast<QLineEdit*>(QApplication::focusWidget());
    // Makes sure that the focused field belongs to this dialog and not to another window.
    QVERIFY(dialog->isAncestorOf(edit));
    if (offered)
        *offered = edit->text();
    // The dialog may offer a name already; selecting it lets the typed path replace it instead of
    // being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, path);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Sorted, so that the comparison does not depend on the order in which the dialog creates its
// buttons. The access key marks stay in the texts.
QStringList buttonTexts(QWidget* dialog)
{
    QStringList texts;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        texts << button->text();
    texts.sort();
    return texts;
}

} // namespace

class TestSheetMenu : public QObject
{
    Q_OBJECT

private slots:
    void itemsFollowTheQuotationMenu();
    void hintsWhileHighlighted();
    void exportThroughTheWindow();
    void importThroughTheWindow();
    void summaryButtons_data();
    void summaryButtons();
};

void TestSheetMenu::itemsFollowTheQuotationMenu()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    const QList<QAction*> items = c.cotacaoMenu->actions();
    // The exact count makes an item added to the menu fail here, so its place has to be decided in
    // this test too.
    QCOMPARE(items.size(), 7);
    QCOMPARE(items.mid(0, 3), (QList<QAction*>{c.Cotao2, c.Cotaopelocdigo1, c.Cotaopelonome1}));
    QVERIFY(items.at(3)->isSeparator());
    QCOMPARE(items.at(4), c.Exportarplanilha1);
    QCOMPARE(items.at(5), c.Importarplanilha1);
    QCOMPARE(items.at(6), c.Precosanteriores1); // "Preços anteriores" after the spreadsheet items
    QCOMPARE(c.Exportarplanilha1->objectName(), QStringLiteral("Exportarplanilha1"));
    QCOMPARE(c.Importarplanilha1->objectName(), QStringLiteral("Importarplanilha1"));

    // The product view disables "&Cotação", and with it both items; "Voltar" gives them back.
    QVERIFY(c.Cotao1->isEnabled());
    QVERIFY(f.openProducts());
    QVERIFY(!c.Cotao1->isEnabled());
    QVERIFY(c.Exportarplanilha1->isEnabled() && c.Importarplanilha1->isEnabled() &&
            c.Precosanteriores1->isEnabled()); // never one by one
    // Alt+C is the access key of the disabled menu, so no popup may open.
    f.key(Qt::Key_C, Qt::AltModifier);
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    c.volta->click();
    QVERIFY(c.Cotao1->isEnabled());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestSheetMenu::hintsWhileHighlighted()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    f.key(Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() == c.cotacaoMenu);
    // The first item is highlighted as the menu opens; the separator is stepped over.
    QCOMPARE(c.cotacaoMenu->activeAction(), c.Cotao2);
    // From the first item: Cotaopelocdigo1, Cotaopelonome1, then past the separator to
    // Exportarplanilha1.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(c.cotacaoMenu, Qt::Key_Down);
    QCOMPARE(c.cotacaoMenu->activeAction(), c.Exportarplanilha1);
    QCOMPARE(c.statusPanel->text(), kExportHint);
    QTest::keyClick(c.cotacaoMenu, Qt::Key_Down);
    QCOMPARE(c.statusPanel->text(), kImportHint);
    // This one closes the popup; the next goes to the window, to end the keyboard mode of the menu
    // bar.
    QTest::keyClick(c.cotacaoMenu, Qt::Key_Escape);
    f.key(Qt::Key_Escape);
}

void TestSheetMenu::exportThroughTheWindow()
{
    // A first export: the dialog opens in the documents folder.
    QSettings().remove(QStringLiteral("ultimaPasta"));
    WindowFixture f;
    QVERIFY(f.open());
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("minha-cotacao.ods"));
    // The box shows the path with the separators of the platform, so the expected text has to
    // convert them as well.
    f.prompter.expect(MessageKind::Information,
                      QStringLiteral("Planilha gravada: %1").arg(QDir::toNativeSeparators(path)));
    QString offered;
    // Filled in while the dialog is open and compared later: a failed QCOMPARE inside the step
    // would return from it and leave the dialog unanswered.
    QString title;
    QStringList filters;
    QString startFolder;
    ModalSteps steps;
    // Registered before the key that opens the dialog, since a modal dialog may hold that call
    // until it is answered.
    steps.then(QStringLiteral("exportSheetDialog"), [&](QWidget* dialog) {
        auto* files = static_cast<QFileDialog*>(dialog);
        title = files->windowTitle();
        filters = files->nameFilters();
        startFolder = files->directory().absolutePath();
        typePath(dialog, path, &offered);
    });
    // "&Cotação", then "&Exportar planilha..." by its access key.
    f.key(Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() == f.c().cotacaoMenu);
    QTest::keyClick(f.c().cotacaoMenu, Qt::Key_E);
    QTRY_VERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    // The answered dialog does not yet mean a written file, so this polls for it.
    QTRY_VERIFY(QFile::exists(path));

    QCOMPARE(title, QStringLiteral("Exportar planilha"));
    // The offered name ends in .xlsx while the typed one ends in .ods: the typed extension decides
    // the format, although nothing was chosen in the list.
    QCOMPARE(offered, QStringLiteral("cotacao-00120-15.xlsx"));
    QCOMPARE(filters, (QStringList{QStringLiteral("Pasta de trabalho do Excel (*.xlsx)"),
                                   QStringLiteral("Planilha do LibreOffice (*.ods)"),
                                   QStringLiteral("Texto separado por ponto e vírgula (*.csv)")}));
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A machine without a documents folder opens the dialog in the home folder.
    if (!QFileInfo(documents).isDir())
        documents = QDir::homePath();
    // Canonical paths, as the same folder may be reached through a symbolic link.
    QCOMPARE(QDir(startFolder).canonicalPath(), QDir(documents).canonicalPath());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // An .ods file is a zip archive that holds its media type uncompressed, so the text can be
    // found in the raw bytes.
    QVERIFY(written.readAll().contains("application/vnd.oasis.opendocument.spreadsheet"));
    QVERIFY(f.state.mat_prod.isEmpty());
    QVERIFY(!f.progress.visible());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));

    // The next one opens where the last went, and a name typed without an extension takes the one
    // of the format chosen in the list.
    const QString bare = out.filePath(QStringLiteral("segunda"));
    f.prompter.expect(MessageKind::Information,
                      QStringLiteral("Planilha gravada: %1").arg(QDir::toNativeSeparators(bare + ".csv")));
    ModalSteps again;
    again.then(QStringLiteral("exportSheetDialog"), [&](QWidget* dialog) {
        auto* files = static_cast<QFileDialog*>(dialog);
        startFolder = files->directory().absolutePath();
        // Index 2 is the .csv entry of the list compared above.
        files->selectNameFilter(files->nameFilters().at(2));
        // A bare name, so the file lands in the folder where the dialog opened, which must be that
        // of the first export.
        typePath(dialog, QStringLiteral("segunda"));
    });
    f.key(Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() == f.c().cotacaoMenu);
    QTest::keyClick(f.c().cotacaoMenu, Qt::Key_E);
    QTRY_VERIFY2(again.done(), qPrintable(again.trace().join(QLatin1Char(','))));
    QTRY_VERIFY(QFile::exists(bare + QStringLiteral(".csv")));
    QCOMPARE(QDir(startFolder).canonicalPath(), QDir(out.path()).canonicalPath());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestSheetMenu::importThroughTheWindow()
{
    WindowFixture f;
    // One product with price and brand, one with neither, so that a single sheet gives both a
    // changed and a new price.
    f.setProducts({WindowFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "ALFA", "1.5000"),
                   WindowFixture::product(20, "CADERNO", "CAIXA", "3.000")});
    QVERIFY(f.open());
    const QByteArray before = f.medium.bytes(kDadosFile);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("preenchida.csv"));
    {
        // The block ends the life of the QFile, which flushes and closes the sheet before the
        // import reads it.
        QFile sheet(path);
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        // Product 10 goes from 1,5 to 1,75 and keeps its brand, 20 gets its first price, and 30 is
        // not on the medium.
        sheet.write(QStringLiteral("CÓD.;NOME;VALOR UNIT.;MARCA\r\n10;CANETA AZUL;1,75;alfa\r\n20;CADERNO;3;beta\r\n"
                                   "30;LAPIS;1;\r\n")
                        .toUtf8());
    }

    QString title;
    QString summary;
    int changeRows = 0;
    QString errors;
    ModalSteps steps;
    steps.then(QStringLiteral("importSheetDialog"), [&](QWidget* dialog) {
        title = dialog->windowTitle();
        typePath(dialog, path);
    });
    steps.then(QStringLiteral("importSummary"), [&](QWidget* dialog) {
        summary = dialog->findChild<QLabel*>(QStringLiteral("summary"))->text();
        changeRows = dialog->findChild<QTableView*>(QStringLiteral("changes"))->model()->rowCount();
        errors = dialog->findChild<QPlainTextEdit*>(QStringLiteral("errors"))->toPlainText();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Importar planilha"));
        // The import must not touch the working file until the user has agreed.
        QCOMPARE(f.medium.bytes(kDadosFile), before); // nothing written while it asks
        // Sent to the dialog itself, so it is the default button that takes it, here the one that
        // imports.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    f.prompter.expect(MessageKind::Information, MessageButtons::Ok,
                      QStringLiteral("Planilha importada: 1 preço novo, 1 alterado, 0 retirados."), MessageAnswer::Ok);
    f.key(Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() == f.c().cotacaoMenu);
    QTest::keyClick(f.c().cotacaoMenu, Qt::Key_I);
    QTRY_VERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    // The closing message follows the answered summary, so it is waited for and not checked at
    // once.
    QTRY_VERIFY(f.prompter.done());

    QCOMPARE(title, QStringLiteral("Importar planilha"));
    // One new price is product 20, one changed is product 10, and the line with an error is
    // product 30.
    QCOMPARE(summary, QStringLiteral("1 preço novo, 1 alterado, 0 retirados, 0 sem alteração, 1 linha com erro"));
    QCOMPARE(changeRows, 2);
    QCOMPARE(errors, QStringLiteral("Linha 4: o código 30 não é de um produto desta licitação"));
    // Brands typed in small letters are stored in capitals, prices with four decimals.
    QCOMPARE(f.dadosLines(),
             (QStringList{WindowFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "ALFA", "1.7500"),
                          WindowFixture::product(20, "CADERNO", "CAIXA", "3.000", "BETA", "3.0000")}));
    // The backup holds the working file as it was before the import.
    QCOMPARE(f.medium.bytes(kDadosBackupFile), before);
    // The header view, as after "Voltar".
    QVERIFY(f.c().cidade->isVisible());
    QVERIFY(f.c().Cotao1->isEnabled());
    QVERIFY(f.state.mat_prod.isEmpty());
    QVERIFY(!f.progress.visible());
    QCOMPARE(f.state.tela_ajuda, 1);
}

void TestSheetMenu::summaryButtons_data()
{
    QTest::addColumn<bool>("changes");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("imports");
    QTest::newRow("Enter imports") << true << int(Qt::Key_Return) << true;
    QTest::newRow("Esc cancels") << true << int(Qt::Key_Escape) << false;
    // With no changes there is just OK, and it answers false, the same as cancelling.
    QTest::newRow("nothing to change, OK") << false << int(Qt::Key_Return) << false;
}

void TestSheetMenu::summaryButtons()
{
    QFETCH(bool, changes);
    QFETCH(int, key);
    QFETCH(bool, imports);
    ImportPlan plan;
    plan.semAlteracao = 3;
    // Both cases carry an error line, so errors by themselves must not bring up the import button.
    plan.errors.append({7, QStringLiteral("o preço é negativo")});
    if (changes) {
        ImportChange change;
        change.codigo = 10;
        // A name that looks like markup: it must appear letter for letter, which is why the labels
        // are checked for plain text below.
        change.nome = QStringLiteral("<b>CANETA</b>");
        change.valorDepois = 1234.5;
        change.marcaDepois = QStringLiteral("ALFA");
        plan.changes.append(change);
        plan.novos = 1;
    }
    QStringList buttons;
    QString priceShown;
    ModalSteps steps;
    // Must be set up before ask is called, as that does not return until the dialog is closed.
    steps.then(QStringLiteral("importSummary"), [&](QWidget* dialog) {
        buttons = buttonTexts(dialog);
        // Accepts a summary without a table, so the case with nothing to change passes here too.
        if (auto* table = dialog->findChild<QTableView*>(QStringLiteral("changes"))) {
            // Column 3 holds the new price and column 1 the name.
            priceShown = table->model()->index(0, 3).data().toString();
            QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("<b>CANETA</b>"));
        }
        for (QLabel* label : dialog->findChildren<QLabel*>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QTest::keyClick(dialog, Qt::Key(key));
    });
    const bool answer = ImportSummaryDialog::ask(plan, nullptr);
    QVERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QCOMPARE(answer, imports);
    if (changes) {
        // In sorted order, not as displayed: the & of the access key comes before any letter.
        QCOMPARE(buttons, (QStringList{QStringLiteral("&Importar"), QStringLiteral("Cancelar")}));
        // 1234.5 with a point for thousands, a comma for decimals and four places.
        QCOMPARE(priceShown, QStringLiteral("1.234,5000"));
    } else {
        QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
    }
}

QTEST_MAIN(TestSheetMenu)
#include "tst_sheetmenu.moc"
