#include "QtTextsInPortuguese.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Texts that Debian's Qt 6.4 Portuguese translation does not have yet: the type column of the
// file dialogs read "Folder", "File" and "Drive".
class MissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        static const struct
        {
            const char* source;
            const char* text;
        } texts[] = {
            {"Folder", "Pasta"},  {"File", "Arquivo"},    {"%1 File", "Arquivo %1"},
            {"Drive", "Unidade"}, {"Shortcut", "Atalho"}, {"Unknown", "Desconhecido"},
        };
        for (const auto& entry : texts) {
            if (qstrcmp(entry.source, sourceText) == 0)
                return QString::fromUtf8(entry.text);
        }
        return QString();
    }
};

// The file dialog's date column, written with the default locale.
class LocalDates : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.column() == kDateColumn && role == Qt::DisplayRole) {
            const QFileInfo info(QIdentityProxyModel::data(index, QFileSystemModel::FilePathRole).toString());
            if (info.exists())
                return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int kDateColumn = 3;
};

} // namespace

void installQtTextsInPortuguese()
{
    auto* qtTexts = new QTranslator(QCoreApplication::instance());
    if (qtTexts->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    // Installed last, so asked first; it answers only what the other leaves in English.
    QCoreApplication::installTranslator(new MissingQtTexts(QCoreApplication::instance()));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void showDatesInPortuguese(QFileDialog& dialog)
{
    // A native dialog ignores it and follows the desktop's own language.
    dialog.setProxyModel(new LocalDates(&dialog));
}
