/*
 * Makes numbered products for the store tests and counts what a store holds, by running SQL inside
 * PriceStore::read.
 */
#include "MemoryFixtures.h"

#include "pricememory/SqliteDatabase.h"

QList<BidProduct> numberedProducts(int count, const QString& brand, TenThousandths price)
{
    QList<BidProduct> products;
    products.reserve(count);
    for (int i = 1; i <= count; ++i)
        products.append(bidProduct(i, QStringLiteral("PRODUTO %1").arg(i), QStringLiteral("UNIDADE"),
                                   QStringLiteral("DESCRICAO DO PRODUTO NUMERO %1").arg(i), price, brand));
    return products;
}

BidContents bidContents(PriceStore& store, const QString& buyer, const QString& process)
{
    BidContents contents;
    store.read([&](SqliteDatabase& db) {
        // An aggregate without GROUP BY gives one row even when no bid matches, so an unknown bid
        // counts as zero entries and zero brands.
        SqliteStatement statement(db, "SELECT count(*), count(DISTINCT e.brand) FROM entries e "
                                      "JOIN bids b ON b.id = e.bid_id WHERE b.buyer = ? AND b.process = ?");
        statement.bind(1, buyer).bind(2, process);
        if (statement.step())
            contents = {int(statement.integer(0)), int(statement.integer(1))};
    });
    return contents;
}

int rowCount(PriceStore& store, const char* table)
{
    int count = 0;
    // SQL cannot bind a table name as a parameter, so it is joined into the text and must be a
    // plain identifier.
    store.read([&](SqliteDatabase& db) {
        count = int(db.integer(QByteArray("SELECT count(*) FROM ").append(table).constData()));
    });
    return count;
}
