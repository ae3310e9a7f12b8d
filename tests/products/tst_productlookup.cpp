#include "products/ProductLookup.h"

#include <QTest>

class TestProductLookup : public QObject
{
    Q_OBJECT

private slots:
    void lastRowWithName_data();
    void lastRowWithName();
};

// The names are held as Windows-1252 bytes and the typed text is looked for among them.
void TestProductLookup::lastRowWithName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");

    QTest::newRow("accents") << QStringList{"AÇÃO", "PAPEL Nº 2"} << QStringLiteral("ÇÃ") << 0;
    QTest::newRow("Windows-1252 sign") << QStringList{"CANETA", "FITA 2“"} << QStringLiteral("2“") << 1;
    QTest::newRow("last match wins") << QStringList{"AÇO 1", "AÇO 2", "FERRO"} << QStringLiteral("AÇO") << 1;
    QTest::newRow("letter case counts") << QStringList{"ação"} << QStringLiteral("AÇÃO") << -1;
    // toAnsi makes such a character a "?", which must not find a name that holds one.
    QTest::newRow("character no name can hold") << QStringList{"PRODUTO ?", "OUTRO"} << QStringLiteral("Ω") << -1;
    QTest::newRow("only the stored name counts")
        << QStringList{"123456789012345678901234567890XYZ"} << QStringLiteral("0XY") << -1;
}

void TestProductLookup::lastRowWithName()
{
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    QFETCH(int, row);

    QVector<dad_prod> rows;
    for (const QString& nome : std::as_const(names)) {
        dad_prod product;
        product.nome = nome;
        rows.append(product);
    }
    QCOMPARE(::lastRowWithName(rows, qint32(rows.size()), text), row);
}

QTEST_GUILESS_MAIN(TestProductLookup)
#include "tst_productlookup.moc"
