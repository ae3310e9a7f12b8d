#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// A price held as a whole number of ten-thousandths of a real: the four decimals the bid's prices
// have, compared and stored without a double's rounding.
using TenThousandths = qint64;

TenThousandths tenThousandthsFromValor(double valor);
double valorFromTenThousandths(TenThousandths price);

// One product as the memory takes it in and as the open bid offers it for matching.
struct BidProduct
{
    qint32 code = 0; // the buyer's code
    QString name;
    QString unit;
    QString description; // the description lines joined by blanks
    TenThousandths price = 0;
    QString brand;
};

// Who asked and when: the bid a set of prices answered.
struct BidHeader
{
    QString buyer;
    QString process;
    QDate date;
};

struct StoredBid
{
    qint64 id = 0;
    BidHeader header;
    QDateTime recordedAt;
    int entries = 0;
};

struct PriceListSummary
{
    int entries = 0;
    QDateTime importedAt; // invalid when no list was imported
};

// A row of the supplier's own price list.
struct PriceListEntry
{
    QString code; // the supplier's own code, as the list writes it
    QString name;
    QString unit;
    QString description;
    TenThousandths price = 0;
    QString brand;
};

// How a remembered price came to be offered for a product, best first.
enum class MatchKind
{
    SameCode,
    SameDescription,
    Similar,
};

// "mesmo código", "mesma descrição", or the score as a percentage ("87%").
QString matchKindText(MatchKind kind, int percent);

inline const QString kPriceListOrigin = QStringLiteral("Tabela de preços");

struct PriceCandidate
{
    MatchKind kind = MatchKind::Similar;
    int percent = 0; // 100 for the same code or description
    TenThousandths price = 0;
    QString brand;
    // The candidate's own product, as it was recorded.
    QString name;
    QString unit;
    QString description;
    // "Processo 045/2026 — PREFEITURA ... — 12/03/2026", or kPriceListOrigin.
    QString origin;
    QDate date;
    qint64 bidId = 0; // 0 for the price list

    QString kindText() const { return matchKindText(kind, percent); }
};

struct ProductSuggestions
{
    qsizetype productIndex = 0; // into the list of products matched
    qint32 code = 0;
    QList<PriceCandidate> candidates; // best first; never empty
};
