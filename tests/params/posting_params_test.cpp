#include "masters/params/commodity_segments.h"
#include "masters/params/posting_params.h"
#include "masters/params/report_messages.h"
#include "users/passwords.h"

#include "pg_harness.h"

#include <filesystem>
#include <fstream>

namespace tarvex::masters::params {
namespace {

class PostingAndHeads : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        for (auto t : {"PARA_FIXES", "PARAMETERS", "PARAMETERS_FIXES", "PARTYMST", "PARTYMST_FIXES", "TAX_DETAIL",
                       "REPORTMSGFO"})
            con().exec("DELETE FROM " + table(t));
        con().exec("INSERT INTO " + table("PARAMETERS") + " (exchange, cl_startdate_fo, banknifty_startdate)"
                   " VALUES (NULL, DATE '2024-01-01', DATE '2024-02-01')");
        con().exec("INSERT INTO " + table("PARAMETERS_FIXES") + " (exchange) VALUES ('BFO')");
        // The explicit UPDATE makes those four switches NULL whatever the insert put there, so the
        // load must supply its own defaults.
        con().exec("UPDATE " + table("PARAMETERS_FIXES") + " SET brokonintexas = NULL, tax2onstk = NULL,"
                   " esas_clientwise = NULL, fostampintaxmst = NULL");
        con().exec("INSERT INTO " + table("PARTYMST") + " (par_code) VALUES ('CTL01')");
        users::create_admin_user(session(), "ADMIN", "SECRET1");
    }
    std::string value(const std::string& sql) {
        auto r = con().exec(sql);
        return r.empty() ? "<none>" : r[0][0].is_null() ? "<null>" : r[0][0].text();
    }
};

TEST_F(PostingAndHeads, NullSwitchesShowReadersDefaultsAndSaveNeedsTheAdministrator) {
    // The null BFO switches load as Y, Y and N. client_code is set, and CL_HOUSE_FO reads NFO.
    auto bfo = LoadPostingParams(session(), "BFO");
    ASSERT_TRUE(bfo);
    EXPECT_EQ(bfo->BROKONINTEXAS, "Y");
    EXPECT_EQ(bfo->TAX2ONSTK, "Y");
    EXPECT_EQ(bfo->FOSTAMPINTAXMST, "N");
    EXPECT_TRUE(bfo->client_code);
    EXPECT_EQ(bfo->CL_HOUSE_FO, "NFO");
    // MFO has no PARAMETERS_FIXES row, so nothing loads.
    EXPECT_FALSE(LoadPostingParams(session(), "MFO"));

    ScriptedPrompter p;
    bfo->ESAS_PRO = "pro1";
    // The wrong administrator password refuses the save, and ESAS_PRO stays null.
    EXPECT_FALSE(SavePostingParams(session(), "BFO", *bfo, "SECRET2", p));
    EXPECT_EQ(value("SELECT esas_pro FROM " + table("PARAMETERS_FIXES")), "<null>");
    EXPECT_TRUE(SavePostingParams(session(), "BFO", *bfo, "SECRET1", p));
    // ESAS_PRO is stored upper-cased, and the two null switches are stored as their loaded Y,
    // giving "PRO1YY". Only the _FIXES table is written.
    EXPECT_EQ(value("SELECT esas_pro || brokonintexas || esas_clientwise FROM " + table("PARAMETERS_FIXES")), "PRO1YY");
    EXPECT_EQ(value("SELECT exchange FROM " + table("PARAMETERS") + " WHERE esas_pro IS NOT NULL"), "<none>");
}

TEST_F(PostingAndHeads, EmptyClearingStartKeepsItsDateAndEmptyBankNiftyDateClears) {
    auto nfo = *LoadPostingParams(session(), "NFO");
    EXPECT_EQ(nfo.CL_STARTDATE_FO, "01-01-2024");
    // An empty clearing start keeps 2024-01-01, while an empty Bank Nifty start becomes NULL. The
    // value 310324 is read as 31-03-2024, so the concatenation gives "2024-01-01" + "-" +
    // "2024-03-31".
    nfo.CL_STARTDATE_FO = "";
    nfo.BANKNIFTY_STARTDATE = "";
    nfo.BANKNIFTY_ENDDATE = "310324";
    ScriptedPrompter p;
    ASSERT_TRUE(SavePostingParams(session(), "NFO", nfo, "SECRET1", p));
    EXPECT_EQ(value("SELECT cl_startdate_fo::text || coalesce(banknifty_startdate::text,'-') || banknifty_enddate::text"
                    " FROM " + table("PARAMETERS")),
              "2024-01-01-2024-03-31");
}

