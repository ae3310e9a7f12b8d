/*
 * Puts the conversion check ahead of the product load, so that the load does not meet a missing or
 * stale working file.
 */
#include "ProductLoading.h"

#include "commands/CommandContext.h"
#include "products/ProductConversion.h"
#include "products/WorkingFile.h"

namespace {

const QString kCargaProdutos = QStringLiteral("P");

} // namespace

void convertWhenNeeded(const CommandContext& c)
{
    if (precisaConverter(c.state, c.medium))
        cria_tab_produtos(c.state, c.medium, c.progress);
}

void loadProducts(const CommandContext& c)
{
    convertWhenNeeded(c);
    carrega_matriz(c.state, c.medium, c.progress, kCargaProdutos);
}
