/*
 * Checks what a screen reader would be told about the program's windows, by reading Qt's
 * accessibility interfaces instead of the widgets' own properties. Each test builds a window or
 * box with known data, finds an object by its object name and compares its role, name, value or
 * text with the expected wording. Tests of whole windows then walk the interface tree and fail on
 * whatever shown control has no usable name. That walk skips invisible objects, so a window has to
 * be shown before it is examined. The last tests read text by character offsets, which depend on
 * the exact layout of the sample strings.
 */
#include "support/ReportSamples.h"
#include "support/ScriptedPrompter.h"
#include "support/WindowFixture.h"
#include "commands/ImportPlan.h"
#include "common/AppTitle.h"
#include "reports/PrintText.h"
#include "reports/RecordingCanvas.h"
#include "ui/dialogs/ImportSummaryDialog.h"
#include "ui/dialogs/MessageBoxPrompter.h"
#include "ui/dialogs/ProgressWindow.h"
#include "ui/dialogs/SupplierDialog.h"
#include "ui/mainwindow/DescriptionBox.h"
#include "ui/reportwindows/OutputOptionsDialog.h"
#include "ui/reportwindows/PreviewPageView.h"
#include "ui/reportwindows/ReportPreview.h"
#include "ui/reportwindows/ReportStatusWindow.h"
#ifndef COTACAO_WITHOUT_SIGNING
#include "ui/signingwindow/SigningDialog.h"
#endif

#include <QAccessible>
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Gives the role number in hexadecimal, so a push button reads "2b". Roles are compared in this
// form because QCOMPARE prints both strings when they differ, and the fault lines of
// unnamedControls use the same form.
QString roleName(QAccessible::Role role)
{
    return QString::number(int(role), 16);
}

// What assistive technology reads as the object's value: its text, or else its Value text.
QString valueOf(QAccessibleInterface* object)
{
    // The order of the three sources matters: the first interface the object offers decides, even
    // if its text is empty. The object itself must not be null.
    if (QAccessibleTextInterface* text = object->textInterface())
        return text->text(0, text->characterCount());
    if (QAccessibleValueInterface* value = object->valueInterface())
        return value->currentValue().toString();
    return object->text(QAccessible::Value);
}

QAccessibleInterface* accessibleOf(QWidget* window, const QString& objectName)
{
    // findChild searches descendants only, so the window's own object name is compared first.
    auto* widget = window->objectName() == objectName ? window : window->findChild<QWidget*>(objectName);
    // Null when no widget carries the name, which a caller has to rule out before reading from the
    // result.
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// Everything a user of a screen reader can land on or must hear a value of, shown, without a name,
// or named by the object name a programmer gave it ("btnOk", "cidade"): the faults of an unnamed
// control. Walks the interfaces, as the AT-SPI bridge does, not the widgets.
QStringList unnamedControls(QAccessibleInterface* object)
{
    QStringList faults;
    const QAccessible::State state = object->state();
    // An invisible object ends the walk for its whole subtree. A root window that was never shown
    // would therefore yield an empty list and pass without having been examined.
    if (state.invisible)
        return faults;
    // These roles need a name even when the object cannot take the focus, as with a progress bar.
    // Anything else is held to it only if focusable. The root is tested too, so an untitled dialog
    // or window is itself a fault.
    static const QList<QAccessible::Role> mustBeNamed = {
        QAccessible::PushButton, QAccessible::EditableText, QAccessible::CheckBox,    QAccessible::RadioButton,
        QAccessible::ComboBox,   QAccessible::SpinBox,      QAccessible::ProgressBar, QAccessible::Document,
        QAccessible::ButtonMenu, QAccessible::Slider,       QAccessible::Dialog,      QAccessible::Window,
    };
    // Trimmed, so that a name made of blanks counts as empty.
    const QString name = object->text(QAccessible::Name).trimmed();
    // An interface may have no QObject behind it, as the cells of a table do; its object name is
    // then empty and only the test for an empty name applies.
    const QString objectName = object->object() ? object->object()->objectName() : QString();
    // A table cell is read by its content, and an empty cell has none.
    const bool cell = object->role() == QAccessible::Cell;
    // With the object name "btnOk", both an empty name and the name "btnOk" are faults, while "OK"
    // passes.
    if ((mustBeNamed.contains(object->role()) || (state.focusable && !cell)) &&
        (name.isEmpty() || (!objectName.isEmpty() && name == objectName)))
        faults << QStringLiteral("%1 (role %2) named \"%3\"").arg(objectName, roleName(object->role()), name);
    for (int i = 0; i < object->childCount(); ++i) {
        // A parent may answer null for a child it counts, and such a child is skipped. Faults come
        // out parent first, then children in index order.
        if (QAccessibleInterface* child = object->child(i))
            faults << unnamedControls(child);
    }
    return faults;
}

RecordedReport twoPageReport()
{
    // TOTAL is drawn before the heading and before CANETA, though it belongs after both. The
    // preview test relies on this: the text must come out by position, not in the order of
    // drawing. CANETA and TOTAL share the position 5.0 and so form one line.
    RecordingCanvas canvas(PageOrientation::Portrait);
    imprime_texto(canvas, QStringLiteral("TOTAL"), QStringLiteral("Arial"), 5.0, 15, 10);
    imprime_texto(canvas, QStringLiteral("LISTAGEM"), QStringLiteral("Arial"), 1.0, 2, 14);
    imprime_texto(canvas, QStringLiteral("CANETA"), QStringLiteral("Arial"), 5.0, 2, 10);
    canvas.newPage();
    imprime_texto(canvas, QStringLiteral("FIM"), QStringLiteral("Arial"), 3.0, 2, 10);
    return canvas.takeReport();
}

} // namespace

