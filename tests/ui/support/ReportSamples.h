#pragma once

#include "reports/ReportJob.h"

#include <QString>

// A report job whose print event writes "PAGINA<n>" on every page n at (2 cm, 3 cm) in Arial 20,
// plus "FIM" at (12 cm, 20 cm) on the last page, and counts its runs in `runs`.
ReportJob samplePagesJob(ReportDestination destination, PageOrientation orientation, int pages, int& runs);
