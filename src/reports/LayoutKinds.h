#pragma once

class LayoutRun;

// The three report kinds; each draws every page of its report.
void imprimeListagem(LayoutRun& run);
void imprimeConferencia(LayoutRun& run);
void imprimeProposta(LayoutRun& run);

// The column headings of the price check, which the proposal's row pages carry too.
void titulosConferencia(LayoutRun& run);
