#pragma once

#include <QByteArray>
#include <QString>

// The bid header as kept in memory for the whole run and as the one 176-byte record of
// cliente.cot: five short strings with their length byte, then produtos_ok little-endian.
struct dad_cab
{
    static constexpr int RecordSize = 176;
    static constexpr int CidadeLength = 60;
    static constexpr int FornecedorLength = 60;
    static constexpr int ProcessoLength = 13;
    static constexpr int TipoLength = 20;
    static constexpr int CnpjCpfLength = 14;

    QString cidade;
    QString fornecedor;
    QString processo;
    QString tipo;
    QString cnpj_cpf;
    qint32 produtos_ok = 0;

    QByteArray toRecord() const;
    // Reads the first RecordSize bytes; the caller has made sure there are that many.
    static dad_cab fromRecord(const QByteArray& record);

    friend bool operator==(const dad_cab&, const dad_cab&) = default;
};

inline const QString kClienteFile = QStringLiteral("cliente.cot");
inline const QString kRegcabFile = QStringLiteral("regcab.txt");
