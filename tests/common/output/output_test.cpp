/*
 * Tests the output helpers. These build an export grid from a query result under the company
 * header, name and write the .xlsx file, render reports as paginated text and HTML, and print a
 * voucher through an external command. The fixture creates a temp folder for each process, makes
 * it the session's program folder and fills in company address fields. Exported and printed files
 * land in that folder, and TearDown removes it.
 */
#include "common/output/grid_export.h"
#include "common/output/voucher_print.h"
#include "pg_harness.h"

#include <cstdlib>
#include <fstream>
#include <thread>

namespace tarvex {
namespace {

using namespace std::chrono;

class OutputTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The process id in the name stops concurrent test processes from sharing or deleting each
        // other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("tarvex_output_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        session().program_folder = folder_;
        auto& c = session().company;
        c.CompanyAdd1 = "1 Dalal St";
        c.CompanyAdd2 = "Fort";
        c.CompOffName = "R. Rao";
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        DbTest::TearDown();
    }
    std::filesystem::path folder_;
};

TEST_F(OutputTest, GridExportCarriesTheCompanyHeaderAndFormats) {
    // The first row has a NULL code, and the second has a NULL amount and a NULL date, so one
    // query covers filled and empty cells of each type.
    auto r = con().exec("SELECT NULL::text AS code, 1234.5::numeric AS amount, DATE '2024-01-05' AS tdate "
                        "UNION ALL SELECT 'C2', NULL, NULL");
    auto g = FillExportGrid(session(), r);
    // Rows 0–4 are the company header block, row 5 holds the column names, row 6 is blank, and
    // rows 7–8 carry the two result rows.
    ASSERT_EQ(g.rows.size(), 9u);
    // SetUp doesn't set the company name, so this value comes from the session the harness builds.
    EXPECT_EQ(g.rows[0][0], "TEST BROKING LTD");
    // Four address parts are joined with commas; the two empty trailing parts still leave their
    // commas.
    EXPECT_EQ(g.rows[1][0], "1 Dalal St,Fort,,");
    EXPECT_EQ(g.rows[2][0], "Comp.Off.Name - R. Rao");
    EXPECT_EQ(g.rows[5], (std::vector<std::string>{"code", "amount", "tdate"}));
    EXPECT_TRUE(g.rows[6].empty());
    // NULL text becomes "", numeric 1234.5 gets two decimals, and the date turns into
    // day-month-year.
    EXPECT_EQ(g.rows[7], (std::vector<std::string>{"", "1234.50", "05-01-2024"}));
    EXPECT_EQ(g.rows[8], (std::vector<std::string>{"C2", "", ""}));

    auto file = ExportFilePath(session(), "DaySummaryReport", "06-05-2024");
    // The dashes of the date are dropped and the rest is appended to the report name: "06-05-2024"
    // gives DaySummaryReport06052024.xlsx.
    EXPECT_EQ(file.filename(), "DaySummaryReport06052024.xlsx");
    WriteExportGrid(g, file);
    std::ifstream in(file, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    // An .xlsx file is a zip archive, so its first two bytes are "PK".
    EXPECT_EQ(std::string(magic, 2), "PK");
    // A report name that climbs out of the folder with ".." throws invalid_argument.
    EXPECT_THROW(ExportFilePath(session(), "../etc/x", ""), std::invalid_argument);
}

TEST_F(OutputTest, PaginatedTextRepeatsTheHeaderOnEveryPage) {
    // Column A is 3 wide; column B is 6 wide and right-aligned (the third member is true).
    platform::Report rep{.title = "T", .header_lines = {"CO"}, .columns = {{"A", 3}, {"B", 6, true}}};
    for (int i = 0; i < 7; ++i) rep.rows.push_back({"x" + std::to_string(i), std::to_string(i * 10)});
    // Pages of 6 lines by 20 characters. At 2 rows a page, 7 rows fill 4 pages, so the 3 form
    // feeds counted below fall between pages, not after the last one.
    auto text = platform::render_paginated_text(rep, 6, 20);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);  // 2 rows a page under 4 header lines
    // x0 is padded to width 3, one space separates the columns, and 0 is right-aligned in width 6,
    // which gives x0 followed by seven spaces and 0.
    EXPECT_NE(text.find("x0       0\n"), std::string::npos);
    // The text form carries no markup, while render_html escapes a title of "<b>" so it shows as
    // text.
    EXPECT_EQ(text.find("<"), std::string::npos);
    EXPECT_NE(platform::render_html({.title = "<b>", .columns = {{"A"}}}).find("&lt;b&gt;"), std::string::npos);
}

TEST_F(OutputTest, VoucherPrintWritesReportTextAndRunsThePrintCommand) {
    for (auto t : {"VOUFILE", "PARTYMST", "PARA"}) con().exec("DELETE FROM " + table(t));
    con().exec("INSERT INTO " + table("PARA") + " (company) VALUES ('TEST BROKING LTD')");
    con().exec("INSERT INTO " + table("PARTYMST") + " (par_code, par_name) VALUES ('C1','Client One'), ('ACOPEN','Fees')");
    con().exec("INSERT INTO " + table("VOUFILE") + " (voutype, voudate, vouno, clientcode, debit, credit, status) VALUES "
               "('JV','2024-05-06','JV1-0605','C1',250,0,NULL), ('JV','2024-05-06','JV1-0605','ACOPEN',0,250,NULL), "
               "('JV','2024-05-06','JV1-0605','C1',999,0,'Cancel')");
    auto marker = folder_ / "printed.txt";
    ::setenv("TARVEX_PRINT_COMMAND", ("cp {file} " + marker.string()).c_str(), 1);
    auto file = PrintVoucher(session(), "JV1-0605", db::Date{year(2024), May, day(6)});
    ::unsetenv("TARVEX_PRINT_COMMAND");
    EXPECT_EQ(file, folder_ / "report.txt");
    // The command may finish after PrintVoucher returns, so the test polls for the marker for up
    // to about 2 s (100 × 20 ms).
    for (int i = 0; i < 100 && !std::filesystem::exists(marker); ++i) std::this_thread::sleep_for(milliseconds(20));
    std::ifstream in(marker);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The party prints as its name with its code in brackets, and "Journal" is the heading shown
    // for voucher type JV.
    EXPECT_NE(text.find("Client One(C1)"), std::string::npos);
    EXPECT_NE(text.find("Journal"), std::string::npos);
    EXPECT_EQ(text.find("999.00"), std::string::npos);
}

}  // namespace
}  // namespace tarvex
