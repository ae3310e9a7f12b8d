// The window icon built into the program must show what its SVG draws, at every size it carries.

#include "app/WindowIcon.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

class TestWindowIcon : public QObject
{
    Q_OBJECT

private slots:
    void picturesAreTheSvgDrawing()
    {
        const QIcon built = windowIcon();
        const QIcon svg(QStringLiteral(EXAMPLES_DIR "/../data/cotacao.svg"));
        const QList<QSize> sizes{{16, 16}, {32, 32}, {64, 64}, {128, 128}};
        QCOMPARE(built.availableSizes(), sizes);
#ifdef Q_OS_WIN
        QSKIP("Qt SVG is not built for Windows: the pictures are drawn at build time by the tool that draws "
              "Linux's, and compared with the SVG there");
#endif
        for (const QSize& size : sizes) {
            const QImage drawn = svg.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(drawn.size(), size); // the SVG engine is there and drew something
            QVERIFY2(drawn.pixelColor(size.width() / 2, size.height() / 2).alpha() > 0, "the SVG drew an empty square");
            const QImage shown = built.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(shown, drawn);
        }
    }
};

QTEST_MAIN(TestWindowIcon)
#include "tst_windowicon.moc"
