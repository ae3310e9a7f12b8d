/*
 * Builds the texts of command failures. IoError pairs a numeric code with an English text,
 * fromErrno maps system errors onto those codes, and saveFailed rewords an error for a file the
 * user chose, picking the Portuguese reason by code. ioErrorText and reasonInPortuguese cover the
 * same codes, so a new one needs a case in both.
 */
#include "CommandError.h"

#include <QDir>

#include <cerrno>
#include <utility>

namespace {

// The platform's number for a failing device, for system errors that have no text of their own.
constexpr int kGeneralFailure = 31;

QString ioErrorText(int code)
{
    switch (code) {
    case IoError::FileNotFound:
        return QStringLiteral("File not found");
    case IoError::PathNotFound:
        return QStringLiteral("Path not found");
    case IoError::AccessDenied:
        return QStringLiteral("File access denied");
    case IoError::ReadBeyondEnd:
        return QStringLiteral("Read beyond end of file");
    case IoError::DiskFull:
        return QStringLiteral("Disk full");
    default:
        return QStringLiteral("I/O error %1").arg(code);
    }
}

QString reasonInPortuguese(int code)
{
    switch (code) {
    case IoError::FileNotFound:
        return QStringLiteral("arquivo não encontrado");
    case IoError::PathNotFound:
        return QStringLiteral("pasta não encontrada");
    case IoError::AccessDenied:
        return QStringLiteral("acesso negado");
    case IoError::ReadBeyondEnd:
        return QStringLiteral("o arquivo terminou antes do esperado");
    case IoError::DiskFull:
        return QStringLiteral("disco cheio");
    default:
        return QStringLiteral("erro de entrada e saída %1").arg(code);
    }
}

const QString kSaveFailed = QStringLiteral("Não foi possível gravar %1: %2.");

} // namespace

CommandError::CommandError(QString text) : m_text(std::move(text)) {}

QString CommandError::boxText() const
{
    // Only "." counts as an ending: a text ending in "?" becomes "?.".
    return m_text.endsWith(QLatin1Char('.')) ? m_text : m_text + QLatin1Char('.');
}

CommandError CommandError::invalidInteger(const QString& text)
{
    return CommandError(QStringLiteral("''%1'' is not a valid integer value").arg(text));
}

CommandError CommandError::listIndexOutOfBounds(int index)
{
    return CommandError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

IoError::IoError(int code) : CommandError(ioErrorText(code)), m_code(code) {}

IoError IoError::fromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return IoError(FileNotFound);
    case ENOTDIR:
        return IoError(PathNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ELOOP:
        return IoError(AccessDenied);
    case ENOSPC:
#ifdef EDQUOT // Windows reports a quota as a full disk itself
    case EDQUOT:
#endif
    // A file over the size limit is reported as a full disk too.
    case EFBIG:
        return IoError(DiskFull);
    default:
        break;
    }
    // An unmapped number that happens to be one of the platform's own codes (EIO is 5) would
    // show that code's text.
    switch (error) {
    // These are errno values the first switch did not map, compared with our codes only for a
    // clash. EIO (5) equals AccessDenied, so it becomes 31 and reads "I/O error 31" instead of
    // "File access denied".
    case FileNotFound:
    case PathNotFound:
    case AccessDenied:
    case ReadBeyondEnd:
    case DiskFull:
        return IoError(kGeneralFailure);
    default:
        return IoError(error);
    }
}

CommandError saveFailed(const QString& path, const CommandError& error)
{
    QString reason = error.text();
    // Needs the original object: an IoError copied into a plain CommandError would lose its code
    // and keep the English text.
    if (const auto* io = dynamic_cast<const IoError*>(&error))
        reason = reasonInPortuguese(io->code());
    // The template adds its own full stop, so a reason ending in one would show two.
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    // The two-argument arg() fills both places in one pass, so a "%2" inside the path stays as it
    // is.
    return CommandError(kSaveFailed.arg(QDir::toNativeSeparators(path), reason));
}
