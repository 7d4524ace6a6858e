#pragma once

#include "printing/core/ReportHost.h"

// The program's report host: the Qt outputs of WinPrInsOutput, pictures read by QImage, and a window that
// repaints (without taking keys or clicks) while a run draws.
[[nodiscard]] ReportHost QtReportHost();
