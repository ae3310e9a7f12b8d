// The ICP-Brasil numbers read from a certificate's DER: any bytes are read without a crash or a
// read past the end, a CPF is always 11 digits, and bytes after a certificate change nothing.
#include "FuzzSupport.h"

#include "signing/CertificateFields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const IcpBrasilIds ids = readIcpBrasilIds(bytes);
    FUZZ_CHECK(ids.cpf.isEmpty() || (ids.cpf.size() == 11 && cnpjCpfKey(ids.cpf) == ids.cpf));
    // Numbers are only read from a certificate present whole, so what follows it cannot matter.
    if ((!ids.cnpj.isEmpty() || !ids.cpf.isEmpty()) && bytes.size() < kMaxCertificateBytes)
        FUZZ_CHECK(readIcpBrasilIds(bytes + QByteArray("\x30\x03\x02\x01\x00", 5)) == ids);
    return 0;
}
