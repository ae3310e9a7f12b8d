/*
 * Checks in memory, with no files or windows, how a sheet table becomes an import plan and what
 * the plan does to the products. The helpers build products and a sheet laid out like the export,
 * find its columns and plan the import; the tests then read the changes, the row errors and the
 * summary texts. Two tests go on to apply the plan, to the same product list it was made from,
 * since a change points at its product by row. The rest covers the recognition of headings, the
 * choice of the sheet and the process number in the title.
 */
#include "commands/ImportPlan.h"
#include "products/CellReading.h"
#include "products/TypedEntry.h"
#include "sheets/QuotationSheet.h"
#include "support/CellSamples.h"

#include <QTest>

namespace {

// With the defaults the product is not quoted yet: price 0 and no brand.
dad_prod product(qint32 codigo, const QString& nome, double valor = 0, const QString& marca = {})
{
    dad_prod p;
    p.codigo = codigo;
    p.nome = nome;
    p.unidade = QStringLiteral("UNIDADE");
    p.quant = 10;
    p.valor = valor;
    p.marca = marca;
    return p;
}

// A sheet as the export lays it out: a heading row, then code, name, price and brand.
SheetTable sheet(const QList<QList<SheetCell>>& rows, bool withBrand = true)
{
    SheetTable table;
    table.name = QuotationSheet::sheetName();
    QList<SheetCell> heading = {text(QStringLiteral("CÓD.")), text(QStringLiteral("NOME DO PRODUTO")),
                                text(QStringLiteral("VALOR UNIT."))};
    // Without this heading no brand column is found, which is a different case from a brand column
    // with empty cells: there the brand is cleared, here it stays.
    if (withBrand)
        heading.append(text(QStringLiteral("MARCA")));
    table.rows.append({1, heading});
    // The headings are sheet row 1, so the first product row is number 2. The row numbers expected
    // in errors and changes count from there, empty rows included.
    int number = 2;
    for (const QList<SheetCell>& cells : rows)
        table.rows.append({number++, cells});
    return table;
}

// Unrecognised headings give an empty plan, so a test that expects changes fails on their count
// instead of reading columns that are not there.
ImportPlan plan(const SheetTable& table, const QVector<dad_prod>& products)
{
    const std::optional<ImportColumns> columns = findImportColumns(table);
    if (!columns)
        return {};
    return planImport(table, *columns, products, qint32(products.size()));
}

// Puts the sheet row before the reason, as in "8: marca sem preço", so one comparison checks the
// place, the text and the order of the errors.
QStringList errorLines(const ImportPlan& p)
{
    QStringList lines;
    for (const ImportError& e : p.errors)
        lines << QStringLiteral("%1: %2").arg(e.sheetRow).arg(e.reason);
    return lines;
}

} // namespace

class TestImportPlan : public QObject
{
    Q_OBJECT

private slots:
    void storedPriceIsTheTypedOne_data();
    void storedPriceIsTheTypedOne();
    void headings_data();
    void headings();
    void sheetChoice();
    void exportedProcessFromTitle();
    void countsAndChanges();
    void brandRules();
    void rowErrors();
    void applyStoresThePlan();
};

void TestImportPlan::storedPriceIsTheTypedOne_data()
{
    QTest::addColumn<SheetCell>("cell");
    QTest::addColumn<QString>("typed"); // what the supplier would type in the price edit
    QTest::newRow("1234,56") << text(QStringLiteral("1.234,56")) << "1234,56";
    QTest::newRow("0,3333") << number(0.3333) << "0,3333";
    // In doubles this sum comes to slightly more than 0.1, as 1.1 * 3 below comes to slightly more
    // than 3.3. Such remainders of a formula must not reach the stored price.
    QTest::newRow("0,1") << number(0.1 + 0.2 - 0.2) << "0,1";
    QTest::newRow("eleven digits") << number(12345678901.2345) << "12345678901,2345";
    QTest::newRow("formula") << number(1.1 * 3) << "3,3";
}

void TestImportPlan::storedPriceIsTheTypedOne()
{
    QFETCH(SheetCell, cell);
    QFETCH(QString, typed);
    // Read on its own first, so that a refused cell shows its reason here and not just a missing
    // change further down.
    const PriceReading reading = readPriceCell(cell);
    QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));

    const SheetTable table = sheet({{number(1), text(QStringLiteral("A")), cell, text(QStringLiteral("X"))}});
    QVector<dad_prod> products = {product(1, QStringLiteral("A"))};
    const ImportPlan p = plan(table, products);
    QCOMPARE(p.changes.size(), 1);
    applyImport(p, products);
    // Compared bit for bit: the same double that typing stores.
    const double typedValue = valorFromPriceText(typed);
    // Seventeen significant digits tell any two different doubles apart, so equal texts mean the
    // same value and not merely a close one.
    QCOMPARE(QByteArray::number(products.at(0).valor, 'g', 17), QByteArray::number(typedValue, 'g', 17));
}