// Qt Test runs the private slots as tests, except the one ending in _data, which fills the table
// for the test of the same name. That test runs once for each row, with a new fixture every time.
class TestAccessibleNames : public QObject
{
    Q_OBJECT

private slots:
    void productViewControlsAreNamedAndRead_data();
    void productViewControlsAreNamedAndRead();
    void searchEditIsNamedByItsQuestion();
    void supplierDialogAndSmallWindows();
    void messageBoxCarriesTitleAndText();
    void previewPageReadsAsText();
    void descriptionReadsInPieces();
};

void TestAccessibleNames::productViewControlsAreNamedAndRead_data()
{
    // The role travels as a plain int and is cast back in the test. An empty value means that the
    // value is not compared with the table.
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    const int edit = QAccessible::EditableText;
    const int text = QAccessible::StaticText;
    QTest::newRow("price") << "vr_unitario" << edit << "Valor Unitário"
                           << "12,5000";
    QTest::newRow("brand") << "marca" << edit << "Marca/Modelo"
                           << "ACME";
    QTest::newRow("code") << "cod" << text << "Código do Produto"
                          << "7";
    QTest::newRow("name") << "prod" << text << "Nome do produto"
                          << "CANETA AZUL";
    QTest::newRow("unit") << "unid" << text << "Unidade"
                          << "CX";
    QTest::newRow("quantity") << "quant" << text << "Quantidade"
                              << "2,00";
    QTest::newRow("total") << "vr_total" << text << "Valor total"
                           << "25,00";
    QTest::newRow("counter") << "Cont_prod" << text << "Contador de produtos"
                             << "1º de 2 produtos";
    QTest::newRow("description") << "desc" << edit << "Descrição do produto" << QString();
    QTest::newRow("next") << "prox" << int(QAccessible::PushButton) << "Próximo" << QString();
}

