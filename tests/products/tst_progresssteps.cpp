#include "products/ProductPhases.h"
#include "support/RecordingProgress.h"

#include <QTest>

class TestProgressSteps : public QObject
{
    Q_OBJECT

private slots:
    void positions_data();
    void positions();
};

void TestProgressSteps::positions_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("offset");

    for (const qint64 total : {1, 2, 3, 7, 99, 100, 101, 299, 1000, 12345, 300000}) {
        // Loads set the bar after row i to (i + 1) * 100 / total, saves to i * 100 / total.
        QTest::addRow("%lld rows, after each", total) << total << 1;
        QTest::addRow("%lld rows, before each", total) << total << 0;
    }
}

// The window is told exactly the percentages a call per row would give it, each once.
void TestProgressSteps::positions()
{
    QFETCH(qint64, total);
    QFETCH(int, offset);

    QList<int> expected;
    for (qint64 i = 0; i < total; ++i) {
        const int percent = progressPercent(i + offset, total);
        if (expected.isEmpty() || expected.last() != percent)
            expected.append(percent);
    }
    RecordingProgress progress;
    progress.setCaption(QStringLiteral("x"));
    ProgressSteps steps(progress, total);
    for (qint64 i = 0; i < total; ++i)
        steps.at(i + offset);
    QCOMPARE(progress.positionsUnder(QStringLiteral("x")), expected);
}

QTEST_GUILESS_MAIN(TestProgressSteps)
#include "tst_progresssteps.moc"
