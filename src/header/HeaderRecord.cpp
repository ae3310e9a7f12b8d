/*
 * Converts the bid header to and from its fixed-size record. Both directions use the same offsets,
 * so a change to a field's length or order moves what follows it and makes existing records
 * unreadable. Text is held in single-byte ANSI form, and each length byte tells how much of its
 * field is in use.
 */
#include "HeaderRecord.h"

#include "common/AnsiText.h"

#include <QtEndian>

namespace {

void putShortString(QByteArray& record, int offset, int maxLength, const QString& text)
{
    // The cut comes after encoding because the limit counts stored bytes. The record must already
    // reach past the field, and bytes after a short text keep their earlier value, zero in
    // toRecord.
    const QByteArray bytes = toAnsi(text).left(maxLength);
    record[offset] = static_cast<char>(bytes.size());
    for (int i = 0; i < bytes.size(); ++i)
        record[offset + 1 + i] = bytes.at(i);
}

QString getShortString(const QByteArray& record, int offset, int maxLength)
{
    // A length byte beyond the field's size cannot come from us; read no more than the field holds.
    const int length = qMin<int>(static_cast<unsigned char>(record.at(offset)), maxLength);
    return fromAnsi(record.mid(offset + 1, length));
}

constexpr int kCidade = 0;
// Each field starts after the previous one's length byte and full capacity: 0 + 1 + 60 puts this
// one at 61, and the next at 122.
constexpr int kFornecedor = kCidade + 1 + dad_cab::CidadeLength;
constexpr int kProcesso = kFornecedor + 1 + dad_cab::FornecedorLength;
constexpr int kTipo = kProcesso + 1 + dad_cab::ProcessoLength;
constexpr int kCnpjCpf = kTipo + 1 + dad_cab::TipoLength;
constexpr int kProdutosOk = kCnpjCpf + 1 + dad_cab::CnpjCpfLength;
// The integer starts at 172 and takes 4 bytes, which fills the 176 exactly; a changed length stops
// the build here.
static_assert(kProdutosOk + 4 == dad_cab::RecordSize);

} // namespace

QByteArray dad_cab::toRecord() const
{
    QByteArray record(RecordSize, '\0');
    putShortString(record, kCidade, CidadeLength, cidade);
    putShortString(record, kFornecedor, FornecedorLength, fornecedor);
    putShortString(record, kProcesso, ProcessoLength, processo);
    putShortString(record, kTipo, TipoLength, tipo);
    putShortString(record, kCnpjCpf, CnpjCpfLength, cnpj_cpf);
    qToLittleEndian<qint32>(produtos_ok, record.data() + kProdutosOk);
    return record;
}

dad_cab dad_cab::fromRecord(const QByteArray& record)
{
    dad_cab cab;
    cab.cidade = getShortString(record, kCidade, CidadeLength);
    cab.fornecedor = getShortString(record, kFornecedor, FornecedorLength);
    cab.processo = getShortString(record, kProcesso, ProcessoLength);
    cab.tipo = getShortString(record, kTipo, TipoLength);
    cab.cnpj_cpf = getShortString(record, kCnpjCpf, CnpjCpfLength);
    cab.produtos_ok = qFromLittleEndian<qint32>(record.constData() + kProdutosOk);
    return cab;
}
