/*
 * Keeps one report host for the whole process in a function-local static; SetReportHost swaps in a
 * new host and returns the old one.
 */
#include "printing/core/ReportHost.h"

#include <utility>

namespace {

ReportHost& Installed()
{
    static ReportHost host;
    return host;
}

} // namespace

const ReportHost& CurrentReportHost() { return Installed(); }

ReportHost SetReportHost(ReportHost host) { return std::exchange(Installed(), std::move(host)); }
