#pragma once

#include <QString>

// The progress window's caption for each phase of the product files.
inline const QString kCaptionConvertendo = QStringLiteral("Convertendo arquivo de produtos...");
inline const QString kCaptionIndexando = QStringLiteral("Indexando o arquivo de produtos...");
inline const QString kCaptionGravando = QStringLiteral("Gravando dados dos produtos...");
inline const QString kCaptionCarregandoProdutos = QStringLiteral("Carregando dados dos produtos...");
inline const QString kCaptionCarregandoEspecificacoes = QStringLiteral("Carregando as especificações dos produtos...");

// done * 100 / total, truncated; in 64 bits because done * 100 leaves the 32-bit range on big bids.
inline int progressPercent(qint64 done, qint64 total)
{
    return int(done * 100 / total);
}
