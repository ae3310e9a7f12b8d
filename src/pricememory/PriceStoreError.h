#pragma once

#include "common/CommandError.h"

// A price memory that cannot do what was asked. The bid's own work never depends on it: the
// command layer shows the text and goes on.
class PriceStoreError : public CommandError
{
public:
    enum class Kind
    {
        Damaged,      // the file is not a database, or not ours: it is set aside and a new one started
        NoSpace,      // the disk is full
        NotWritable,  // the folder or the file takes no writes
        Busy,         // another window held the memory past the wait
        NewerVersion, // written by a later version of the program
        Other,
    };

    PriceStoreError(Kind kind, QString text);
    Kind kind() const { return m_kind; }

    // A file or folder of the memory in `folder` that the system refused to write, by its errno.
    static PriceStoreError fromSystemError(const QString& folder, int error);

private:
    Kind m_kind;
};

inline const QString kPriceMemoryDamaged =
    QStringLiteral("O histórico de preços estava danificado e foi guardado como %1. Um novo histórico foi iniciado.");
inline const QString kPriceMemoryNoSpace = QStringLiteral("Não há espaço em disco para gravar o histórico de preços.");
inline const QString kPriceMemoryNotWritable = QStringLiteral("O histórico de preços não pode ser gravado em %1: %2.");
inline const QString kPriceMemoryBusy =
    QStringLiteral("O histórico de preços está em uso por outra janela do programa. Tente de novo.");
inline const QString kPriceMemoryNewer =
    QStringLiteral("O histórico de preços foi gravado por uma versão mais nova do programa.");
inline const QString kPriceMemoryFailed = QStringLiteral("Erro no histórico de preços: %1.");
inline const QString kPriceMemoryNotSetAside =
    QStringLiteral("O histórico de preços está danificado e não pôde ser guardado como %1. %2");