void TestAccessibleNames::productViewControlsAreNamedAndRead()
{
    QFETCH(QString, objectName);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, value);

    WindowFixture f;
    // The rows of the table follow from the first product: 2.00 times 12.5000 gives the total
    // "25,00", and the second product is there for the counter to read "1º de 2 produtos". Prices
    // go in with a point and are read with a comma.
    f.setProducts({WindowFixture::product(7, QStringLiteral("CANETA AZUL"), QStringLiteral("CX"),
                                          QStringLiteral("2.00"), QStringLiteral("ACME"), QStringLiteral("12.5000")),
                   WindowFixture::product(8, QStringLiteral("LAPIS"), QStringLiteral("UN"), QStringLiteral("1.00"))});
    QVERIFY(f.open());
    QVERIFY(f.openProducts());

    QAccessibleInterface* object = accessibleOf(&f.window(), objectName);
    QVERIFY(object);
    QCOMPARE(roleName(object->role()), roleName(QAccessible::Role(role)));
    QCOMPARE(object->text(QAccessible::Name), name);
    // Trimmed because the price field pads its text with leading blanks.
    if (!value.isEmpty())
        QCOMPARE(valueOf(object).trimmed(), value);
    if (objectName == QLatin1String("desc")) {
        QVERIFY(object->state().readOnly);
        QVERIFY(object->state().multiLine);
        // Compared untrimmed with the box's own text, so the accessible text has to match it to
        // the character.
        QCOMPARE(valueOf(object), f.c().desc->toPlainText());
    }
    // Every control the view shows is named, not just the ones in this table.
    const QStringList faults = unnamedControls(QAccessible::queryAccessibleInterface(&f.window()));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestAccessibleNames::searchEditIsNamedByItsQuestion()
{
    WindowFixture f;
    f.setNumberedProducts(2);
    QVERIFY(f.open());
    f.window().Cotaopelonome1Click();
    QAccessibleInterface* edit = accessibleOf(&f.window(), QStringLiteral("ed_cod_ent"));
    QVERIFY(edit);
    QCOMPARE(edit->text(QAccessible::Name), QStringLiteral("Digite parte do nome do produto desejado:"));
    // Leaves the first search before the second one is started.
    f.key(Qt::Key_Escape);
    f.window().Cotaopelocdigo1Click();
    // The interface fetched during the first search is used again, so this also requires that the
    // same edit is renamed each time it is asked for a different thing.
    QCOMPARE(edit->text(QAccessible::Name), QStringLiteral("Digite o código do produto desejado:"));
    const QStringList faults = unnamedControls(QAccessible::queryAccessibleInterface(&f.window()));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestAccessibleNames::supplierDialogAndSmallWindows()
{
    // Declared before the dialogs that are given it, so that it is destroyed after them. The
    // printer and the report below are placed before their windows in the same way.
    ScriptedPrompter prompter;
    SupplierDialog supplier(prompter);
    supplier.show();
    QCOMPARE(accessibleOf(&supplier, QStringLiteral("edtForn"))->text(QAccessible::Name),
             QStringLiteral("Nome Fornecedor"));
    QCOMPARE(accessibleOf(&supplier, QStringLiteral("edtCNPJ"))->text(QAccessible::Name), QStringLiteral("CNPJ / CPF"));

    ProgressWindow progress;
    // The caption is where the bar's expected name comes from; the bar is given none of its own
    // here.
    progress.setCaption(QStringLiteral("Gravando dados ..."));
    progress.show();
    progress.setPosition(40);
    QAccessibleInterface* bar = accessibleOf(&progress, QStringLiteral("ProgressBar1"));
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Gravando dados ..."));
    QCOMPARE(valueOf(bar).toInt(), 40);

    QPrinter printer;
    OutputOptionsDialog options(printer, OutputOptions{}, false);
    options.show();
    QCOMPARE(accessibleOf(&options, QStringLiteral("printerName"))->text(QAccessible::Name),
             QStringLiteral("Impressora"));
    QCOMPARE(accessibleOf(&options, QStringLiteral("copies"))->text(QAccessible::Name), QStringLiteral("Cópias:"));
    // Named by its caption, not by the value it holds.
    QCOMPARE(accessibleOf(&options, QStringLiteral("previewZoom"))->text(QAccessible::Name),
             QStringLiteral("Zoom inicial"));

    ImportPlan plan;
    ImportChange change;
    change.codigo = 7;
    change.nome = QStringLiteral("CANETA");
    // Eleven digits before the decimal point and four after, to put the column width to the test
    // further down.
    change.valorDepois = 99999999999.9999;
    plan.changes.append(change);
    plan.errors.append({3, QStringLiteral("marca sem preço")});
    ImportSummaryDialog summary(plan, nullptr);
    summary.show();
    QCOMPARE(accessibleOf(&summary, QStringLiteral("changes"))->text(QAccessible::Name), QStringLiteral("Alterações"));
    QCOMPARE(accessibleOf(&summary, QStringLiteral("errors"))->text(QAccessible::Name),
             QStringLiteral("Linhas com erro"));
    // The largest price reads whole in its column.
    auto* changes = summary.findChild<QTableView*>(QStringLiteral("changes"));
    // Measured with the table's own font and the text the model really delivers for row 0. The
    // column must be strictly wider than the text.
    QVERIFY(changes->columnWidth(3) >
            changes->fontMetrics().horizontalAdvance(changes->model()->index(0, 3).data().toString()));

#ifndef COTACAO_WITHOUT_SIGNING
    SigningDialog signing({}, QString(), QStringLiteral("1/2026"), prompter);
    signing.show();
    QCOMPARE(accessibleOf(&signing, QStringLiteral("certificados"))->text(QAccessible::Name),
             QStringLiteral("Certificados"));
#endif

    ReportStatusWindow status;
    status.show();
    status.showPage(QStringLiteral("Gerando página %p"), 3);

    const RecordedReport report = twoPageReport();
    ReportPreview preview(report, PreviewZoom{}, true);
    preview.show();
    // Signs such as "|<" and "+" are not names.
    QCOMPARE(accessibleOf(&preview, QStringLiteral("firstPage"))->text(QAccessible::Name),
             QStringLiteral("Primeira página"));
    QCOMPARE(accessibleOf(&preview, QStringLiteral("zoomIn"))->text(QAccessible::Name),
             QStringLiteral("Aumentar o zoom"));
    QCOMPARE(accessibleOf(&preview, QStringLiteral("zoomText"))->text(QAccessible::Name), QStringLiteral("Zoom"));

    // Only pointers to the local windows, which stay owned by this function. Each has been shown
    // by now, as the walk requires; a window added here needs its show() too.
    QList<QWidget*> windows{&supplier, &progress, &options, &status, &preview, &summary};
#ifndef COTACAO_WITHOUT_SIGNING
    windows.append(&signing);
#endif
    for (QWidget* window : windows) {
        const QStringList faults = unnamedControls(QAccessible::queryAccessibleInterface(window));
        // The window's object name heads the message, since the fault lines alone do not tell
        // which window they belong to.
        QVERIFY2(faults.isEmpty(), qPrintable(window->objectName() + QLatin1Char('\n') + faults.join('\n')));
    }
}

void TestAccessibleNames::messageBoxCarriesTitleAndText()
{
    QWidget owner;
    MessageBoxPrompter prompter(&owner);
    QString name;
    QString description;
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    // information() does not return until the box is closed, so the box can be read only from a
    // timer that fires inside its event loop. The texts are copied out because the box may be gone
    // once the call returns.
    connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen)
            return;
        // Set before the click, so that a later tick finding the box still active does not read
        // and click it a second time.
        seen = true;
        QAccessibleInterface* object = QAccessible::queryAccessibleInterface(box);
        name = object->text(QAccessible::Name);
        description = object->text(QAccessible::Description);
        // Closes the box; without the click, information() would go on waiting and the test would
        // hang.
        box->buttons().constFirst()->click();
    });
    poll.start();
    prompter.information(QStringLiteral("Todas as cotações foram apagadas!\rConfira."));
    QVERIFY(seen);
    QCOMPARE(name, kAppTitle);
    // The carriage return passed in is expected back as a line feed.
    QCOMPARE(description, QStringLiteral("Todas as cotações foram apagadas!\nConfira."));
}

