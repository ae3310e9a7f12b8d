/*
 * Checks how a recorded page is turned into plain text: lines from top to bottom, texts on a line
 * from left to right, joined by tabs, with line breaks between lines. Each case lists placed texts
 * in a deliberately different recording order and gives the text that readingText() must return.
 */
#include "reports/RecordedReport.h"

#include <QTest>

namespace {

// Takes position before size, with size optional, whereas PlacedText wants face and size first.
// The face is the same throughout, so the cases vary only in text, place and size.
PlacedText at(const QString& text, double x, double y, int size = 10)
{
    return {text, QStringLiteral("Arial"), size, x, y};
}

} // namespace

class TestReadingOrder : public QObject
{
    Q_OBJECT

private slots:
    void pageReadsTopDownLeftToRight_data()
    {
        QTest::addColumn<QList<PlacedText>>("items");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty page") << QList<PlacedText>{} << QString();
        QTest::newRow("recorded right to left on one line")
            << QList<PlacedText>{at("TOTAL", 15, 4), at("CÓD.", 1, 4), at("NOME", 3, 4)}
            << QStringLiteral("CÓD.\tNOME\tTOTAL");
        QTest::newRow("recorded bottom up")
            << QList<PlacedText>{at("rodapé", 1, 28), at("linha", 1, 6), at("título", 8, 1)}
            << QStringLiteral("título\nlinha\nrodapé");
        // A figure set in a smaller size sits a hair off the line's baseline; it still belongs to it
        // and must not be read before the text on its left.
        QTest::newRow("baselines a hair apart share a line")
            << QList<PlacedText>{at("1.234,50", 16, 6.02, 8), at("CANETA", 3, 6.0), at("10", 1, 6.05)}
            << QStringLiteral("10\tCANETA\t1.234,50");
        QTest::newRow("lines two millimetres apart stay apart")
            << QList<PlacedText>{at("segunda", 1, 6.2), at("primeira", 5, 6.0)} << QStringLiteral("primeira\nsegunda");
        // The blank text at x 1 must vanish completely; keeping it as an empty entry would put a
        // tab before ITEM.
        QTest::newRow("blanks around a text and blank texts are dropped")
            << QList<PlacedText>{at("   12,00", 10, 5), at("   ", 1, 5), at("ITEM ", 2, 5)}
            << QStringLiteral("ITEM\t12,00");
    }

    void pageReadsTopDownLeftToRight()
    {
        QFETCH(QList<PlacedText>, items);
        QFETCH(QString, expected);
        // The page is filled directly, without a canvas, so the items reach readingText() in
        // exactly the order the case lists them.
        RecordedPage page;
        page.items = items;
        QCOMPARE(page.readingText(), expected);
    }
};

QTEST_GUILESS_MAIN(TestReadingOrder)
#include "tst_readingorder.moc"
