// "Preços anteriores" through the real main window: the rows and their ticks at the start, the
// keys of its table, another candidate chosen with Alt+Down, "Aplicar" storing what typing the same
// prices and brands stores, "Cancelar" storing nothing, and its buttons on the memory.
#include "support/ModalSteps.h"
#include "support/WindowFixture.h"

#include "commands/PriceMemoryCommands.h"
#include "pricememory/PriceStore.h"
#include "products/ProductConversion.h"
#include "products/WorkingFile.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The sample bid has the same buyer, so what is recorded under this name can be offered as "mesmo
// código" for the pen and the notebook.
const QString kBuyer = QStringLiteral("CIDADE DE TESTE"); // the sample bid's
const QString kOtherBuyer = QStringLiteral("PREFEITURA DE OUTRA CIDADE");

// Five products: a pen the same buyer priced twice under its code, a notebook already priced, an
// eraser another buyer priced under the same words, a ballpoint pen another buyer worded otherwise,
// and a stapler nobody priced.
QStringList bidProducts()
{
    // The order matters, because the tests reach the rows by position. The notebook is the one
    // product that already carries a brand and a price, which is why its row must start without a
    // tick.
    return {WindowFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000"),
            WindowFixture::product(20, "CADERNO", "CAIXA", "3.000", "TILIBRA", "7.5000"),
            WindowFixture::product(30, "BORRACHA BRANCA", "UNIDADE", "10.000"),
            WindowFixture::product(40, "CANETA ESFEROGRAFICA AZUL", "UNIDADE", "5.000"),
            WindowFixture::product(50, "GRAMPEADOR", "UNIDADE", "1.000")};
}

