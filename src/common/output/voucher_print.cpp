/*
 * Builds the printable form of one voucher and prints it. VoucherReport runs one query for the
 * voucher's lines whose status is null or not 'Cancel', joined to the party master for the account
 * and bank names. It fills a platform::Report with a company header, a title and nine text
 * columns. PrintVoucher passes that report to platform::print_report_text with the program folder
 * and the voucher page sizes.
 */
#include "common/output/voucher_print.h"

#include "common/db/primitives.h"

#include <fmt/format.h>

namespace tarvex {

namespace {

// fmt fills {para}, {vou} and {mst} with the session's table names, while the date and voucher
// number are bound as $1 and $2. The inner join drops lines whose clientcode has no PARTYMST row.
// "JV" lines show "Journal" as the bank, and other lines with no bank match show an empty name.
// The company column repeats the first PARA row on every line.
constexpr const char* kVoucherSql = R"(
SELECT v.voutype, v.voudate, v.vouno, v.narr, v.chqno, COALESCE(v.debit,0) AS debit, COALESCE(v.credit,0) AS credit,
       COALESCE(p.par_name,'') || '(' || p.par_code || ')' AS "Name",
       CASE WHEN v.voutype = 'JV' THEN 'Journal' ELSE COALESCE(bk.par_name,'') END AS "bankName",
       (SELECT company FROM {para} LIMIT 1) AS company
  FROM {vou} v
  JOIN {mst} p ON p.par_code = v.clientcode
  LEFT JOIN {mst} bk ON bk.par_code = v.bankcashcd
 WHERE v.voudate = $1 AND v.vouno = $2 AND (v.status IS NULL OR v.status <> 'Cancel')
 ORDER BY v.controlno, v.debit DESC)";

}  // namespace

platform::Report VoucherReport(Session& s, std::string_view voucher_no, const db::Date& voucher_date) {
    auto r = s.db().exec(fmt::format(kVoucherSql, fmt::arg("para", s.table("PARA")), fmt::arg("vou", s.table("VOUFILE")),
                                     fmt::arg("mst", s.table("PARTYMST"))),
                         {voucher_date, std::string(voucher_no)});
    platform::Report rep;
    // With no lines the company name comes from the session instead of PARA, so an unknown voucher
    // still prints a header and a title over an empty table.
    rep.header_lines.push_back(r.empty() ? s.company.CompanyName : r[0]["company"].text());
    rep.title = fmt::format("Voucher {} of {}", voucher_no, format_date(voucher_date));
    // The order of these columns must match the order of the cells pushed for each row below.
    rep.columns = {{"Typ", 3},          {"Date", 10},         {"Voucher No", 12}, {"Narration", 24}, {"Chq No", 8},
                   {"Debit", 12, true}, {"Credit", 12, true}, {"Account", 28},    {"Bank", 18}};
    for (auto row : r) {
        // Cells are taken by position, so the SELECT list and these indices must change together.
        // Amounts get two decimals, e.g. 1250 prints as "1250.00".
        rep.rows.push_back({row[0].text(), format_date(row[1].as<db::Date>()), row[2].text(), row[3].text(),
                            row[4].text(), fmt::format("{:.2f}", row[5].as<double>()),
                            fmt::format("{:.2f}", row[6].as<double>()), row[7].text(), row[8].text()});
    }
    return rep;
}

std::filesystem::path PrintVoucher(Session& s, std::string_view voucher_no, const db::Date& voucher_date) {
    // The returned path is the text file that was written; the voucher constants set the lines per
    // page and the characters per line.
    return platform::print_report_text(VoucherReport(s, voucher_no, voucher_date), s.program_folder,
                                       kVoucherLinesPerPage, kVoucherCharsPerLine);
}

}  // namespace tarvex
