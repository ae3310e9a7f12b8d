#include "WorkingFile.h"

#include "common/AnsiText.h"
#include "common/CommandError.h"
#include "common/Conversions.h"
#include "common/Medium.h"
#include "common/ProgressReporter.h"
#include "common/TextLines.h"
#include "products/FieldReader.h"
#include "products/ProductPhases.h"
#include "products/QuotationState.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace {

qint32 readInteger(QStringView text)
{
    qint32 value = 0;
    le_numero(text.toString(), value);
    return value;
}

// The units repeat on every row: rows that name the same unit share one text. Each distinct unit
// is copied once, since a line without its stray CRs lives in a scratch buffer the next one reuses.
class UnitTexts
{
public:
    QString text(QByteArrayView bytes)
    {
        const QByteArrayView field = bytes.first(qMin<qsizetype>(dad_prod::UnidadeLength, bytes.size()));
        auto known = m_texts.constFind(field);
        if (known == m_texts.cend()) {
            // A QByteArray keeps its bytes where they are when the list moves it.
            m_keys.push_back(field.toByteArray());
            known = m_texts.insert(QByteArrayView(m_keys.back()), fromAnsi(field));
        }
        return known.value();
    }

private:
    std::vector<QByteArray> m_keys;
    QHash<QByteArrayView, QString> m_texts;
};

template <typename UnitText> dad_prod parseDadosFields(QByteArrayView line, UnitText unitText)
{
    ByteFieldReader fields(line);
    dad_prod product;
    parseNumber(fields.take(), product.codigo);
    fields.take();
    product.nome = ansiField(fields.take(), dad_prod::NomeLength);
    product.unidade = unitText(fields.take());
    parseNumber(fields.take(), product.quant);
    product.marca = ansiField(fields.take(), dad_prod::MarcaLength);
    parseNumber(fields.rest(), product.valor);
    return product;
}

void loadProducts(QuotationState& state, const Medium& medium, ProgressReporter& progress)
{
    progress.beginPhase(kCaptionCarregandoProdutos);
    const QByteArray bytes = medium.readAll(kDadosFile);
    const QVector<QByteArrayView> lines = textLineViews(bytes);
    state.qt_prod = qint32(lines.size());
    state.mat_prod.clear();
    state.mat_prod.resize(state.qt_prod);
    UnitTexts units;
    QByteArray scratch;
    for (qint32 i = 0; i < state.qt_prod; ++i) {
        state.mat_prod[i] = parseDadosFields(withoutStrayCr(lines.at(i), scratch),
                                             [&](QByteArrayView unit) { return units.text(unit); });
        progress.setPosition(progressPercent(i + 1, state.qt_prod));
    }
    progress.close();
}

QVector<QByteArrayView> regdesLines(const QByteArray& bytes)
{
    return textLineViews(bytes);
}

void loadSpecifications(QuotationState& state, const QByteArray& bytes, ProgressReporter& progress)
{
    const QVector<QByteArrayView> lines = regdesLines(bytes);
    state.qt_espec = qint32(lines.size());
    state.mat_espec.clear();
    state.mat_espec.resize(state.qt_espec);
    QByteArray scratch;
    for (qint32 i = 0; i < state.qt_espec; ++i) {
        state.mat_espec[i] = parseRegdesBytes(withoutStrayCr(lines.at(i), scratch));
        progress.setPosition(progressPercent(i + 1, state.qt_espec));
    }
    state.espec_por_codigo.rebuild(state.mat_espec, state.qt_espec);
    progress.close();
}