// A codigo of -1 means that no heading row is to be recognised at all. With a code and a price
// found, a marca of -1 only means that the sheet has no brand column, which is allowed.
void TestImportPlan::headings_data()
{
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("valor");
    QTest::addColumn<int>("marca");
    QTest::newRow("exported") << QStringList{"CÓD.", "NOME", "VALOR UNIT.", "MARCA"} << 0 << 2 << 3;
    // The columns are also in another order than the export's, so they must be found by heading
    // and not by position.
    QTest::newRow("lower case, no accents, blanks")
        << QStringList{"nome", " codigo ", "preco  unitario", "marca / modelo"} << 1 << 2 << 3;
    QTest::newRow("item and preço") << QStringList{"Item", "Preço", "Marca/Modelo"} << 0 << 1 << 2;
    // The price is expected in column 2, not in column 1, whose heading has a dot after "Vr".
    QTest::newRow("vr unit") << QStringList{"Cod", "Vr. Unit.", "Vr Unit."} << 0 << 2 << -1;
    QTest::newRow("valor unitário") << QStringList{"CÓDIGO", "VALOR UNITÁRIO..", "marca."} << 0 << 1 << 2;
    // A total is not taken for a unit price, and without a price column the whole row is refused
    // as headings.
    QTest::newRow("no price") << QStringList{"CÓD.", "VALOR TOTAL", "MARCA"} << -1 << -1 << -1;
    QTest::newRow("no code") << QStringList{"PRODUTO", "VALOR UNIT."} << -1 << -1 << -1;
}

void TestImportPlan::headings()
{
    QFETCH(QStringList, headings);
    QFETCH(int, codigo);
    QFETCH(int, valor);
    QFETCH(int, marca);
    SheetTable table;
    // A row of other content comes first, so the search has to go past it to reach the headings.
    table.rows.append({1, {text(QStringLiteral("Prefeitura")), number(2026)}});
    QList<SheetCell> cells;
    for (const QString& h : headings)
        cells.append(text(h));
    // Numbered 3 though it is the second row in the list: the expected headingIndex of 1 is a
    // position in the list, not a sheet row number.
    table.rows.append({3, cells});
    const std::optional<ImportColumns> columns = findImportColumns(table);
    QCOMPARE(columns.has_value(), codigo >= 0);
    if (!columns)
        return;
    QCOMPARE(columns->headingIndex, 1);
    QCOMPARE(columns->codigo, codigo);
    QCOMPARE(columns->valor, valor);
    QCOMPARE(columns->marca, marca);
}

void TestImportPlan::sheetChoice()
{
    SheetDocument document;
    QCOMPARE(importedTable(document), nullptr);
    // With no sheet named "Cotação" the first one is taken; once that name is added it wins, even
    // from the last place.
    document.sheets = {SheetTable{QStringLiteral("Instruções"), {}}, SheetTable{QStringLiteral("Outra"), {}}};
    QCOMPARE(importedTable(document)->name, QStringLiteral("Instruções"));
    document.sheets.append(SheetTable{QStringLiteral("Cotação"), {}});
    QCOMPARE(importedTable(document)->name, QStringLiteral("Cotação"));
}

void TestImportPlan::exportedProcessFromTitle()
{
    SheetDocument document;
    QCOMPARE(exportedProcess(document), std::nullopt);
    // The part after "processo" is the result. A title of another form gives no process, just as
    // an empty one does.
    document.title = QStringLiteral("Cotação — processo 045/2026");
    QCOMPARE(exportedProcess(document), std::optional<QString>(QStringLiteral("045/2026")));
    document.title = QStringLiteral("Minha planilha");
    QCOMPARE(exportedProcess(document), std::nullopt);
}

