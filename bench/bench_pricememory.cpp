// Times the price memory on a supplier with a long history: 1,000,000 recorded prices from 200
// generated bids of 5,000 products by 40 buyers, each wording the same goods its own way. Prints
// the file's size; the recording of a 5,000-product proposal (a known buyer's, issued again, and a
// new buyer's, whose texts the index then merges); the matching of a 5,000-product bid from a known
// buyer and from a new one, and again after a bid was forgotten; the memory taken while matching;
// each figure with its target.
// Usage: bench_pricememory [memory file]   (default: a temporary folder; a given file that exists is
// reused, so the million prices are generated once)
// Targets: matching 1 s, recording 0.3 s, file 300 MB, memory while matching 150 MB.

#include "PriceMemoryGoods.h"

#include "common/CommandError.h"
#include "pricememory/PriceMatching.h"
#include "pricememory/PriceStore.h"
#include "pricememory/SqliteDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

constexpr int kBuyers = 40;
constexpr int kBidsPerBuyer = 5;
constexpr int kProductsPerBid = 5000;
constexpr int kCatalogueSize = 5500;

constexpr double kMatchTarget = 1.0;
constexpr double kRecordTarget = 0.3;
constexpr double kSizeTarget = 300;
constexpr long kMemoryTarget = 150;

using namespace PriceMemoryGoods;

QString buyerName(int buyer)
{
    if (buyer >= kBuyers)
        return QStringLiteral("AUTARQUIA ESTADUAL %1").arg(buyer);
    static const QStringList places = {"SERRA DOS MANACÁS",   "PEDRA AZUL", "RIO CLARO",    "BOA VISTA DO SUL",
                                       "SÃO JOSÉ DAS FLORES", "PORTO NOVO", "MONTE ALEGRE", "CAMPO BELO"};
    static const QStringList bodies = {"PREFEITURA MUNICIPAL DE ", "CÂMARA MUNICIPAL DE ", "SAAE DE ",
                                       "FUNDO MUNICIPAL DE SAÚDE DE ", "CONSÓRCIO INTERMUNICIPAL DE "};
    return bodies.at(buyer % bodies.size()) + places.at((buyer / bodies.size()) % places.size());
}

// A buyer's catalogue: its goods, in a fixed order, and the code it gives each.
QList<int> catalogueOf(int buyer, qsizetype goods)
{
    QList<int> indexes(goods);
    std::iota(indexes.begin(), indexes.end(), 0);
    QRandomGenerator random(5000 + buyer);
    std::shuffle(indexes.begin(), indexes.end(), random);
    indexes.resize(std::min<qsizetype>(kCatalogueSize, goods));
    return indexes;
}

QList<BidProduct> bidOf(int buyer, int bid, const QList<Good>& goods, bool priced)
{
    const QList<int> catalogue = catalogueOf(buyer, goods.size());
    const Style style = styleOf(buyer);
    QRandomGenerator random(quint32(buyer * 100 + bid));
    QList<int> positions(catalogue.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::shuffle(positions.begin(), positions.end(), random);
    positions.resize(std::min<qsizetype>(kProductsPerBid, positions.size()));
    std::sort(positions.begin(), positions.end());
    QList<BidProduct> products;
    products.reserve(positions.size());
    for (const int position : positions) {
        const Good& good = goods.at(catalogue.at(position));
        BidProduct product = describe(good, 1000 + position, style);
        if (priced) {
            // Prices rise about 6% a year and vary by 10% around that.
            const double drift = 1 + 0.06 * bid + (random.generateDouble() - 0.5) * 0.2;
            product.price = TenThousandths(double(good.basePrice) * drift) / 100 * 100;
            product.brand = QStringLiteral("MARCA %1").arg(good.kind);
        }
        products.append(product);
    }
    return products;
}

long megabytesOf(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong() / 1024;
    }
    return -1;
}

// The peak so far forgotten, so that the next figure is the matching's alone (Linux 4.0 and later).
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void report(const char* what, double seconds, double target)
{
    std::printf("  %-44s %7.3f s  (target %.1f s%s)\n", what, seconds, target, seconds <= target ? "" : ", OVER");
}

