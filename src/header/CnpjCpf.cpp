/*
 * Picks the weights by length: 14 characters are checked as a CNPJ, 11 as a CPF, and any other
 * length is false. Both weighted sums come from one pass, and the two digits they yield must equal
 * the last two characters. An unusable character before those two throws instead of giving false.
 */
#include "CnpjCpf.h"

#include "common/CommandError.h"

namespace {

// A CNPJ may carry upper-case letters in the positions that enter the sums; each counts as its
// character code minus 48. A CPF is digits only.
int digitValue(QChar c, bool lettersAllowed)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (lettersAllowed && c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        return c.unicode() - 48;
    throw CommandError::invalidInteger(QString(c));
}

int checkDigit(int sum)
{
    const int r = sum % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0;
    // remainder 3 gives 8.
    return r < 2 ? 0 : 11 - r;
}

bool hasCheckDigits(const QString& texto, const int* weights1, const int* weights2, int count, bool letters)
{
    int s1 = 0;
    int s2 = 0;
    for (int i = 0; i < count; ++i) {
        const int d = digitValue(texto.at(i), letters);
        s1 += weights1[i] * d;
        s2 += weights2[i] * d;
    }
    const int v1 = checkDigit(s1);
    // The computed first digit enters the second sum with weight 2, since the loop stops before
    // it.
    const int v2 = checkDigit(s2 + 2 * v1);
    return texto.mid(count, 2) == QString::number(v1) + QString::number(v2);
}

bool isRepeatedDigit(const QString& texto)
{
    if (texto.size() != 11 && texto.size() != 14)
        return false;
    const QChar first = texto.at(0);
    if (first < QLatin1Char('0') || first > QLatin1Char('9'))
        return false;
    for (QChar c : texto) {
        if (c != first)
            return false;
    }
    return true;
}

} // namespace

bool valida_cnpj_cpf(const QString& texto)
{
    bool valid = false;
    if (texto.size() == 14) {
        static const int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        static const int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
        valid = hasCheckDigits(texto, w1, w2, 12, true);
    } else if (texto.size() == 11) {
        static const int w1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
        static const int w2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3};
        valid = hasCheckDigits(texto, w1, w2, 9, false);
    }
    // Eleven ones pass the sums, as 54 and 65 both leave 10 and give digit 1, so repeats need
    // their own test.
    return valid && !isRepeatedDigit(texto);
}
