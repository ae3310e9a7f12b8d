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

#include <algorithm>
#include <bit>
#include <cstring>
#include <charconv>
#include <functional>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

qint32 readInteger(QStringView text)
{
    qint32 value = 0;
    le_numero(text.toString(), value);
    return value;
}

// The fields are copied as the bytes stand: the file already holds what a field stores.
void readDadosFields(QByteArrayView line, dad_prod& product)
{
    ByteFieldReader fields(line);
    parseNumber(fields.take(), product.codigo);
    fields.take();
    product.nome.setBytes(fields.take());
    product.unidade.setBytes(fields.take());
    parseNumber(fields.take(), product.quant);
    product.marca.setBytes(fields.take());
    parseNumber(fields.rest(), product.valor);
}

void readRegdesFields(QByteArrayView line, dad_espec& row)
{
    ByteFieldReader fields(line);
    parseNumber(fields.take(), row.codigo);
    // The text stands between two double quotes; they are dropped by position, not looked at.
    const QByteArrayView rest = fields.rest();
    row.espec.setBytes(rest.size() > 2 ? rest.sliced(1, rest.size() - 2) : QByteArrayView());
}

void loadProducts(QuotationState& state, const Medium& medium, ProgressReporter& progress)
{
    progress.beginPhase(kCaptionCarregandoProdutos);
    const QByteArray bytes = medium.readAll(kDadosFile);
    TextLineReader lines(bytes);
    const qint32 count = qint32(lines.count());
    state.qt_prod = count;
    // The old rows go before the new ones are made, so that a reload can use their memory again:
    // fresh pages cost more than the parsing. Each row is written once, as it is read.
    state.mat_prod = QVector<dad_prod>();
    state.mat_prod.reserve(count);
    ProgressSteps steps(progress, count);
    QByteArrayView line;
    for (qint32 i = 0; i < count && lines.next(line); ++i) {
        dad_prod row;
        readDadosFields(line, row);
        state.mat_prod.append(row);
        steps.at(i + 1);
    }
    progress.close();
}

// regdes.txt is gone through in pieces, twice, as its lines are counted and then read: a bid's
// file runs to tens of megabytes, and a buffer of its size, new at every load, costs more in fresh
// memory than a second reading costs, and would be held next to the table it becomes.
constexpr qsizetype kRegdesPiece = 64 * 1024;

// The rows of regdes.txt, the bar moved as they are read when there is a window. `beforeRows`
// runs once the lines are counted, before any row is made. With `codes`, the rows' codes are
// gathered there too: the index is built from them while they are at hand, instead of from a
// second walk over the whole table.
QVector<dad_espec> regdesRows(const Medium& medium, ProgressReporter* progress, const std::function<void()>& beforeRows,
                              std::vector<qint32>* codes = nullptr)
{
    TextLinePieces counter;
    TextLinePieces lines;
    QVector<dad_espec> rows;
    qsizetype count = 0;
    NullProgress noWindow;
    std::optional<ProgressSteps> steps;
    const TextLinePieces::LineHandler onLine = [&](QByteArrayView line) {
        if (rows.size() == count)
            return;
        dad_espec& row = rows.emplaceBack();
        readRegdesFields(line, row);
        if (codes)
            codes->push_back(row.codigo);
        steps->at(rows.size());
    };
    medium.readPieces(kRegdesFile, kRegdesPiece, 2, [&](int pass, QByteArrayView piece) {
        if (pass == 0) {
            counter.count(piece);
            return;
        }
        if (!steps) {
            counter.finish();
            count = counter.counted();
            beforeRows();
            rows.reserve(count);
            if (codes)
                codes->reserve(size_t(count));
            steps.emplace(progress ? *progress : noWindow, count);
        }
        lines.feed(piece, onLine);
    });
    if (!steps) {
        // A file without a byte: nothing reached the second pass.
        beforeRows();
        return rows;
    }
    lines.finish(onLine);
    return rows;
}

// Specifications and descriptions from one reading of regdes.txt: the description rows are the
// specification rows, shared, not copied.
void loadSpecificationsAndDescriptions(QuotationState& state, const Medium& medium, ProgressReporter& progress)
{
    progress.beginPhase(kCaptionCarregandoEspecificacoes);
    // The old rows go before the new ones are made (see loadProducts).
    std::vector<qint32> codes;
    state.mat_espec = regdesRows(
        medium, &progress,
        [&] {
            state.mat_tipop.clear();
            state.espec_por_codigo.clear();
            state.mat_espec = QVector<dad_espec>();
        },
        &codes);
    state.qt_espec = qint32(state.mat_espec.size());
    state.espec_por_codigo.rebuild(codes);
    progress.close();
    state.mat_tipop = DescriptionTable(state.mat_espec);
    state.qt_tipop = state.qt_espec;
}

void loadDescriptions(QuotationState& state, const Medium& medium)
{
    state.mat_tipop = DescriptionTable(regdesRows(medium, nullptr, [&] { state.mat_tipop.clear(); }));
    state.qt_tipop = qint32(state.mat_tipop.size());
}