double fileMegabytes(const QString& path)
{
    qint64 bytes = 0;
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        bytes += QFileInfo(path + suffix).size();
    return double(bytes) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.filePath(QStringLiteral("precos.sqlite"));
    const QList<Good> goods = universe();

    try {
        if (!QFileInfo::exists(path)) {
            PriceStore store(path);
            QElapsedTimer timer;
            timer.start();
            for (int round = 0; round < kBidsPerBuyer; ++round) {
                for (int buyer = 0; buyer < kBuyers; ++buyer) {
                    const QDate date = QDate(2021, 1, 10).addDays(round * 365 + buyer * 7);
                    store.recordBid({buyerName(buyer),
                                     QStringLiteral("%1/%2").arg(buyer + 1, 3, 10, QLatin1Char('0')).arg(date.year()),
                                     date},
                                    bidOf(buyer, round, goods, true));
                }
            }
            std::printf("Generated %d bids of %d products in %.1f s\n", kBuyers * kBidsPerBuyer, kProductsPerBid,
                        double(timer.elapsed()) / 1000);
        }
        PriceStore store(path);
        store.read([](SqliteDatabase&) {});
        int prices = 0;
        for (const StoredBid& bid : store.bids())
            prices += bid.entries;
        std::printf("Price memory: %d prices in %lld bids, %lld goods of %lld kinds\n", prices,
                    qlonglong(store.bids().size()), qlonglong(goods.size()), qlonglong(kinds().size()));
        store.close();
        const double size = fileMegabytes(path);
        std::printf("  %-44s %7.1f MB (target %.0f MB%s)\n", "file size", size, kSizeTarget,
                    size <= kSizeTarget ? "" : ", OVER");

        // Recording: a new proposal, then the same one issued again, then a new buyer's, kept for the
        // matching below and forgotten after it.
        qint64 newBuyerBid = 0;
        {
            PriceStore recorder(path);
            recorder.read([](SqliteDatabase&) {});
            const QList<BidProduct> proposal = bidOf(3, kBidsPerBuyer, goods, true);
            const BidHeader header{buyerName(3), QStringLiteral("999/2026"), QDate(2026, 6, 1)};
            QElapsedTimer timer;
            timer.start();
            recorder.recordBid(header, proposal);
            report("record a 5,000-product proposal", double(timer.nsecsElapsed()) / 1e9, kRecordTarget);
            timer.restart();
            const qint64 proposalBid = recorder.recordBid(header, proposal);
            report("record it again (replacing it)", double(timer.nsecsElapsed()) / 1e9, kRecordTarget);
            recorder.forgetBid(proposalBid);
            // A buyer never seen: every text is new to the memory and its index.
            const QList<BidProduct> newBuyer = bidOf(kBuyers + 1, 0, goods, true);
            timer.restart();
            newBuyerBid =
                recorder.recordBid({buyerName(kBuyers + 1), QStringLiteral("998/2026"), QDate(2026, 6, 2)}, newBuyer);
            report("record a new buyer's 5,000-product proposal", double(timer.nsecsElapsed()) / 1e9, kRecordTarget);
            timer.restart();
            recorder.mergeIndexIfGrown();
            std::printf("  %-44s %7.3f s\n", "  then merge the index, as the proposal does",
                        double(timer.nsecsElapsed()) / 1e9);
        }

        // Matching: a known buyer's next bid (its codes), and a buyer the memory never saw; once more
        // after a bid was forgotten.
        const std::pair<int, const char*> runs[] = {
            {5, "match a known buyer's 5,000-product bid"},
            {kBuyers + 3, "match a new buyer's 5,000-product bid"},
            {-1, nullptr},
            {kBuyers + 3, "the same after a bid was forgotten"},
        };
        for (const auto& [buyer, what] : runs) {
            if (buyer < 0) {
                PriceStore(path).forgetBid(newBuyerBid);
                continue;
            }
            const QList<BidProduct> bid = bidOf(buyer, kBidsPerBuyer + 1, goods, false);
            PriceStore matcher(path);
            resetPeak();
            const long before = megabytesOf("VmRSS:");
            QElapsedTimer timer;
            timer.start();
            const QList<ProductSuggestions> suggestions = suggestionsFor(matcher, bid, buyerName(buyer));
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            report(what, seconds, kMatchTarget);
            int byKind[3] = {0, 0, 0};
            for (const ProductSuggestions& s : suggestions)
                ++byKind[int(s.candidates.front().kind)];
            const long peak = megabytesOf("VmHWM:");
            std::printf("    %lld of %lld products with a suggestion (best: %d same code, %d same description, %d "
                        "similar); peak memory %ld MB, %ld MB before (target %ld MB%s)\n",
                        qlonglong(suggestions.size()), qlonglong(bid.size()), byKind[0], byKind[1], byKind[2], peak,
                        before, kMemoryTarget, peak <= kMemoryTarget ? "" : ", OVER");
        }
    } catch (const CommandError& error) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(error.text()));
        return 1;
    }
    return 0;
}