// Each product is named after its case. Product 6 has no row in the sheet, so it is neither
// changed nor counted; the row left empty and the TOTAL row bring no error.
void TestImportPlan::countsAndChanges()
{
    const QVector<dad_prod> products = {
        product(1, QStringLiteral("SEM PRECO")),
        product(2, QStringLiteral("COM PRECO"), 2.5, QStringLiteral("ACME")),
        product(3, QStringLiteral("RETIRADO"), 3, QStringLiteral("ACME")),
        product(4, QStringLiteral("IGUAL"), 4, QStringLiteral("ACME")),
        product(5, QStringLiteral("VAZIO"), 5, QStringLiteral("ACME")),
        product(6, QStringLiteral("FORA DA PLANILHA"), 6, QStringLiteral("ACME")),
        product(7, QStringLiteral("SO MARCA")),
        product(8, QStringLiteral("LIMPO"), 8, QStringLiteral("ACME")),
        product(9, QStringLiteral("NUNCA COTADO")),
    };
    const SheetTable table = sheet({
        {number(1), kEmpty, text(QStringLiteral("1,5")), text(QStringLiteral("nova"))},
        {},
        {number(2), kEmpty, number(2.75), text(QStringLiteral("ACME"))},
        {number(3), kEmpty, number(0), text(QStringLiteral("ACME"))},
        {text(QStringLiteral("4")), kEmpty, number(4), text(QStringLiteral("ACME"))},
        {number(5), kEmpty, kEmpty, text(QStringLiteral("ACME"))}, // the price cleared, the brand left
        {number(7), kEmpty, kEmpty, text(QStringLiteral("OUTRA"))},
        {number(8), kEmpty, text(QStringLiteral(" ")), kEmpty}, // price and brand cleared
        {number(9), kEmpty, kEmpty, kEmpty},
        {text(QStringLiteral("TOTAL")), kEmpty, kEmpty, kEmpty, number(99)},
    });
    const ImportPlan p = plan(table, products);
    // Row 8 is product 7: a brand with neither a stored price nor a typed one is an error, not a
    // change.
    QCOMPARE(errorLines(p), QStringList{QStringLiteral("8: marca sem preço")});
    // Product 1 is new, 2 is altered, 3, 5 and 8 lose their price, 4 and 9 stay as they were, and
    // 7 is the error.
    QCOMPARE(p.summaryLine(),
             QStringLiteral("1 preço novo, 1 alterado, 3 retirados, 2 sem alteração, 1 linha com erro"));
    // The closing message tells only what was stored, so unchanged rows and errors are left out.
    QCOMPARE(p.doneLine(), QStringLiteral("Planilha importada: 1 preço novo, 1 alterado, 3 retirados."));
    QCOMPARE(p.changes.size(), 5);
    // Clearing the price cell removes the quotation just as a typed 0 does. Product 5 loses its
    // brand although the brand cell still says ACME.
    for (const int i : {3, 4}) {
        QCOMPARE(p.changes.at(i).kind, ImportChange::Kind::Removed);
        QCOMPARE(p.changes.at(i).valorDepois, 0.0);
        QCOMPARE(p.changes.at(i).marcaDepois, QString());
    }
    QCOMPARE(p.changes.at(3).codigo, 5);
    QCOMPARE(p.changes.at(4).codigo, 8);
    const ImportChange& novo = p.changes.at(0);
    QCOMPARE(novo.kind, ImportChange::Kind::New);
    // Two ways of counting: sheetRow is the number the user sees in the sheet, productRow the
    // index in the product list from 0.
    QCOMPARE(novo.sheetRow, 2);
    QCOMPARE(novo.productRow, 0);
    QCOMPARE(novo.valorDepois, 1.5);
    QCOMPARE(novo.marcaDepois, QStringLiteral("NOVA"));
    QCOMPARE(p.changes.at(1).kind, ImportChange::Kind::Changed);
    QCOMPARE(p.changes.at(1).sheetRow, 4);
    QCOMPARE(p.changes.at(1).valorAntes, 2.5);
    QCOMPARE(p.changes.at(1).valorDepois, 2.75);
    const ImportChange& retirado = p.changes.at(2);
    QCOMPARE(retirado.kind, ImportChange::Kind::Removed);
    QCOMPARE(retirado.valorDepois, 0.0);
    QCOMPARE(retirado.marcaDepois, QString()); // price 0 clears the brand, whatever the cell says
}

void TestImportPlan::brandRules()
{
    const QVector<dad_prod> products = {
        product(1, QStringLiteral("A"), 1, QStringLiteral(" ACME ")),   // blanks as stored
        product(2, QStringLiteral("B"), 1, QStringLiteral("o\"neil")),  // what typing could not store
        product(3, QStringLiteral("C"), 1, QStringLiteral("ACME")),     // the brand cell emptied
        product(4, QStringLiteral("D"), 1, QStringLiteral("ACME")),     // changed to lower case
        product(5, QStringLiteral("E"), 0, QStringLiteral("GUARDADA")), // a price typed, brand empty
    };
    const SheetTable table = sheet({
        {number(1), kEmpty, number(1), text(QStringLiteral("ACME"))},
        {number(2), kEmpty, number(1), text(QStringLiteral("o\"neil"))},
        {number(3), kEmpty, number(1), kEmpty},
        {number(4), kEmpty, number(1), text(QStringLiteral("acme 2"))},
        {number(5), kEmpty, number(7), kEmpty},
    });
    const ImportPlan p = plan(table, products);
    // Products 1 and 2. Blanks around the stored brand make no difference, and a brand equal to
    // the stored one is no change even when it holds a quote that typing could not store.
    QCOMPARE(p.semAlteracao, 2);
    QCOMPARE(p.changes.size(), 3);
    QCOMPARE(p.changes.at(0).codigo, 3);
    QCOMPARE(p.changes.at(0).marcaDepois, QString());
    QCOMPARE(p.changes.at(1).marcaDepois, QStringLiteral("ACME 2"));
    // A brand column with an empty cell clears the stored brand, here GUARDADA, even though the
    // product gets its first price in the same row.
    QCOMPARE(p.changes.at(2).marcaDepois, QString());

    // Without a brand column every brand stays, also for a product that gets its first price.
    const SheetTable noBrand = sheet({{number(5), kEmpty, number(7)}, {number(3), kEmpty, number(2)}}, false);
    const ImportPlan q = plan(noBrand, products);
    QCOMPARE(q.changes.size(), 2);
    QCOMPARE(q.changes.at(0).marcaDepois, QStringLiteral("GUARDADA"));
    QCOMPARE(q.changes.at(1).marcaDepois, QStringLiteral("ACME"));
}

