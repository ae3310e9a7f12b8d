#include "QuotationState.h"

void QuotationState::descarrega_matriz()
{
    mat_prod.clear();
    mat_prod.squeeze();
    mat_espec.clear();
    mat_espec.squeeze();
    mat_tipop.clear();
    mat_tipop.squeeze();
    mat_unid.clear();
    mat_unid.squeeze();
}