void loadDescriptions(QuotationState& state, const QByteArray& bytes)
{
    const QVector<QByteArrayView> lines = regdesLines(bytes);
    state.qt_tipop = qint32(lines.size());
    state.mat_tipop.clear();
    state.mat_tipop.resize(state.qt_tipop);
    QByteArray scratch;
    for (qint32 i = 0; i < state.qt_tipop; ++i) {
        const dad_espec line = parseRegdesBytes(withoutStrayCr(lines.at(i), scratch));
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

// A text field as dados.cot holds it: Windows-1252, where byte 26 would end the file for the line
// reader. One inside a name taken over from the buyer's list would cut off every product after it
// at the next load, and the next save would lose them, so it is written as a blank.
void appendField(QByteArray& out, QStringView text)
{
    const qsizetype start = out.size();
    appendAnsi(out, text);
    char* p = out.data() + start;
    char* const end = out.data() + out.size();
    for (; p < end; ++p) {
        if (*p == '\x1a')
            *p = ' ';
    }
}

// Small pieces go in without QByteArray's general insertion, which costs more than the piece.
void appendBytes(QByteArray& out, const char* bytes, qsizetype count)
{
    const qsizetype start = out.size();
    out.resize(start + count);
    std::memcpy(out.data() + start, bytes, size_t(count));
}

// retira_brancos as a view.
QStringView withoutBlanks(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    qsizetype start = 0;
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    return text.sliced(start, end - start);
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

void appendDadosLine(QByteArray& out, const dad_prod& product)
{
    char code[16];
    const auto written = std::to_chars(code, code + sizeof code, product.codigo);
    appendBytes(out, code, written.ptr - code);
    appendBytes(out, ",1,", 3);
    appendField(out, withoutBlanks(product.nome));
    appendBytes(out, ",", 1);
    appendField(out, withoutBlanks(product.unidade));
    appendBytes(out, ",", 1);
    appendFixed(out, product.quant, 3);
    appendBytes(out, ",", 1);
    appendField(out, product.marca);
    appendBytes(out, ",", 1);
    appendFixed(out, product.valor, 4);
    appendBytes(out, "\r\n", 2);
}

dad_prod parseDadosLine(const QString& line)
{
    // Every character a line can hold is one byte of the file; the fields are cut at the same commas.
    return parseDadosBytes(toAnsi(line));
}

dad_prod parseDadosBytes(QByteArrayView line)
{
    return parseDadosFields(line, [](QByteArrayView unit) { return ansiField(unit, dad_prod::UnidadeLength); });
}

bool dadosLineHoldsQuote(QByteArrayView line)
{
    // The fields as parseDadosBytes cuts them, without building the texts that are not looked at.
    ByteFieldReader fields(line);
    for (int i = 0; i < 5; ++i)
        fields.take();
    const QByteArrayView marca = fields.take();
    double valor = 0;
    parseNumber(fields.rest(), valor);
    if (valor > 0)
        return true;
    const QByteArrayView stored = marca.first(qMin<qsizetype>(dad_prod::MarcaLength, marca.size()));
    return std::any_of(stored.begin(), stored.end(), [](char c) { return c != ' '; });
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

dad_espec parseRegdesBytes(QByteArrayView line)
{
    ByteFieldReader fields(line);
    dad_espec row;
    parseNumber(fields.take(), row.codigo);
    const QByteArrayView rest = fields.rest();
    const QByteArrayView text = rest.size() > 2 ? rest.sliced(1, rest.size() - 2) : QByteArrayView();
    row.espec = ansiField(text, dad_espec::TextLength);
    return row;
}

void writeDadosFile(const QVector<dad_prod>& rows, qint32 count, const Medium& medium, ProgressReporter& progress)
{
    auto file = medium.replace(kDadosFile);
    // The whole file is built in memory and handed over at once; nothing reaches the medium before
    // the last row is in, as before.
    QByteArray bytes;
    bytes.reserve(qsizetype(qMax(count, 0)) * 96);
    for (qint32 i = 0; i < count; ++i) {
        if (i >= rows.size())
            throw CommandError::listIndexOutOfBounds(i);
        appendDadosLine(bytes, rows.at(i));
        progress.setPosition(progressPercent(i, count));
    }
    file->writeBytes(bytes);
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
        loadSpecifications(state, medium.readAll(kRegdesFile), progress);
        copyDescriptions(state);
    } else {
        loadDescriptions(state, medium.readAll(kRegdesFile));
    }
}

void carrega_produtos(QuotationState& state, const Medium& medium, ProgressReporter& progress)
{
    loadProducts(state, medium, progress);
}

void grava_dados(const QuotationState& state, const Medium& medium, ProgressReporter& progress)
{
    progress.beginPhase(kCaptionGravando);
    writeDadosFile(state.mat_prod, state.qt_prod, medium, progress);
    progress.close();
}
