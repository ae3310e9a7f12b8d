#pragma once

#include <QByteArray>
#include <QString>

// The taxpayer numbers an ICP-Brasil certificate carries in otherName entries of its subject
// alternative name: 2.16.76.1.3.3 holds a company's CNPJ; 2.16.76.1.3.1 holds a person's birth
// date (8 digits) followed by the CPF (11 digits) and other identity data.
struct IcpBrasilIds
{
    QString cnpj;
    QString cpf;

    bool operator==(const IcpBrasilIds&) const = default;
};

// Reads the numbers from a DER-encoded X.509 certificate. A certificate that is malformed, larger
// than kMaxCertificateBytes or without these fields gives empty numbers; nothing is thrown.
IcpBrasilIds readIcpBrasilIds(const QByteArray& certificateDer);

inline constexpr qsizetype kMaxCertificateBytes = 64 * 1024;

// The holder's name from an ICP-Brasil common name, which ends in ":" and the CNPJ or CPF.
QString holderFromCommonName(const QString& commonName);

// The letters and digits of a CNPJ or CPF, upper case: how two numbers are compared, whatever
// punctuation either was typed with.
QString cnpjCpfKey(const QString& number);

// 11.222.333/0001-81 for a CNPJ, 123.456.789-09 for a CPF; any other text as it is.
QString formatCnpjCpf(const QString& number);
