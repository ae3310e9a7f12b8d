/*
 * Maps a report's face name to an installed family and builds the unhinted outline font used for
 * measuring.
 */
#include "ReportFonts.h"

#include <QHash>

QString reportFontFamily(const QString& face)
{
#ifdef Q_OS_WIN
    // The faces the reports name are Windows' own.
    return face;
#else
    static const QHash<QString, QString> substitutes = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
    };
    // The keys are lower case, so the name is trimmed and lowered for the lookup; a face without
    // an entry comes back as it was given.
    return substitutes.value(face.trimmed().toLower(), face);
#endif
}

QFont reportFont(const QString& face, int size)
{
    QFont font(reportFontFamily(face));
    font.setPointSize(size);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}
