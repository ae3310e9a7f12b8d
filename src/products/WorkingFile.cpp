#include "WorkingFile.h"

#include "common/CommandError.h"
#include "common/Conversions.h"
#include "common/Medium.h"
#include "common/ProgressReporter.h"
#include "products/FieldReader.h"
#include "products/ProductPhases.h"
#include "products/QuotationState.h"

#include <QStringList>

namespace {

qint32 readInteger(QStringView text)
{
    qint32 value = 0;
    le_numero(text.toString(), value);
    return value;
}

double readReal(QStringView text)
{
    double value = 0;
    le_numero(text.toString(), value);
    return value;
}

void loadProducts(QuotationState& state, const Medium& medium, ProgressReporter& progress)
{
    progress.beginPhase(kCaptionCarregandoProdutos);
    const QStringList lines = medium.readLines(kDadosFile);
    state.qt_prod = qint32(lines.size());
    state.mat_prod.clear();
    state.mat_prod.resize(state.qt_prod);
    for (qint32 i = 0; i < state.qt_prod; ++i) {
        state.mat_prod[i] = parseDadosLine(lines.at(i));
        progress.setPosition(progressPercent(i + 1, state.qt_prod));
    }
    progress.close();
}

void loadSpecifications(QuotationState& state, const QStringList& lines, ProgressReporter& progress)
{
    state.qt_espec = qint32(lines.size());
    state.mat_espec.clear();
    state.mat_espec.resize(state.qt_espec);
    for (qint32 i = 0; i < state.qt_espec; ++i) {
        state.mat_espec[i] = parseRegdesLine(lines.at(i));
        progress.setPosition(progressPercent(i + 1, state.qt_espec));
    }
    progress.close();
}

void loadDescriptions(QuotationState& state, const QStringList& lines)
{
    state.qt_tipop = qint32(lines.size());
    state.mat_tipop.clear();
    state.mat_tipop.resize(state.qt_tipop);
    for (qint32 i = 0; i < state.qt_tipop; ++i) {
        const dad_espec line = parseRegdesLine(lines.at(i));
        state.mat_tipop[i] = dad_tipop{line.codigo, line.espec};
    }
}

// The same file by the same rule: the texts are shared with the specification rows, not copied.
void copyDescriptions(QuotationState& state)
{
    state.qt_tipop = state.qt_espec;
    state.mat_tipop.clear();
    state.mat_tipop.resize(state.qt_tipop);
    for (qint32 i = 0; i < state.qt_tipop; ++i)
        state.mat_tipop[i] = dad_tipop{state.mat_espec.at(i).codigo, state.mat_espec.at(i).espec};
}

} // namespace

QString dadosLine(const dad_prod& product)
{
    QString line;
    line.reserve(64 + product.nome.size() + product.unidade.size() + product.marca.size());
    line += retira_brancos(num_inteiro(product.codigo));
    line += QLatin1String(",1,");
    line += retira_brancos(product.nome);
    line += QLatin1Char(',');
    line += retira_brancos(product.unidade);
    line += QLatin1Char(',');
    line += retira_brancos(num_fixo(product.quant, 8, 3));
    line += QLatin1Char(',');
    line += product.marca;
    line += QLatin1Char(',');
    line += retira_brancos(num_fixo(product.valor, 9, 4));
    // Byte 26 ends a file for the line reader: one inside a name taken over from the buyer's list
    // would cut off every product after it at the next load, and the next save would lose them.
    line.replace(QChar(0x1A), QLatin1Char(' '));
    return line;
}

dad_prod parseDadosLine(const QString& line)
{
    FieldReader fields(line);
    dad_prod product;
    product.codigo = readInteger(fields.take());
    fields.take();
    product.nome = ansiField(fields.take(), dad_prod::NomeLength);
    product.unidade = ansiField(fields.take(), dad_prod::UnidadeLength);
    product.quant = readReal(fields.take());
    product.marca = ansiField(fields.take(), dad_prod::MarcaLength);
    product.valor = readReal(fields.rest());
    return product;
}

dad_espec parseRegdesLine(const QString& line)
{
    FieldReader fields(line);
    dad_espec row;
    row.codigo = readInteger(fields.take());
    // The text stands between two double quotes; they are dropped by position, not looked at.
    const QStringView rest = fields.rest();
    const QStringView text = rest.size() > 2 ? rest.mid(1, rest.size() - 2) : QStringView();
    row.espec = ansiField(text, dad_espec::TextLength);
    return row;
}

void writeDadosFile(const QVector<dad_prod>& rows, qint32 count, const Medium& medium, ProgressReporter& progress)
{
    auto file = medium.replace(kDadosFile);
    for (qint32 i = 0; i < count; ++i) {
        if (i >= rows.size())
            throw CommandError::listIndexOutOfBounds(i);
        file->writeLine(dadosLine(rows.at(i)));
        progress.setPosition(progressPercent(i, count));
    }
    file->commit();
}

void carrega_matriz(QuotationState& state, const Medium& medium, ProgressReporter& progress, const QString& quale)
{
    const bool produtos = quale == QLatin1String("P") || quale == QLatin1String("A");
    const bool especificacoes = quale == QLatin1String("D") || quale == QLatin1String("A");

    if (produtos)
        loadProducts(state, medium, progress);

    // regdes.txt is read once for both tables; the descriptions need no window.
    if (especificacoes) {
        progress.beginPhase(kCaptionCarregandoEspecificacoes);
        loadSpecifications(state, medium.readLines(kRegdesFile), progress);
        copyDescriptions(state);
    } else {
        loadDescriptions(state, medium.readLines(kRegdesFile));
    }
}

void grava_dados(const QuotationState& state, const Medium& medium, ProgressReporter& progress)
{
    progress.beginPhase(kCaptionGravando);
    writeDadosFile(state.mat_prod, state.qt_prod, medium, progress);
    progress.close();
}
