/*
 * Runs command-line PDF tools and turns their output into values that tests can compare. The tools
 * are all started by run(), which returns an empty string on failure, so the parsers need no
 * branch for it and end with an empty result. readPdfPages() and pdfCatalog() pass the caller's
 * error on to run() and add a message of their own where it set none. renderPdfPage() goes through
 * an image file instead, and inkBox() measures such a picture.
 */
#include "PdfText.h"

#include "Wine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

constexpr double kCmPerPoint = 2.54 / 72.0;

// Poppler's and qpdf's tools of this machine; under Wine, Linux's own, handed Linux paths.
QString run(const QString& program, const QStringList& arguments, QString* error)
{
    if (runningUnderWine()) {
        QByteArray output;
        QByteArray errors;
        const int code = runHostProgram(program, arguments, &output, &errors);
        if (code != 0) {
            if (error)
                *error = program + QStringLiteral(" failed (%1): ").arg(code) + QString::fromLocal8Bit(errors);
            return QString();
        }
        return QString::fromUtf8(output);
    }
    QProcess process;
    process.start(program, arguments);
    // Exit status and code mean something only once the process has finished, so the wait comes
    // first. A tool that cannot start, or needs over 30 seconds, fails there.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = program + QStringLiteral(" failed: ") + process.errorString() + QLatin1Char(' ') +
                     QString::fromLocal8Bit(process.readAllStandardError());
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

const PdfWord* PdfPage::word(const QString& text) const
{
    for (const PdfWord& w : words) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

QList<PdfPage> readPdfPages(const QString& path, QString* error)
{
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), hostPath(path), QStringLiteral("-")}, error);
    QList<PdfPage> pages;
    QXmlStreamReader xml(html);
    // atEnd() is also true after a parse error, so the empty output of a failed run soon ends the
    // loop, and broken XML keeps the pages read so far.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        auto cm = [&](const char* name) { return attributes.value(QLatin1String(name)).toDouble() * kCmPerPoint; };
        if (xml.name() == QLatin1String("page")) {
            pages.append(PdfPage{cm("width"), cm("height"), {}});
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            PdfWord word{QString(), cm("xMin"), cm("yMin"), cm("xMax"), cm("yMax")};
            word.text = xml.readElementText();
            pages.last().words.append(word);
        }
    }
    // A message already set by run() names the cause and is kept; this one is for output that held
    // no page.
    if (pages.isEmpty() && error && error->isEmpty())
        *error = QStringLiteral("no pages in ") + path;
    return pages;
}

QString pdfInfoField(const QString& path, const QString& field)
{
    const QString info = run(QStringLiteral("pdfinfo"), {hostPath(path)}, nullptr);
    // Multiline mode ties ^ and $ to single lines, so "Pages" finds "3" in "Pages:  3" anywhere in
    // the output; an absent field gives an empty string.
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(field) +
                                      QStringLiteral(":\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

QString pdfStructureText(const QString& path)
{
    return run(QStringLiteral("pdfinfo"), {QStringLiteral("-struct-text"), hostPath(path)}, nullptr);
}

QString pdfFonts(const QString& path)
{
    return run(QStringLiteral("pdffonts"), {hostPath(path)}, nullptr);
}

QJsonObject pdfCatalog(const QString& path, QString* error)
{
    const QString json = run(QStringLiteral("qpdf"),
                             {QStringLiteral("--json=2"), QStringLiteral("--json-key=qpdf"), hostPath(path)}, error);
    // The key holds an array with the objects in its second element. The trailer's /Root is a
    // reference such as "1 0 R", which leads to the entry "obj:1 0 R". A missing step gives an
    // empty value, down to the catalog.
    const QJsonArray parts = QJsonDocument::fromJson(json.toUtf8()).object().value(QLatin1String("qpdf")).toArray();
    const QJsonObject objects = parts.at(1).toObject();
    const QString root = objects.value(QLatin1String("trailer"))
                             .toObject()
                             .value(QLatin1String("value"))
                             .toObject()
                             .value(QLatin1String("/Root"))
                             .toString();
    const QJsonObject catalog =
        objects.value(QStringLiteral("obj:") + root).toObject().value(QLatin1String("value")).toObject();
    if (catalog.isEmpty() && error && error->isEmpty())
        *error = QStringLiteral("qpdf found no catalog in ") + path;
    return catalog;
}

QImage renderPdfPage(const QString& path, int page, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    const QString number = QString::number(page);
    // With -singlefile the page number stays out of the file name, so the result is exactly the
    // prefix and .pgm.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), number,
         QStringLiteral("-l"), number, QStringLiteral("-singlefile"), hostPath(path), hostPath(prefix)},
        nullptr);
    // The image is loaded here, before `dir` removes its folder on return.
    return QImage(prefix + QStringLiteral(".pgm"));
}

QRect inkBox(const QImage& image, const QRect& window)
{
    QRect box;
    // Clipping keeps pixel() inside the image; a null image leaves nothing to loop over.
    const QRect inside = window.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Grey 127 counts as ink, 128 does not. Dark pixels at (3, 5) and (7, 6) give a box at
            // (3, 5), 5 wide and 2 high.
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}
