// The report footers and mail texts, with their HTML templates, kept per
// report type in REPORTMSGFO.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvex::masters::params {

// Report messages of REPORTMSGFO, one row per report type.
inline const std::vector<std::string> kReportTypes = {
    "Email Body",  "Email-FDRBG", "Email-Fin", "Email-FOConfirmation", "Email-FONetPosition", "Email-Margin",
    "Email-Settlement", "Financial Ledger", "GSTREPORT", "Margin", "Net Position"};

std::string ReportFooter(Session& s, std::string_view report_type);
struct ReportMessageInput {
    std::string report_type, footer, template_path;
};
// Save: the footer and the whole text of the template file (none when the
// path is empty) replace the type's row, or add it.
bool SaveReportMessage(Session& s, const ReportMessageInput& in, Prompter& p);

}  // namespace tarvex::masters::params