// One row for each reason to refuse, with its sheet row number beside it. Row 9 is the only good
// one and shows that errors elsewhere do not stop a valid row from being planned.
void TestImportPlan::rowErrors()
{
    const QVector<dad_prod> products = {product(1, QStringLiteral("A")), product(2, QStringLiteral("B")),
                                        product(3, QStringLiteral("C")), product(4, QStringLiteral("D")),
                                        product(5, QStringLiteral("E")), product(6, QStringLiteral("F")),
                                        product(7, QStringLiteral("G"))};
    const SheetTable table = sheet({
        {number(9), kEmpty, number(1)},                                      // 2
        {number(2), kEmpty, number(1)},                                      // 3
        {text(QStringLiteral("2")), kEmpty, number(2)},                      // 4
        {number(3), kEmpty, text(QStringLiteral("abc"))},                    // 5
        {number(4), kEmpty, number(1), text(QString(21, QLatin1Char('X')))}, // 6
        {text(QStringLiteral("x")), kEmpty, number(1)},                      // 7
        {number(5), kEmpty, number(-2)},                                     // 8
        {number(1), kEmpty, number(1), text(QStringLiteral("OK"))},          // 9
        {number(6), kEmpty, number(1), text(QStringLiteral("✓ OK"))},        // 10
        {number(7), kEmpty, text(QStringLiteral("1,00001"))},                // 11
    });
    const ImportPlan p = plan(table, products);
    // Both rows with code 2 are refused, since neither can be preferred to the other. The 21
    // letters of row 6 are one over the limit, and the five decimals of row 11 are an error
    // instead of being rounded.
    QCOMPARE(errorLines(p), (QStringList{
                                "2: o código 9 não é de um produto desta licitação",
                                "3: o código 2 aparece em mais de uma linha",
                                "4: o código 2 aparece em mais de uma linha",
                                "5: o preço não é um número",
                                "6: a marca tem mais de 20 caracteres",
                                "7: a linha não tem um código de produto",
                                "8: o preço é negativo",
                                "10: a marca tem o caractere \"✓\", que não pode ser gravado",
                                "11: o preço tem mais de 4 casas decimais",
                            }));
    QCOMPARE(p.changes.size(), 1);
    QCOMPARE(p.changes.at(0).codigo, 1);
    QVERIFY(p.summaryLine().endsWith(QStringLiteral("9 linhas com erro")));
}

void TestImportPlan::applyStoresThePlan()
{
    QVector<dad_prod> products = {product(1, QStringLiteral("A"), 0, QStringLiteral("VELHA")),
                                  product(2, QStringLiteral("B"), 2, QStringLiteral(" ACME ")),
                                  product(3, QStringLiteral("C"), 3, QStringLiteral("ACME"))};
    const SheetTable table = sheet({{number(1), kEmpty, number(1.25), text(QStringLiteral("nova"))},
                                    {number(2), kEmpty, number(2.5), text(QStringLiteral("ACME"))},
                                    {number(3), kEmpty, number(0), kEmpty}});
    // The plan is complete before the products are touched, so its comparisons are made with the
    // old prices and brands.
    applyImport(plan(table, products), products);
    QCOMPARE(products.at(0).valor, 1.25);
    // The new brand replaces VELHA in capitals, as it would be typed. In the next product only the
    // price differs, so the stored brand keeps its blanks.
    QCOMPARE(products.at(0).marca.toString(), QStringLiteral("NOVA"));
    QCOMPARE(products.at(1).valor, 2.5);
    QCOMPARE(products.at(1).marca.toString(), QStringLiteral(" ACME ")); // kept byte for byte
    QCOMPARE(products.at(2).valor, 0.0);
    QCOMPARE(products.at(2).marca.toString(), QString());
}

// No window is opened, so a core application is enough. The moc file is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestImportPlan)
#include "tst_importplan.moc"
