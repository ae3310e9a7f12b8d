#include "ProductConversion.h"

#include "common/Conversions.h"
#include "common/Medium.h"
#include "common/ProgressReporter.h"
#include "common/TextLines.h"
#include "products/FieldReader.h"
#include "products/ProductPhases.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"

#include <QHash>

namespace {

// regmed.txt by column: the code in columns 1-2, the name from column 4.
dad_unid parseRegmedLine(QByteArrayView line)
{
    dad_unid unit;
    unit.codigo.setBytes(line.first(qMin<qsizetype>(dad_unid::CodigoLength, line.size())));
    unit.unidade.setBytes(line.sliced(qMin<qsizetype>(3, line.size())));
    // dados.cot splits at every comma, so a comma in a unit name would shift the quantity, brand and
    // price of the product. It becomes ";", which the working file does not split on.
    QByteArray name = unit.unidade.bytes().toByteArray();
    if (name.contains(',')) {
        name.replace(',', ';');
        unit.unidade.setBytes(name);
    }
    return unit;
}

// The unit code as it stands in both files: up to two bytes, told apart by their number too.
quint32 unitKey(QByteArrayView code)
{
    quint32 key = quint32(code.size()) << 16;
    for (qsizetype i = 0; i < code.size(); ++i)
        key |= quint32(static_cast<unsigned char>(code[i])) << (8 * (1 - i));
    return key;
}

// The unit of each code. A code listed twice names its last row's unit: the lookup once compared
// every row and kept the last equal one (case and blanks count).
using UnitNames = QHash<quint32, ShortString<dad_prod::UnidadeLength>>;

UnitNames loadUnits(QuotationState& state, const Medium& medium)
{
    const QByteArray bytes = medium.readAll(kRegmedFile);
    ListLineReader lines(bytes);
    state.qt_unid = qint32(lines.count());
    QVector<dad_unid> rows;
    rows.reserve(state.qt_unid);
    UnitNames names;
    QByteArrayView line;
    while (lines.next(line)) {
        const dad_unid& unit = rows.emplace_back(parseRegmedLine(line));
        names.insert(unitKey(unit.codigo.bytes()), unit.unidade);
    }
    state.mat_unid = std::move(rows);
    return names;
}

void readRegoutFields(QByteArrayView line, const UnitNames& units, dad_prod& product)
{
    ByteFieldReader fields(line);
    parseNumber(fields.take(), product.codigo);
    fields.take();
    product.nome.setBytes(fields.take());
    // The unit code stands by position and the character after it is skipped unseen.
    const QByteArrayView unitCode = fields.peek(2);
    fields.skip(3);
    parseNumber(fields.take(), product.quant);
    product.unidade = units.value(unitKey(unitCode));
}

} // namespace

void backUpWorkingFile(const Medium& medium)
{
    const QByteArray bytes = medium.readAll(kDadosFile);
    auto backup = medium.replace(kDadosBackupFile);
    backup->writeBytes(bytes);
    backup->commit();
}

bool workingFileHoldsQuotes(const Medium& medium)
{
    if (!medium.exists(kDadosFile))
        return false;
    // Gone through in pieces: the file is only looked at, and a buffer of its size would be new
    // memory taken from the system at every conversion.
    bool quoted = false;
    TextLinePieces lines;
    const TextLinePieces::LineHandler look = [&](QByteArrayView line) { quoted = quoted || dadosLineHoldsQuote(line); };
    medium.readPieces(kDadosFile, 64 * 1024, 1, [&](int, QByteArrayView piece) {
        if (!quoted)
            lines.feed(piece, look);
    });
    lines.finish(look);
    return quoted;
}

void cria_tab_produtos(QuotationState& state, const Medium& medium, ProgressReporter& progress, ConversionMode mode)
{
    if (workingFileHoldsQuotes(medium)) {
        if (mode == ConversionMode::KeepQuotedWork) {
            // The file is the supplier's work and reads as a working file: the flag follows it for
            // this run. cliente.cot is not rewritten, since the record in memory may be the empty
            // one a damaged cliente.cot left behind.
            state.cabecalho.produtos_ok = 1;
            return;
        }
        backUpWorkingFile(medium);
    }

    progress.beginPhase(kCaptionConvertendo);
    const UnitNames units = loadUnits(state, medium);
    const QByteArray bytes = medium.readAll(kRegoutFile);
    ListLineReader regout(bytes);
    const qint32 n = qint32(regout.count());
    // qt_prod is left alone: the load that follows every conversion sets it.
    QVector<dad_prod> rows;
    rows.reserve(n);
    ProgressSteps steps(progress, n);
    QByteArrayView line;
    while (regout.next(line)) {
        readRegoutFields(line, units, rows.emplace_back());
        steps.at(rows.size());
    }
    state.mat_prod = std::move(rows);
    progress.close();

    progress.beginPhase(kCaptionIndexando);
    progress.close();

    progress.beginPhase(kCaptionGravando);
    writeDadosFile(state.mat_prod, n, medium, progress);
    state.cabecalho.produtos_ok = 1;
    medium.writeRecord(kClienteFile, state.cabecalho.toRecord());
    state.descarrega_matriz();
    progress.close();
}

bool precisaConverter(const QuotationState& state, const Medium& medium)
{
    return state.cabecalho.produtos_ok == 0 || !medium.exists(kDadosFile);
}
