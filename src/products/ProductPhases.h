#pragma once

#include "common/ProgressReporter.h"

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

// Moves the bar as a loop over `total` rows goes, telling the window only when the percentage
// changes: the window skips an unchanged value anyway, and a division per row is not free on a
// big bid.
class ProgressSteps
{
public:
    ProgressSteps(ProgressReporter& progress, qint64 total) : m_progress(progress), m_total(total) {}

    // The bar at progressPercent(done, total).
    void at(qint64 done)
    {
        if (done < m_next)
            return;
        const int percent = progressPercent(done, m_total);
        if (percent != m_last) {
            m_progress.setPosition(percent);
            m_last = percent;
        }
        // The first count whose percentage is above this one.
        m_next = ((qint64(percent) + 1) * m_total + 99) / 100;
    }

private:
    ProgressReporter& m_progress;
    qint64 m_total;
    qint64 m_next = 0;
    int m_last = -1;
};
