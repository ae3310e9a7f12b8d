/*
 * Checks valida_cnpj_cpf from tables of texts. Bad input is turned down in two ways, and each has
 * its own test: accepts covers the texts answered with true or false, conversionError those that
 * raise an error whose message names the character at fault.
 */
#include "common/CommandError.h"
#include "header/CnpjCpf.h"
#include "support/ErrorBox.h"

#include <QTest>

class TestCnpjCpf : public QObject
{
    Q_OBJECT

private slots:
    void accepts_data();
    void accepts();
    void conversionError_data();
    void conversionError();
};

void TestCnpjCpf::accepts_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valid");

    // Worked by the usual modulo 11 rule: the first twelve digits weigh 102, remainder 3, digit 11
    // - 3 = 8; with the 8 added the sum is 120, remainder 10, digit 1.
    QTest::newRow("cnpj") << "11222333000181" << true;
    QTest::newRow("cnpj last digit changed") << "11222333000182" << false;
    QTest::newRow("cnpj with punctuation") << "11.222.333/0001-81" << false;
    // The weighted sum is 165, remainder 0. 11 - 0 is no single digit, so the check digit is 0.
    QTest::newRow("cnpj first check digit from remainder 0 or 1") << "22233303177607" << true;
    QTest::newRow("cnpj second check digit from remainder 0 or 1") << "22233302385770" << true;
    QTest::newRow("cpf") << "52998224725" << true;
    QTest::newRow("cpf last digit changed") << "52998224726" << false;
    // Sums 54 and 65 both leave remainder 10, which gives digit 1 twice, so arithmetic alone would
    // accept it.
    QTest::newRow("cpf of ones has matching digits but is refused") << "11111111111" << false;
    QTest::newRow("cnpj of zeros") << "00000000000000" << false;
    QTest::newRow("cnpj of nines") << "99999999999999" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("12 digits") << "112223330001" << false;
    QTest::newRow("15 digits") << "112223330001811" << false;
    QTest::newRow("letter in a check position is simply refused") << "1122233300018A" << false;
    // Letters count as their character code minus 48, so A is 17 and E is 21. The sums 459 and 424
    // leave 8 and 6, giving 3 and 5.
    QTest::newRow("alphanumeric cnpj") << "12ABC34501DE35" << true;
    QTest::newRow("alphanumeric cnpj wrong digit") << "12ABC34501DE36" << false;
}

void TestCnpjCpf::accepts()
{
    QFETCH(QString, texto);
    QFETCH(bool, valid);
    QCOMPARE(valida_cnpj_cpf(texto), valid);
}

void TestCnpjCpf::conversionError_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("message");

    // The texts in this table have 11 or 14 characters; a wrong length, as in accepts, gives false
    // with no error.
    QTest::newRow("lower-case letter in a cnpj") << "11a22333000181"
                                                 << "''a'' is not a valid integer value";
    QTest::newRow("letter in a cpf") << "52A98224725"
                                     << "''A'' is not a valid integer value";
    QTest::newRow("slash in a cnpj") << "11222333/00018"
                                     << "''/'' is not a valid integer value";
    QTest::newRow("blank in a cpf") << "529 8224725"
                                    << "'' '' is not a valid integer value";
}

void TestCnpjCpf::conversionError()
{
    QFETCH(QString, texto);
    QFETCH(QString, message);
    QCOMPARE(errorBoxOf([&] { valida_cnpj_cpf(texto); }), message + QLatin1Char('.'));
}

QTEST_GUILESS_MAIN(TestCnpjCpf)
#include "tst_cnpjcpf.moc"
