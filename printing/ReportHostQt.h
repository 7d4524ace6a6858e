#pragma once

#include "printing/core/ReportHost.h"

class TVynPdfWriter;

// The program's report host: the Qt outputs of WinPrInsOutput (a PDF outside a batch written through `pdf`, which
// outlives the host and every writer that takes it), pictures read by QImage, and a window that repaints (without
// taking keys or clicks) while a run draws.
[[nodiscard]] ReportHost QtReportHost(TVynPdfWriter& pdf);
