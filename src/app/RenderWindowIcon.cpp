// Build step: draws the window icon from its SVG at the sizes an X11 window icon is sent at, with
// Qt's own SVG icon engine, and writes the pixels as a C++ source. The program then shows the same
// pixels without loading the SVG renderer, nor decoding a picture file (which made Qt load and try
// every image format plugin), at every start.
// With --ico, it writes the icon file a Windows program carries instead, one PNG a size.
// Usage: cotacao_render_icon [--ico] SVG OUTPUT SIZE...

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>

namespace {

void appendLittleEndian(QByteArray& bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

// An ICO file whose pictures are PNGs, as Windows reads them since Vista: a directory of the
// sizes, then the pictures.
QByteArray icoFile(const QList<QImage>& images)
{
    QList<QByteArray> pngs;
    for (const QImage& image : images) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        pngs.append(png);
    }
    QByteArray file;
    appendLittleEndian(file, 0, 2);
    appendLittleEndian(file, 1, 2);
    appendLittleEndian(file, quint32(images.size()), 2);
    quint32 offset = 6 + 16 * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int size = images.at(i).width();
        file.append(char(size >= 256 ? 0 : size)).append(char(size >= 256 ? 0 : size));
        appendLittleEndian(file, 0, 2);
        appendLittleEndian(file, 1, 2);
        appendLittleEndian(file, 32, 2);
        appendLittleEndian(file, quint32(pngs.at(i).size()), 4);
        appendLittleEndian(file, offset, 4);
        offset += quint32(pngs.at(i).size());
    }
    for (const QByteArray& png : pngs)
        file += png;
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments();
    const bool ico = args.size() > 1 && args.at(1) == QLatin1String("--ico");
    if (ico)
        args.removeAt(1);
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: cotacao_render_icon [--ico] SVG OUTPUT SIZE...\n");
        return 2;
    }
    const QIcon icon(args.at(1));
    QList<QImage> images;
    QByteArray source = "// Drawn from cotacao.svg by cotacao_render_icon when the program was built.\n\n"
                        "#include \"app/WindowIconPictures.h\"\n\nnamespace {\n\n";
    QByteArray table = "const WindowIconPicture kPictures[] = {\n";
    for (qsizetype i = 3; i < args.size(); ++i) {
        const int size = args.at(i).toInt();
        const QPixmap pixmap = icon.pixmap(QSize(size, size));
        // A missing SVG engine gives an empty picture; the build must stop rather than ship it.
        if (pixmap.isNull() || pixmap.size() != QSize(size, size)) {
            std::fprintf(stderr, "cannot draw %s at %d px (is the Qt SVG icon engine installed?)\n",
                         qPrintable(args.at(1)), size);
            return 1;
        }
        // Unpremultiplied, as a picture file would have been read back: the icon gets the same
        // pixels either way.
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        images.append(image);
        const QByteArray name = "k" + QByteArray::number(size);
        source += "const quint32 " + name + "[] = {";
        for (int y = 0; y < size; ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < size; ++x)
                source += ((x % 8) ? " 0x" : "\n    0x") + QByteArray::number(line[x], 16).rightJustified(8, '0') + ',';
        }
        source += "\n};\n\n";
        table += "    {" + QByteArray::number(size) + ", " + name + "},\n";
    }
    source += table + "};\n\n} // namespace\n\nstd::span<const WindowIconPicture> windowIconPictures()\n{\n"
                      "    return kPictures;\n}\n";
    if (ico)
        source = icoFile(images);
    QFile output(args.at(2));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(source) != source.size() ||
        !output.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
