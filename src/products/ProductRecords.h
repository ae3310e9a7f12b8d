#pragma once

#include "common/ShortString.h"

#include <QtGlobal>

#include <type_traits>

// Text fields are short strings, held as the bytes the files hold (see ShortString).
struct dad_prod
{
    static constexpr int NomeLength = 30;
    static constexpr int UnidadeLength = 20;
    static constexpr int MarcaLength = 20;

    ShortString<NomeLength> nome;
    ShortString<UnidadeLength> unidade;
    qint32 codigo = 0;
    double quant = 0;
    ShortString<MarcaLength> marca;
    double valor = 0;
};

struct dad_unid
{
    static constexpr int CodigoLength = 2;
    static constexpr int UnidadeLength = 20;

    ShortString<CodigoLength> codigo;
    ShortString<UnidadeLength> unidade;
};

// One line of regdes.txt; the specification and the description tables share the shape.
struct dad_espec
{
    static constexpr int TextLength = 60;

    qint32 codigo = 0;
    ShortString<TextLength> espec;
};

struct dad_tipop
{
    static constexpr int TextLength = 60;

    qint32 codigo = 0;
    ShortString<TextLength> descricao;
};

// The tables are copied and resized as plain memory.
static_assert(std::is_trivially_copyable_v<dad_prod> && std::is_trivially_copyable_v<dad_espec>);