void TestAccessibleNames::previewPageReadsAsText()
{
    const RecordedReport report = twoPageReport();
    ReportPreview preview(report, PreviewZoom{}, true);
    preview.show();
    auto* view = preview.findChild<PreviewPageView*>();
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(view);
    QCOMPARE(roleName(page->role()), roleName(QAccessible::Document));
    QCOMPARE(page->text(QAccessible::Name), QStringLiteral("Página 1 de 2"));
    // Lines are parted by a line feed and texts on one line by a tab, ordered from left to right.
    QCOMPARE(valueOf(page), QStringLiteral("LISTAGEM\nCANETA\tTOTAL"));
    QAccessibleTextInterface* text = page->textInterface();
    // Offsets count the separators: LISTAGEM takes 0 to 7, the line feed 8, CANETA 9 to 14 and the
    // tab 15. The end offset is exclusive, and -1 stands for the end of the text.
    QCOMPARE(text->text(9, 15), QStringLiteral("CANETA"));
    QCOMPARE(text->text(9, -1), QStringLiteral("CANETA\tTOTAL"));

    // Pages are counted from 0 here but from 1 in the name. The interface obtained for the first
    // page must follow the view to the second.
    preview.goToPage(1);
    QCOMPARE(page->text(QAccessible::Name), QStringLiteral("Página 2 de 2"));
    QCOMPARE(valueOf(page), QStringLiteral("FIM"));
}

void TestAccessibleNames::descriptionReadsInPieces()
{
    // A description of many lines is read a part at a time, as a screen reader asks for it.
    class Lines : public TextPieces
    {
    public:
        qsizetype count() const override { return 100000; }
        QString at(qsizetype index) const override
        {
            // Padded to six digits, so every piece has 13 characters: a blank, "linha", a blank
            // and the number. The highest index, 99999, still fits, and the offsets below rest on
            // this fixed length.
            return QStringLiteral(" linha %1").arg(index, 6, 10, QLatin1Char('0'));
        }
    };
    DescriptionBox box;
    box.setAccessibleName(QStringLiteral("Descrição do produto"));
    box.setPieces(std::make_shared<Lines>());
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&box)->textInterface();
    QVERIFY(text);
    // 1300000 characters exactly: the pieces are joined with nothing between them.
    QCOMPARE(text->characterCount(), 100000 * 13);
    // Piece 99999 begins at 1299987 and ends with the text itself, so this reads the very last
    // piece.
    QCOMPARE(text->text(13 * 99999, 13 * 100000), QStringLiteral(" linha 099999"));
    // Starting at 1 leaves out the leading blank, which shows that a range may begin inside a
    // piece.
    QCOMPARE(text->text(1, 13), QStringLiteral("linha 000000"));
}

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
