#pragma once

struct CommandContext;

// The steps every menu command starts with, before it reads the products.

// The buyer's list converted into the working file when that is missing or stale.
void convertWhenNeeded(const CommandContext& context);

// Converted when needed, then the products and their descriptions loaded (not the specifications),
// as the reports, the spreadsheet commands and "Preços anteriores" read them.
void loadProducts(const CommandContext& context);
