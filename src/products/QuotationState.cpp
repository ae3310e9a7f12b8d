#include "QuotationState.h"

void QuotationState::descarrega_matriz()
{
    mat_prod.clear();
    mat_prod.squeeze();
    mat_espec.clear();
    mat_espec.squeeze();
    espec_por_codigo.clear();
    mat_tipop.clear();
    mat_tipop.squeeze();
    mat_unid.clear();
    mat_unid.squeeze();
}