TEST_F(PostingAndHeads, TaxHeadChecksAndOneRowPerPair) {
    ScriptedPrompter p;
    // A pair with no stored row loads an empty narration and ROUNDOFF N.
    TaxHead h = LoadTaxHead(session(), "FO", "TAX1");
    EXPECT_EQ(h.NARRATION, "");
    EXPECT_EQ(h.ROUNDOFF, "N");
    std::string focus;
    // Each refused save adds one message. After the last, an unknown control account, focus is
    // Text2.
    EXPECT_FALSE(SaveTaxHead(session(), h, p, &focus));
    h.NARRATION = "CLEARING";
    EXPECT_FALSE(SaveTaxHead(session(), h, p, &focus));
    h.CONTROLAC = "NOSUCH";
    EXPECT_FALSE(SaveTaxHead(session(), h, p, &focus));
    EXPECT_EQ(focus, "Text2");
    EXPECT_EQ(p.texts(MsgKind::Validate),
              (std::vector<std::string>{"Narration is Missing", "Control A/c is Missing", "Invalid Code"}));
    h.CONTROLAC = "CTL01";
    h.STAX_CONTROLAC_TAX3 = "GST01";
    // Saving the same pair twice keeps one row. Clearing STAX_CONTROLAC_TAX3 stores NULL, and the
    // save sets T_SPFLAG to P.
    ASSERT_TRUE(SaveTaxHead(session(), h, p));
    h.STAX_CONTROLAC_TAX3 = "";
    ASSERT_TRUE(SaveTaxHead(session(), h, p));
    EXPECT_EQ(value("SELECT count(*)::text || coalesce(max(stax_controlac_tax3),'-') || max(t_spflag) FROM " +
                    table("TAX_DETAIL")),
              "1-P");
    TaxHead stt{.EXCHANGE = "BFO", .TAXTYPE = "STT"};
    EXPECT_TRUE(SaveTaxHead(session(), stt, p));  // STT needs neither narration nor account
}

TEST_F(PostingAndHeads, ReportMessageKeepsOneRowPerTypeWithItsTemplate) {
    ScriptedPrompter p;
    // An empty message is refused even when the template path is empty.
    EXPECT_FALSE(SaveReportMessage(session(), {"Financial Ledger", "", ""}, p));
    EXPECT_TRUE(p.saw("Report Message is Missing"));
    auto path = std::filesystem::temp_directory_path() / "tarvex-template.htm";
    std::ofstream(path, std::ios::trunc) << "<html>Dear {client}</html>\n";
    // The template file must exist to be read. A later save of the same report type replaces the
    // row, and with an empty path its template becomes NULL.
    ASSERT_TRUE(SaveReportMessage(session(), {"Email Body", "", path.string()}, p));
    ASSERT_TRUE(SaveReportMessage(session(), {"Email Body", "Please find", ""}, p));
    EXPECT_EQ(value("SELECT count(*)::text || reportfooter || coalesce(htmltemplate,'-') FROM " + table("REPORTMSGFO") +
                    " GROUP BY reportfooter, htmltemplate"),
              "1Please find-");
    EXPECT_EQ(ReportFooter(session(), "Email Body"), "Please find");
    // A report type with no row gives an empty footer.
    EXPECT_EQ(ReportFooter(session(), "Margin"), "");
    // A template file that cannot be found refuses the save, so nothing is stored for Margin.
    EXPECT_FALSE(SaveReportMessage(session(), {"Margin", "x", "/nonexistent/t.htm"}, p));
    EXPECT_EQ(ReportFooter(session(), "Margin"), "");
}

TEST_F(PostingAndHeads, CommoditySegmentsAreCopiedOnceInOneRun) {
    // Passwords match only when they are exactly equal and not empty, so a trailing space fails.
    EXPECT_FALSE(AccessPasswordMatches("", ""));
    EXPECT_FALSE(AccessPasswordMatches("mcx ", "mcx"));
    EXPECT_TRUE(AccessPasswordMatches("mcx", "mcx"));
    con().exec("INSERT INTO " + table("PARA_FIXES") + " (exchange, staxcd) VALUES ('BFO', 'BTAX')");
    con().exec("INSERT INTO " + table("PARTYMST_FIXES") + " (par_code, exchange) VALUES ('C1','NFO'), ('C2','NFO'),"
               " ('C3','BFO'), ('C2','NCOM')");
    ScriptedPrompter p;
    // A wrong or empty password throws before anything is copied, and PARA_FIXES keeps its single
    // row.
    EXPECT_THROW(EnableCommoditySegments(session(), "wrong", "mcx", p), std::runtime_error);
    EXPECT_THROW(EnableCommoditySegments(session(), "", "", p), std::runtime_error);
    EXPECT_EQ(value("SELECT count(*) FROM " + table("PARA_FIXES")), "1");
    // The BFO row is copied to BCOM and NCOM. Parties under NFO gain BCOM and NCOM rows, but C2's
    // existing NCOM row is not duplicated, and C3 under BFO gets none.
    EXPECT_TRUE(EnableCommoditySegments(session(), "mcx", "mcx", p));
    EXPECT_TRUE(p.saw("Successfully Inserted"));
    EXPECT_EQ(value("SELECT string_agg(exchange || ':' || staxcd, ',' ORDER BY exchange) FROM " + table("PARA_FIXES")),
              "BCOM:BTAX,BFO:BTAX,NCOM:BTAX");
    EXPECT_EQ(value("SELECT string_agg(par_code || ':' || exchange, ',' ORDER BY par_code, exchange) FROM " +
                    table("PARTYMST_FIXES")),
              "C1:BCOM,C1:NCOM,C1:NFO,C2:BCOM,C2:NCOM,C2:NFO,C3:BFO");
    ScriptedPrompter again;
    // A second run finds the segments already present, returns false and shows no message.
    EXPECT_FALSE(EnableCommoditySegments(session(), "mcx", "mcx", again));
    EXPECT_TRUE(again.shown.empty());
}

}  // namespace
}  // namespace tarvex::masters::params
