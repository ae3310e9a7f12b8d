#pragma once

#include "pricememory/PriceMemoryTypes.h"
#include "pricememory/PriceStore.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

// A memory in a folder of its own, under a home that the test may make unwritable or full.
class TempPriceStore
{
public:
    TempPriceStore() : m_store(m_dir.filePath(QStringLiteral("cotacao/precos.sqlite"))) {}
    PriceStore& store() { return m_store; }
    QString path() const { return m_store.path(); }
    QString folder() const { return m_dir.filePath(QStringLiteral("cotacao")); }

private:
    QTemporaryDir m_dir;
    PriceStore m_store;
};

inline BidProduct bidProduct(qint32 code, const QString& name, const QString& unit, const QString& description,
                             TenThousandths price, const QString& brand = {})
{
    return {code, name, unit, description, price, brand};
}

inline BidHeader bidHeader(const QString& buyer, const QString& process, const QDate& date = QDate(2026, 3, 10))
{
    return {buyer, process, date};
}

// `count` products of different goods, each priced `price` and branded `brand`: what the store
// tests record when the words do not matter.
QList<BidProduct> numberedProducts(int count, const QString& brand, TenThousandths price = 12345);

// How many prices the memory holds for the bid, and how many distinct brands among them.
struct BidContents
{
    int entries = 0;
    int brands = 0;
};
BidContents bidContents(PriceStore& store, const QString& buyer, const QString& process);
// Rows of a table of the memory's file, counted.
int rowCount(PriceStore& store, const char* table);

// Why the memory cannot be made on a read-only disk, as the box says it. Windows tells no reason
// when a folder cannot be made (and Wine turns a read-only disk into a permission), so the box
// there says what is likeliest.
inline QString readOnlyDiskReason()
{
#ifdef Q_OS_WIN
    return QStringLiteral("sem permissão de gravação");
#else
    return QStringLiteral("o disco só permite leitura");
#endif
}