// Prices here are whole ten-thousandths: 12345 is shown as 1,2345 and stored in the bid as 1.2345.
// The brand "bic, cristal" is in lower case with a comma on purpose, since the window must offer
// it as BIC CRISTAL. The tests call this before opening the window, and the local store is already
// destroyed by then.
void fillMemory(const QString& path)
{
    PriceStore store(path);
    // Together with the next bid this gives code 10 two prices, 1,0000 in February and 1,2345 in
    // March, so that the order of the candidates can be checked.
    store.recordBid({kBuyer, QStringLiteral("001/2026"), QDate(2026, 2, 1)},
                    {{10, QStringLiteral("CANETA AZUL"), QStringLiteral("UNIDADE"), QStringLiteral("TINTA AZUL"), 10000,
                      QStringLiteral("antiga")},
                     {20, QStringLiteral("CADERNO"), QStringLiteral("CAIXA"), {}, 80000, QStringLiteral("FORONI")}},
                    QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
    store.recordBid({kBuyer, QStringLiteral("002/2026"), QDate(2026, 3, 1)},
                    {{10, QStringLiteral("CANETA AZUL"), QStringLiteral("UNIDADE"), QStringLiteral("TINTA AZUL"), 12345,
                      QStringLiteral("bic, cristal")}},
                    QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    // Codes 98 and 99 do not exist in the bid, so these two can be matched by their words alone.
    // The eraser has an identical description, while the pen has the same words in another order
    // and must be offered with a percentage.
    store.recordBid({kOtherBuyer, QStringLiteral("77/2026"), QDate(2026, 3, 5)},
                    {{99, QStringLiteral("BORRACHA BRANCA"), QStringLiteral("UN"), {}, 5500, QStringLiteral("MERCUR")},
                     {98,
                      QStringLiteral("ESFEROGRAFICA AZUL CANETA"),
                      QStringLiteral("UN"),
                      {},
                      9900,
                      QStringLiteral("COMPACTOR")}},
                    QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
}

// "&Cotação", then "&Preços anteriores..." by its access key.
void openPreviousPrices(WindowFixture& f)
{
    // The P is sent to the menu itself, so the menu has to be open first. If it does not open,
    // this helper returns early and the caller notices it through steps that are not done.
    f.key(Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() == f.c().cotacaoMenu);
    QTest::keyClick(f.c().cotacaoMenu, Qt::Key_P);
}

// Gives null when the dialog has no table of that name, and the helpers below use the result at
// once, so they fit only dialogs that have one.
QTableView* offersOf(QWidget* dialog)
{
    return dialog->findChild<QTableView*>(QStringLiteral("offers"));
}

// Serves both "Preços anteriores" and the review of a price list, which each have a label of this
// name.
QString summaryOf(QWidget* dialog)
{
    return dialog->findChild<QLabel*>(QStringLiteral("summary"))->text();
}

// Reads the check state in column 0 of the model rather than of the view, so rows scrolled out of
// sight count too.
QList<bool> ticksOf(QWidget* dialog)
{
    QList<bool> ticks;
    const QAbstractItemModel* model = offersOf(dialog)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        ticks << (model->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked);
    return ticks;
}

// The columns the tests rely on are 1 for the code, 4 for the price, 5 for the brand, 6 for the
// origin and 7 for the likeness.
QStringList columnOf(QWidget* dialog, int column)
{
    QStringList texts;
    const QAbstractItemModel* model = offersOf(dialog)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

// Sends the key where the user's would go, so a test that uses it also checks where the focus is.
// Some widget must have the focus.
void keyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Types a full path into a file dialog's name field, which must hold the keyboard, and presses Enter.
void typePath(QWidget* dialog, const QString& path)
{
    // The focus may arrive some time after the dialog shows. The object name checked here is also
    // what justifies the cast below.
    QTRY_VERIFY(QApplication::focusWidget() &&
                QApplication::focusWidget()->objectName() == QLatin1String("fileNameEdit"));
    auto* edit = static_cast<QLineEdit*>(QApplication::focusWidget());
    // Another file dialog could have a field of the same name, so the field must belong to the
    // dialog of this step.
    QVERIFY(dialog->isAncestorOf(edit));
    // With the text selected, the typed path replaces whatever the field held instead of being
    // added to it.
    edit->selectAll();
    QTest::keyClicks(edit, path);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// Each test builds its own window fixture, so what they share is the home folder and the settings
// kept in it. Most tests queue their dialog steps first, open the window from the menu, and
// compare what the steps gathered once it has closed.
class TestPreviousPrices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowsTicksAndKeys();
    void applyStoresWhatTypingStores();
    void answerKeys_data();
    void answerKeys();
    void otherCandidateByAltDown();
    void emptyMemoryExplainsItself();
    void buttonsFillAndForget();

private:
    // A member, so that the folder lasts through all the tests and is removed with the test
    // object.
    QTemporaryDir m_home;
};

void TestPreviousPrices::initTestCase()
{
    // The choosers remember their folders in the settings: those of a home of the test's own, set
    // before the settings are first read.
    QVERIFY(m_home.isValid());
    // Both variables are needed: a XDG_CONFIG_HOME inherited from the user's session would
    // otherwise win over the .config folder of the new HOME.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
}

void TestPreviousPrices::rowsTicksAndKeys()
{
    WindowFixture f;
    f.setProducts(bidProducts());
    fillMemory(f.dataHome.memoryPath());
    QVERIFY(f.open());
    // Taken after the window opened, so that only what "Preços anteriores" writes could make a
    // difference.
    const QByteArray before = f.medium.bytes(kDadosFile);

    QStringList codes;
    QStringList likeness;
    QStringList origins;
    QList<QList<bool>> ticks;
    QStringList summaries;
    QStringList candidateTexts;
    QList<int> currentRows;
    bool plainEverywhere = true;
    QString tableName;
    ModalSteps steps;
    // A failed check leaves the lambda before the Esc at its end, with the dialog still open. For
    // that reason most findings are stored in the locals above and compared after the dialog has
    // closed.
    steps.then(QStringLiteral("precosAnteriores"), [&](QWidget* dialog) {
        QTableView* table = offersOf(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Preços anteriores"));
        QCOMPARE(QApplication::focusWidget(), table);
        tableName = table->accessibleName();
        // Descriptions and brands are data. A label left to detect its format could take one that
        // looks like markup for rich text and show something else.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            plainEverywhere = plainEverywhere && label->textFormat() == Qt::PlainText;
        codes = columnOf(dialog, 1);
        likeness = columnOf(dialog, 7);
        origins = columnOf(dialog, 6);
        // Adds one entry to four lists at once, so the same index in each of them means the same
        // moment.
        const auto look = [&] {
            ticks << ticksOf(dialog);
            summaries << summaryOf(dialog);
            currentRows << table->currentIndex().row();
            candidateTexts << dialog->findChild<QLabel*>(QStringLiteral("candidateText"))->text();
        };
        look();
        keyToFocus(Qt::Key_Down);
        keyToFocus(Qt::Key_Space); // the notebook, priced already, ticked by hand
        look();
        keyToFocus(Qt::Key_Space);
        keyToFocus(Qt::Key_Up);
        look();
        // Ctrl+A must tick the notebook and the pen that merely resembles another, which were not
        // ticked at the start. Ctrl+Shift+A must then clear the four rows without moving the
        // current one.
        keyToFocus(Qt::Key_A, Qt::ControlModifier);
        look();
        keyToFocus(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        look();
        keyToFocus(Qt::Key_Escape);
    });
    openPreviousPrices(f);
    QTRY_VERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);

    QVERIFY(plainEverywhere);
    QCOMPARE(tableName, QStringLiteral("Produtos com sugestão de preço"));
    // Code 50 is absent because nothing in the memory matches the stapler.
    QCOMPARE(codes, (QStringList{"10", "20", "30", "40"}));
    QCOMPARE(likeness.mid(0, 3), (QStringList{"mesmo código", "mesmo código", "mesma descrição"}));
    // The percent sign is enough here, so the way the likeness is scored can change without
    // breaking this test.
    QVERIFY2(likeness.at(3).endsWith(QLatin1Char('%')), qPrintable(likeness.at(3)));
    QCOMPARE(origins.at(2), QStringLiteral("Processo 77/2026 — PREFEITURA DE OUTRA CIDADE — 05/03/2026"));
    const QList<bool> none{false, false, false, false};
    const QList<bool> all{true, true, true, true};
    // At the start rows 0 and 2 are ticked: row 1 has a price already and row 3 is just similar.
    // Space on row 1 makes three ticks, a second Space makes two again, and the last two looks are
    // all and none.
    QCOMPARE(ticks, (QList<QList<bool>>{
                        {true, false, true, false}, {true, true, true, false}, {true, false, true, false}, all, none}));
    QCOMPARE(summaries, (QStringList{"4 produtos com sugestão, 2 marcados", "4 produtos com sugestão, 3 marcados",
                                     "4 produtos com sugestão, 2 marcados", "4 produtos com sugestão, 4 marcados",
                                     "4 produtos com sugestão, 0 marcados"}));
    QCOMPARE(currentRows, (QList<int>{0, 1, 0, 0, 0}));
    QCOMPARE(candidateTexts.at(0), QStringLiteral("CANETA AZUL\nTINTA AZUL"));
    // The second line is the further description, which was recorded empty for the notebook, so
    // the line break stands alone at the end.
    QCOMPARE(candidateTexts.at(1), QStringLiteral("CADERNO\n"));
    // Esc: nothing written, the tables let go.
    QCOMPARE(f.medium.bytes(kDadosFile), before);
    QVERIFY(!f.medium.has(kDadosBackupFile));
    QVERIFY(f.state.mat_prod.isEmpty());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

// Runs two windows over the same bid, one with typed prices and one that takes them from the
// memory, and requires the same lines in the data file of both.
void TestPreviousPrices::applyStoresWhatTypingStores()
{
    // The supplier types the two prices the window would tick, with their brands...
    WindowFixture typed;
    typed.setProducts(bidProducts());
    QVERIFY(typed.open());
    QVERIFY(typed.openProducts());
    WindowFixture::type("1,2345");
    WindowFixture::key(Qt::Key_Return);
    WindowFixture::type("bic cristal");
    WindowFixture::key(Qt::Key_Return);
    // Two clicks go past the notebook, whose 7.5000 must stay as it is, and reach the eraser.
    typed.c().prox->click();
    typed.c().prox->click();
    WindowFixture::type("0,55");
    WindowFixture::key(Qt::Key_Return);
    WindowFixture::type("MERCUR");
    WindowFixture::key(Qt::Key_Return);
    // The lines are compared as they stand after "Voltar", so the test first makes sure that the
    // header view is back.
    typed.c().volta->click();
    QVERIFY(typed.c().cidade->isVisible());
    const QStringList typedLines = typed.dadosLines();

    // ... or takes them from the memory with Enter.
    WindowFixture f;
    f.setProducts(bidProducts());
    fillMemory(f.dataHome.memoryPath());
    QVERIFY(f.open());
    const QByteArray before = f.medium.bytes(kDadosFile);
    ModalSteps steps;
    // Enter with nothing changed takes the rows ticked at the start, the pen and the eraser, hence
    // the two prices in the message.
    steps.then(QStringLiteral("precosAnteriores"), [&](QWidget*) { keyToFocus(Qt::Key_Return); });
    f.prompter.expect(MessageKind::Information, QStringLiteral("2 preços aplicados."));
    openPreviousPrices(f);
    QTRY_VERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QTRY_VERIFY(f.prompter.done());

    QCOMPARE(f.dadosLines(), typedLines);
    // Equal files could both be wrong, so one line is also checked against known text: 12345
    // became 1.2345 and "bic, cristal" became BIC CRISTAL.
    QCOMPARE(f.dadosLines().at(0),
             WindowFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "BIC CRISTAL", "1.2345"));
    // The backup must hold the bid exactly as it was before the prices were applied.
    QCOMPARE(f.medium.bytes(kDadosBackupFile), before);
    // The header view, as after "Voltar".
    QVERIFY(f.c().cidade->isVisible());
    QVERIFY(f.c().Cotao1->isEnabled());
    QCOMPARE(f.state.tela_ajuda, 1);
    QVERIFY(f.state.mat_prod.isEmpty());
    QVERIFY(!f.progress.visible());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestPreviousPrices::answerKeys_data()
{
    QTest::addColumn<QString>("focus"); // the object name of the control with the keyboard
    // The key travels as an int and is turned back into a Qt::Key where it is pressed.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("applies");
    QTest::newRow("Enter in the table") << "offers" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter in the table") << "offers" << int(Qt::Key_Enter) << true;
    QTest::newRow("Esc in the table") << "offers" << int(Qt::Key_Escape) << false;
    // Enter must obey the button that has the keyboard, although in the table the same key applies
    // the prices.
    QTest::newRow("Enter on Cancelar") << "cancel" << int(Qt::Key_Return) << false;
    QTest::newRow("Space on Cancelar") << "cancel" << int(Qt::Key_Space) << false;
    QTest::newRow("Space on Aplicar") << "apply" << int(Qt::Key_Space) << true;
    QTest::newRow("Esc on Aplicar") << "apply" << int(Qt::Key_Escape) << false;
}

// Gives the focus to the control named by the row, presses one key and judges the answer by the
// files: prices applied mean a changed data file and a new backup, a cancelled window means
// neither.
void TestPreviousPrices::answerKeys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, applies);
    WindowFixture f;
    f.setProducts(bidProducts());
    fillMemory(f.dataHome.memoryPath());
    QVERIFY(f.open());
    const QByteArray before = f.medium.bytes(kDadosFile);
    ModalSteps steps;
    steps.then(QStringLiteral("precosAnteriores"), [&](QWidget* dialog) {
        auto* control = dialog->findChild<QWidget*>(focus);
        control->setFocus(Qt::TabFocusReason);
        // The key goes to the focused widget, so pressing it before the focus has moved would test
        // the wrong control.
        QTRY_COMPARE(QApplication::focusWidget(), control);
        keyToFocus(Qt::Key(key));
    });
    if (applies)
        f.prompter.expect(MessageKind::Information, QStringLiteral("2 preços aplicados."));
    openPreviousPrices(f);
    QTRY_VERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.medium.bytes(kDadosFile) != before, applies);
    QCOMPARE(f.medium.has(kDadosBackupFile), applies);
}

void TestPreviousPrices::otherCandidateByAltDown()
{
    WindowFixture f;
    f.setProducts(bidProducts());
    fillMemory(f.dataHome.memoryPath());
    QVERIFY(f.open());
    QStringList offered;
    QString priceShown;
    QString brandShown;
    ModalSteps steps;
    steps.then(QStringLiteral("precosAnteriores"), [&](QWidget* dialog) {
        auto* candidates = dialog->findChild<QComboBox*>(QStringLiteral("candidates"));
        QCOMPARE(candidates->accessibleName(), QStringLiteral("Sugestões para o produto"));
        for (int i = 0; i < candidates->count(); ++i)
            offered << candidates->itemText(i);
        // The current row at the start is the pen, so the list that opens holds its two
        // candidates.
        keyToFocus(Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        // While the list is open the keys go to its view. Down moves from the March price to the
        // February one and Enter picks it.
        QTest::keyClick(candidates->view(), Qt::Key_Down);
        QTest::keyClick(candidates->view(), Qt::Key_Return);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        // The Enter below is meant for the table, so the focus has to be back there first.
        QTRY_COMPARE(QApplication::focusWidget(), offersOf(dialog));
        priceShown = offersOf(dialog)->model()->index(0, 4).data().toString();
        brandShown = offersOf(dialog)->model()->index(0, 5).data().toString();
        keyToFocus(Qt::Key_Return);
    });
    // Still two prices, because choosing another candidate for the pen changes its price and brand
    // but not the ticks.
    f.prompter.expect(MessageKind::Information, QStringLiteral("2 preços aplicados."));
    openPreviousPrices(f);
    QTRY_VERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QTRY_VERIFY(f.prompter.done());

    // The newest price first, the older one behind it.
    QCOMPARE(offered,
             (QStringList{"1,2345 — BIC CRISTAL — Processo 002/2026 — CIDADE DE TESTE — 01/03/2026 — "
                          "mesmo código",
                          "1,0000 — ANTIGA — Processo 001/2026 — CIDADE DE TESTE — 01/02/2026 — mesmo código"}));
    QCOMPARE(priceShown, QStringLiteral("1,0000"));
    QCOMPARE(brandShown, QStringLiteral("ANTIGA"));
    QCOMPARE(f.dadosLines().at(0), WindowFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "ANTIGA", "1.0000"));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestPreviousPrices::emptyMemoryExplainsItself()
{
    WindowFixture f;
    QVERIFY(f.open());
    QString notice;
    QStringList buttons;
    // Starts at -1 so that the expected 0 proves the model was really asked.
    int rows = -1;
    ModalSteps steps;
    steps.then(QStringLiteral("precosAnteriores"), [&](QWidget* dialog) {
        notice = dialog->findChild<QLabel*>(QStringLiteral("notice"))->text();
        rows = offersOf(dialog)->model()->rowCount();
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible() && button->isEnabled())
                buttons << button->text();
        // Sorting makes the comparison independent of the order in which the buttons were created.
        // The "&" sorts before the letters, which puts "&Aplicar" and "&Esquecer..." first.
        buttons.sort();
        keyToFocus(Qt::Key_Escape);
    });
    openPreviousPrices(f);
    QTRY_VERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(notice, kMemoryEmpty);
    QCOMPARE(rows, 0);
    QCOMPARE(buttons, (QStringList{"&Aplicar", "&Esquecer...", "A&dicionar licitação...", "Cancelar",
                                   "Importar &tabela de preços..."}));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

// Walks through a chain of dialogs that comes back to "Preços anteriores" after each button, so
// the steps must be queued in exactly the order in which the dialogs appear.
void TestPreviousPrices::buttonsFillAndForget()
{
    WindowFixture f;
    f.setProducts(bidProducts());
    QVERIFY(f.open());
    // An older bid's folder where the eraser was quoted, and a price list with the stapler.
    TempMedium older;
    // The copy keeps the sample bid's header, so the added bid has the same process and buyer. Its
    // products are then replaced by the eraser alone, now with a price.
    older.copyFrom(f.medium.path());
    older.putLines(kDadosFile,
                   {WindowFixture::product(30, "BORRACHA BRANCA", "UNIDADE", "10.000", "MERCUR", "0.5500")});
    QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("tabela.csv"));
    {
        // The inner block closes the file, so its text is on disk before the import reads it.
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("PRODUTO;UNIDADE;PREÇO\r\nGRAMPEADOR;UN;25,90\r\nCLIPE;CX;x\r\n").toUtf8());
    }

    QList<QStringList> codes;
    QString reviewSummary;
    QString reviewErrors;
    QStringList forgetChoices;
    ModalSteps steps;
    steps.then(QStringLiteral("precosAnteriores"), [&](QWidget* dialog) {
        QTest::keyClick(dialog, Qt::Key_D, Qt::AltModifier); // "A&dicionar licitação..."
    });
    steps.then(QStringLiteral("bidFolderDialog"), [&](QWidget* dialog) { typePath(dialog, older.path()); });
    steps.then(QStringLiteral("precosAnteriores"), [&](QWidget* dialog) {
        codes << columnOf(dialog, 1);
        QTest::keyClick(dialog, Qt::Key_T, Qt::AltModifier); // "Importar &tabela de preços..."
    });
    steps.then(QStringLiteral("priceListDialog"), [&](QWidget* dialog) { typePath(dialog, list); });
    steps.then(QStringLiteral("priceListReview"), [&](QWidget* dialog) {
        reviewSummary = summaryOf(dialog);
        reviewErrors = dialog->findChild<QPlainTextEdit*>(QStringLiteral("errors"))->toPlainText();
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    steps.then(QStringLiteral("precosAnteriores"), [&](QWidget* dialog) {
        codes << columnOf(dialog, 1);
        QTest::keyClick(dialog, Qt::Key_E, Qt::AltModifier); // "&Esquecer..."
    });
    steps.then(QStringLiteral("forgetDialog"), [&](QWidget* dialog) {
        auto* choices = dialog->findChild<QListWidget*>(QStringLiteral("forgetChoices"));
        for (int i = 0; i < choices->count(); ++i)
            forgetChoices << choices->item(i)->text();
        // The first choice is the bid, so one Down reaches the price list.
        keyToFocus(Qt::Key_Down); // the price list
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    steps.then(QStringLiteral("precosAnteriores"), [&](QWidget* dialog) {
        codes << columnOf(dialog, 1);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    f.prompter.expect(MessageKind::Information, QStringLiteral("Licitação adicionada: processo 00120/15, 1 produto."));
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel,
                      QStringLiteral("Esquecer a tabela de preços?"), MessageAnswer::Ok);
    openPreviousPrices(f);
    QTRY_VERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);

    // The stapler is offered only while the price list is remembered. Forgetting the list must
    // leave the eraser, which came from the bid.
    QCOMPARE(codes, (QList<QStringList>{{"30"}, {"30", "50"}, {"30"}}));
    QCOMPARE(reviewSummary, QStringLiteral("1 produto lido, 1 linha com erro"));
    QVERIFY2(reviewErrors.startsWith(QStringLiteral("Linha 3: ")), qPrintable(reviewErrors));
    QCOMPARE(forgetChoices.size(), 3);
    QVERIFY2(forgetChoices.at(0).startsWith(QStringLiteral("Licitação: processo 00120/15 — CIDADE DE TESTE — ")),
             qPrintable(forgetChoices.at(0)));
    QCOMPARE(forgetChoices.mid(1), (QStringList{"Tabela de preços (1 produto)", "Todo o histórico de preços"}));
    // Each chooser opens next time where its last choice was.
    const QSettings settings;
    // For a bid the choice is itself a folder, so its parent is what is remembered. For a price
    // list it is the folder that holds the file.
    QCOMPARE(settings.value(QStringLiteral("ultimaPasta/bidFolderDialog")).toString(),
             QFileInfo(older.path()).absolutePath());
    QCOMPARE(settings.value(QStringLiteral("ultimaPasta/priceListDialog")).toString(), folder.path());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

QTEST_MAIN(TestPreviousPrices)
#include "tst_previousprices.moc"
