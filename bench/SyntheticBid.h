#pragma once

// A bid as large as the benches need, written as the buyer's files: names, units and description
// lines about as long as a real bid's, so the report pages are as full.

#include "products/WorkingFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool writeSyntheticBid(const QString& folder, long products, long descriptions)
{
    const QByteArray regmed = "UN UNIDADE\r\nCX CAIXA\r\nRM RESMA\r\n";
    const char* units[] = {"UN", "CX", "RM"};
    QByteArray regout;
    for (long p = 0; p < products; ++p) {
        regout += QByteArray::number(p + 1) + "," + QByteArray::number(p + 1) + ",PAPEL SULFITE A4 75 G N\xba " +
                  QByteArray::number(p + 1) + "," + units[p % 3] + "," + QByteArray::number((p % 997) + 0.5, 'f', 3) +
                  ",\r\n";
    }
    QByteArray regdes;
    for (long d = 0; d < descriptions; ++d) {
        regdes += QByteArray::number(d % products + 1) + ",\"ESPECIFICA\xc7\xc3O " + QByteArray::number(d) +
                  ", COR AZUL, EMBALAGEM COM 500 FOLHAS\"\r\n";
    }
    const QDir dir(folder);
    return writeFile(dir.filePath(kRegmedFile), regmed) && writeFile(dir.filePath(kRegoutFile), regout) &&
           writeFile(dir.filePath(kRegdesFile), regdes);
}
