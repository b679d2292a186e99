// The brokerage slab report Cl_Brok of the slab list BrokHelp: the slabs of
// every client (never the default slabs under "ZZZZZZ"), with the columns of
// the list's grid, under the company name. It is shown in the list's report
// viewer and printed as text by the text-print convention of the report
// windows.
#pragma once

#include "common/session.h"
#include "platform/report.h"

namespace tarvex::picklists {

inline constexpr const char* kBrokReportTitle = "Brokerage Slab List";

// The slab list's query for all clients, whatever its "Client" box holds.
platform::Report BrokReport(Session& s);

}  // namespace tarvex::picklists
