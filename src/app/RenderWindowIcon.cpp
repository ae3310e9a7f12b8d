// Build step: draws the window icon from its SVG at the sizes an X11 window icon is sent at, with
// Qt's own SVG icon engine, so the program shows the same pixels without loading the SVG renderer
// at every start. Usage: cotacao_render_icon SVG OUTPUT_FOLDER SIZE...

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: cotacao_render_icon SVG OUTPUT_FOLDER SIZE...\n");
        return 2;
    }
    const QIcon icon(args.at(1));
    const QDir output(args.at(2));
    for (qsizetype i = 3; i < args.size(); ++i) {
        // The size as given names the file, so "016" sorts before "128".
        const int size = args.at(i).toInt();
        const QPixmap pixmap = icon.pixmap(QSize(size, size));
        // A missing SVG engine gives an empty picture; the build must stop rather than ship it.
        if (pixmap.isNull() || pixmap.size() != QSize(size, size)) {
            std::fprintf(stderr, "cannot draw %s at %d px (is the Qt SVG icon engine installed?)\n",
                         qPrintable(args.at(1)), size);
            return 1;
        }
        const QString file = output.filePath(QStringLiteral("cotacao-%1.png").arg(args.at(i)));
        if (!pixmap.save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
