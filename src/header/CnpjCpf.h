#pragma once

#include <QString>

// Check digits of a CNPJ (14 characters; positions 1 to 12 may also be upper-case letters, each
// worth its code minus 48) or a CPF (11 digits); the repeated-digit numbers are refused. A character
// that cannot enter a sum throws the conversion error.
bool valida_cnpj_cpf(const QString& texto);
