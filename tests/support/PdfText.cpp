#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

constexpr double kCmPerPoint = 2.54 / 72.0;

QString run(const QString& program, const QStringList& arguments, QString* error)
{
    QProcess process;
    process.start(program, arguments);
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
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}, error);
    QList<PdfPage> pages;
    QXmlStreamReader xml(html);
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
    if (pages.isEmpty() && error && error->isEmpty())
        *error = QStringLiteral("no pages in ") + path;
    return pages;
}

QString pdfInfoField(const QString& path, const QString& field)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path}, nullptr);
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(field) +
                                      QStringLiteral(":\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

QString pdfFonts(const QString& path)
{
    return run(QStringLiteral("pdffonts"), {path}, nullptr);
}
