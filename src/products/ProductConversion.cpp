#include "ProductConversion.h"

#include "common/AnsiText.h"
#include "common/Conversions.h"
#include "common/Medium.h"
#include "common/ProgressReporter.h"
#include "common/TextLines.h"
#include "products/FieldReader.h"
#include "products/ProductPhases.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"

#include <QHash>
#include <QStringList>

namespace {

// regmed.txt by column: the code in columns 1-2, the name from column 4.
dad_unid parseRegmedLine(QByteArrayView line)
{
    dad_unid unit;
    unit.codigo = ansiField(line.first(qMin<qsizetype>(2, line.size())), dad_unid::CodigoLength);
    const QByteArrayView rest = line.sliced(qMin<qsizetype>(3, line.size()));
    QByteArray name = rest.first(qMin<qsizetype>(dad_unid::UnidadeLength, rest.size())).toByteArray();
    // dados.cot splits at every comma, so a comma in a unit name would shift the quantity, brand and
    // price of the product. It becomes ";", which the working file does not split on.
    name.replace(',', ';');
    unit.unidade = fromAnsi(name);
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
using UnitNames = QHash<quint32, QString>;

UnitNames loadUnits(QuotationState& state, const Medium& medium)
{
    const QByteArray bytes = medium.readAll(kRegmedFile);
    const QVector<QByteArrayView> lines = listLineViews(bytes);
    state.qt_unid = qint32(lines.size());
    state.mat_unid.clear();
    state.mat_unid.resize(state.qt_unid);
    UnitNames names;
    for (qint32 i = 0; i < state.qt_unid; ++i) {
        state.mat_unid[i] = parseRegmedLine(lines.at(i));
        names.insert(unitKey(lines.at(i).first(qMin<qsizetype>(dad_unid::CodigoLength, lines.at(i).size()))),
                     state.mat_unid.at(i).unidade);
    }
    return names;
}

dad_prod parseRegoutLine(QByteArrayView line, const UnitNames& units)
{
    ByteFieldReader fields(line);
    dad_prod product;
    parseNumber(fields.take(), product.codigo);
    fields.take();
    product.nome = ansiField(fields.take(), dad_prod::NomeLength);
    // The unit code stands by position and the character after it is skipped unseen.
    const QByteArrayView unitCode = fields.peek(2);
    fields.skip(3);
    parseNumber(fields.take(), product.quant);
    product.unidade = units.value(unitKey(unitCode));
    return product;
}

// Copies dados.cot to dados.bak through the atomic writer: a failure leaves both files as they were
// and stops the command before anything is replaced.
void backUpWorkingFile(const Medium& medium)
{
    const QByteArray bytes = medium.readAll(kDadosFile);
    auto backup = medium.replace(kDadosBackupFile);
    backup->writeBytes(bytes);
    backup->commit();
}

} // namespace

bool workingFileHoldsQuotes(const Medium& medium)
{
    if (!medium.exists(kDadosFile))
        return false;
    const QByteArray bytes = medium.readAll(kDadosFile);
    QByteArray scratch;
    for (const QByteArrayView line : textLineViews(bytes)) {
        if (dadosLineHoldsQuote(withoutStrayCr(line, scratch)))
            return true;
    }
    return false;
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
    const QVector<QByteArrayView> regout = listLineViews(bytes);
    const qint32 n = qint32(regout.size());
    // qt_prod is left alone: the load that follows every conversion sets it.
    state.mat_prod.clear();
    state.mat_prod.resize(n);
    for (qint32 i = 0; i < n; ++i) {
        state.mat_prod[i] = parseRegoutLine(regout.at(i), units);
        progress.setPosition(progressPercent(i + 1, n));
    }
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