// A text field as dados.cot holds it: Windows-1252, where byte 26 would end the file for the line
// reader. One inside a name taken over from the buyer's list would cut off every product after it
// at the next load, and the next save would lose them, so it is written as a blank.
char* putField(char* p, QByteArrayView text)
{
    const qsizetype size = text.size();
    copyFieldBytes<dad_prod::NomeLength>(p, text.data(), size);
#if defined(__SSE2__)
    // Looked for in place, sixteen bytes at a time: a line's room always runs at least that far
    // past each field (kBound), and the bytes past the field are left out of the mask.
    const __m128i eof = _mm_set1_epi8('\x1a');
    for (qsizetype at = 0; at < size; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, eof)));
        if (size - at < 16)
            found &= (1u << (size - at)) - 1;
        for (; found != 0; found &= found - 1)
            p[at + std::countr_zero(found)] = ' ';
    }
#else
    for (qsizetype at = 0; at < size; ++at) {
        if (p[at] == '\x1a')
            p[at] = ' ';
    }
#endif
    return p + size;
}

// retira_brancos on the stored bytes.
QByteArrayView withoutBlanks(QByteArrayView text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    qsizetype start = 0;
    while (start < end && text[start] == ' ')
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
    line += retira_brancos(product.nome.toString());
    line += QLatin1Char(',');
    line += retira_brancos(product.unidade.toString());
    line += QLatin1Char(',');
    line += retira_brancos(num_fixo(product.quant, 8, 3));
    line += QLatin1Char(',');
    line += product.marca.toString();
    line += QLatin1Char(',');
    line += retira_brancos(num_fixo(product.valor, 9, 4));
    // Byte 26 ends a file for the line reader: one inside a name taken over from the buyer's list
    // would cut off every product after it at the next load, and the next save would lose them.
    line.replace(QChar(0x1A), QLatin1Char(' '));
    return line;
}

// A number as the line holds it, written at `p` when it is one of the usual ones; otherwise the
// line so far is cut at `p` and the number appended by the general writer, and room for the rest
// of the line (`room` bytes) is made again.
char* putFixed(QByteArray& out, char* p, double x, int casas, qsizetype room)
{
    if (char* end = writeShortFixed(p, x, casas))
        return end;
    out.truncate(p - out.constData());
    appendFixed(out, x, casas);
    const qsizetype at = out.size();
    out.resize(at + room);
    return out.data() + at;
}

void appendDadosLine(QByteArray& out, const dad_prod& product)
{
    constexpr qsizetype kAfterQuant = 1 + dad_prod::MarcaLength + 1 + kShortFixedLength + 2;
    constexpr qsizetype kBound =
        16 + 3 + dad_prod::NomeLength + 1 + dad_prod::UnidadeLength + 1 + kShortFixedLength + kAfterQuant;
    static_assert(1 + kShortFixedLength + 2 >= 16, "putField looks sixteen bytes past the brand");
    // Room for the longest line of usual numbers; cut to what was written at the end.
    out.resize(out.size() + kBound);
    char* p = out.data() + out.size() - kBound;
    p = std::to_chars(p, p + 16, product.codigo).ptr;
    p = std::copy_n(",1,", 3, p);
    p = putField(p, withoutBlanks(product.nome.bytes()));
    *p++ = ',';
    p = putField(p, withoutBlanks(product.unidade.bytes()));
    *p++ = ',';
    p = putFixed(out, p, product.quant, 3, kAfterQuant);
    *p++ = ',';
    p = putField(p, product.marca.bytes());
    *p++ = ',';
    p = putFixed(out, p, product.valor, 4, 2);
    *p++ = '\r';
    *p++ = '\n';
    out.truncate(p - out.constData());
}

dad_prod parseDadosLine(const QString& line)
{
    // Every character a line can hold is one byte of the file; the fields are cut at the same commas.
    return parseDadosBytes(toAnsi(line));
}

dad_prod parseDadosBytes(QByteArrayView line)
{
    dad_prod product;
    readDadosFields(line, product);
    return product;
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
    row.espec.assign(text);
    return row;
}

dad_espec parseRegdesBytes(QByteArrayView line)
{
    dad_espec row;
    readRegdesFields(line, row);
    return row;
}

void writeDadosFile(const QVector<dad_prod>& rows, qint32 count, const Medium& medium, ProgressReporter& progress)
{
    auto file = medium.replace(kDadosFile);
    // The lines are built in a buffer handed over a quarter of a megabyte at a time: few writes, and
    // no second copy of the whole file in fresh memory. They go to the writer's temporary file, so
    // dados.cot itself changes only once the last row is in.
    constexpr qsizetype kChunk = 256 * 1024;
    QByteArray bytes;
    // A small file asks for no quarter megabyte: a line is well under 128 bytes but for its texts.
    bytes.reserve(qMin<qint64>(kChunk, qint64(count) * 128) + 512);
    ProgressSteps steps(progress, count);
    for (qint32 i = 0; i < count; ++i) {
        if (i >= rows.size())
            throw CommandError::listIndexOutOfBounds(i);
        appendDadosLine(bytes, rows.at(i));
        if (bytes.size() >= kChunk) {
            file->writeBytes(bytes);
            bytes.resize(0);
        }
        steps.at(i);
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
    if (especificacoes)
        loadSpecificationsAndDescriptions(state, medium, progress);
    else
        loadDescriptions(state, medium);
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
