#include "QuotationState.h"

void QuotationState::descarrega_matriz()
{
    // Each table lets go of its rows; mat_espec and mat_tipop may share theirs, and clear() on a
    // shared QVector would first allocate an empty copy as large as the table.
    mat_prod = QVector<dad_prod>();
    mat_espec = QVector<dad_espec>();
    espec_por_codigo.clear();
    mat_tipop.clear();
    mat_unid = QVector<dad_unid>();
}
