// Printing one voucher as text right after it is saved: its lines (not the
// cancelled ones) under the company name, written as paginated text to
// "report.txt" in the program folder (60 lines a page at 15 characters per
// inch) and handed to the installation's print command.
#pragma once

#include "common/session.h"
#include "db/value.h"
#include "platform/report.h"

#include <filesystem>
#include <string_view>

namespace tarvex {

inline constexpr int kVoucherLinesPerPage = 60;
inline constexpr int kVoucherCharsPerInch = 15;
// A line of the voucher paper: 136 characters at 15 characters an inch.
inline constexpr int kVoucherCharsPerLine = 136;

// The voucher as a report: columns voutype, voudate, vouno, narr, chqno,
// debit, credit, Name, bankName ("Journal" for a "JV").
platform::Report VoucherReport(Session& s, std::string_view voucher_no, const db::Date& voucher_date);

// Writes "report.txt" and starts the print command; returns the file.
std::filesystem::path PrintVoucher(Session& s, std::string_view voucher_no, const db::Date& voucher_date);

}  // namespace tarvex
