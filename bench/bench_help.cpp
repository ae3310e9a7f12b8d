// Times the help overlay's work on a help file of one long line: decoding, the screen's cut, the
// display lines and laying them out in a text box set up as the overlay is.
// Usage: bench_help [bytes]   (default 5 MB; run with QT_QPA_PLATFORM=offscreen)

#include "common/HelpText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const long size = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 5L * 1024 * 1024;
    QByteArray bytes(size > 0 ? size : 1, 'x');
    for (qsizetype i = 0; i < bytes.size(); i += 97)
        bytes[i] = char('A' + (i / 97) % 26);

    QPlainTextEdit box;
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(16);
    box.setFont(font);
    box.setGeometry(0, 0, 533, 359);
    box.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    QElapsedTimer timer;
    timer.start();
    const QString text = helpDisplayText(cutHelpText(decodeHelpText(bytes), 1));
    const qint64 prepared = timer.elapsed();
    box.setPlainText(text);
    box.show();
    box.grab();
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
    box.grab();
    std::printf("%ld bytes: text ready in %lld ms, laid out and painted (top and bottom) in %lld ms, %d lines\n",
                static_cast<long>(bytes.size()), static_cast<long long>(prepared),
                static_cast<long long>(timer.elapsed()), box.document()->blockCount());
    return 0;
}
