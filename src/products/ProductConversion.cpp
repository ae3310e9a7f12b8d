#include "ProductConversion.h"

#include "common/Conversions.h"
#include "common/Medium.h"
#include "common/ProgressReporter.h"
#include "products/FieldReader.h"
#include "products/ProductPhases.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"

#include <QStringList>

namespace {

// regmed.txt by column: the code in columns 1-2, the name from column 4.
dad_unid parseRegmedLine(const QString& line)
{
    dad_unid unit;
    unit.codigo = ansiField(QStringView(line).left(2), dad_unid::CodigoLength);
    QString name = ansiField(QStringView(line).mid(qMin<qsizetype>(3, line.size())), dad_unid::UnidadeLength);
    // dados.cot splits at every comma, so a comma in a unit name would shift the quantity, brand and
    // price of the product. It becomes ";", which the working file does not split on.
    name.replace(QLatin1Char(','), QLatin1Char(';'));
    unit.unidade = name;
    return unit;
}

void loadUnits(QuotationState& state, const Medium& medium)
{
    const QStringList lines = medium.readListLines(kRegmedFile);
    state.qt_unid = qint32(lines.size());
    state.mat_unid.clear();
    state.mat_unid.resize(state.qt_unid);
    for (qint32 i = 0; i < state.qt_unid; ++i)
        state.mat_unid[i] = parseRegmedLine(lines.at(i));
}

dad_prod parseRegoutLine(const QString& line, const QVector<dad_unid>& units)
{
    FieldReader fields(line);
    dad_prod product;
    le_numero(fields.take().toString(), product.codigo);
    fields.take();
    product.nome = ansiField(fields.take(), dad_prod::NomeLength);
    // The unit code stands by position and the character after it is skipped unseen.
    const QStringView unitCode = fields.peek(2);
    fields.skip(3);
    le_numero(fields.take().toString(), product.quant);

    // Every row is compared and the last equal one wins; case and blanks count.
    for (const dad_unid& unit : units) {
        if (unit.codigo == unitCode)
            product.unidade = unit.unidade;
    }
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
    const QStringList lines = medium.readLines(kDadosFile);
    for (const QString& line : lines) {
        const dad_prod product = parseDadosLine(line);
        if (product.valor > 0 || !retira_brancos(product.marca).isEmpty())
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
    loadUnits(state, medium);
    const QStringList regout = medium.readListLines(kRegoutFile);
    const qint32 n = qint32(regout.size());
    // qt_prod is left alone: the load that follows every conversion sets it.
    state.mat_prod.clear();
    state.mat_prod.resize(n);
    for (qint32 i = 0; i < n; ++i) {
        state.mat_prod[i] = parseRegoutLine(regout.at(i), state.mat_unid);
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
