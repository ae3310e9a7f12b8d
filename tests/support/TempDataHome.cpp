#include "TempDataHome.h"

#include <QtGlobal>

TempDataHome::TempDataHome() : m_before(qgetenv("XDG_DATA_HOME")), m_wasSet(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    qputenv("XDG_DATA_HOME", m_dir.path().toLocal8Bit());
}

TempDataHome::~TempDataHome()
{
    if (m_wasSet)
        qputenv("XDG_DATA_HOME", m_before);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString TempDataHome::memoryPath() const
{
    return m_dir.filePath(QStringLiteral("cotacao/precos.sqlite"));
}
