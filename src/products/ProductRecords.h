#pragma once

#include <QString>

// Text fields hold short strings: what shortString() gives for the field's length.
struct dad_prod
{
    static constexpr int NomeLength = 30;
    static constexpr int UnidadeLength = 20;
    static constexpr int MarcaLength = 20;

    QString nome;
    QString unidade;
    qint32 codigo = 0;
    double quant = 0;
    QString marca;
    double valor = 0;
};

struct dad_unid
{
    static constexpr int CodigoLength = 2;
    static constexpr int UnidadeLength = 20;

    QString codigo;
    QString unidade;
};

// One line of regdes.txt; the specification and the description tables share the shape.
struct dad_espec
{
    static constexpr int TextLength = 60;

    qint32 codigo = 0;
    QString espec;
};

struct dad_tipop
{
    static constexpr int TextLength = 60;

    qint32 codigo = 0;
    QString descricao;
};
