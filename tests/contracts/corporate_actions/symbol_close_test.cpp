/*
 * Tests parsing of exchange position files and the symbol-close import that books closing and
 * reopening trades from them. The parse tests build comma-separated lines with fields at fixed
 * indexes and compare parsed rows rendered as "type opttype qty value/divisor". The
 * SymbolCloseTest fixture seeds the parameter, trading-member, party and closing-price tables,
 * then writes an existing and an adjusted file. It runs SymbolCloseImport and reads back only the
 * FOTRNMAST rows that carry a run id. The cases cover two-sided lines, BSE coding, rejected lines,
 * re-import, refused files and the no-contra setting.
 */
#include "masters/contracts/corporate_actions/symbol_close.h"

#include "contracts/contracts_fixture.h"

#include <map>

namespace tarvex::contracts {
namespace {

// A comma-separated position line of `n` fields with the given fields set.
std::string line(int n, const std::map<int, std::string>& set) {
    std::string out;
    // Fields with no entry in `set` stay empty, and keys at or above `n` are never written, so
    // line(3, {{1, "x"}}) gives ",x,".
    for (int i = 0; i < n; ++i) {
        if (i) out += ',';
        if (auto it = set.find(i); it != set.end()) out += it->second;
    }
    return out;
}

// NSE F&O layouts: existing long 14 / short 16; adjusted long 18, 19 / short 20, 21.
std::string nfo_existing(const std::string& member, const std::string& type, const std::string& expiry,
                         const std::string& opt, const std::string& lng, const std::string& shrt,
                         const std::string& symbol = "ABC", const std::string& strike = "0",
                         const std::string& actype = "C", const std::string& org = "ORG1") {
    // With 17 fields, index 16 (short) is the last field, so this is the shortest line the
    // existing NFO layout accepts.
    return line(17, {{5, member}, {6, actype}, {7, org}, {8, type}, {9, symbol}, {10, expiry}, {11, strike},
                     {12, opt}, {14, lng}, {16, shrt}});
}
std::string nfo_adjusted(const std::string& member, const std::string& type, const std::string& expiry,
                         const std::string& opt, const std::string& lng, const std::string& lval,
                         const std::string& shrt, const std::string& sval, const std::string& strike = "0") {
    // With 22 fields, index 21 (short value) is the last field, matching the "layout needs 22"
    // refusal tested below.
    return line(22, {{5, member}, {6, "C"}, {7, "ORG1"}, {8, type}, {9, "ABC"}, {10, expiry}, {11, strike},
                     {12, opt}, {18, lng}, {19, lval}, {20, shrt}, {21, sval}});
}

std::vector<std::string> rows_of(const ParsedPositionFile& f) {
    std::vector<std::string> out;
    for (const auto& r : f.rows)
        out.push_back(fmt::format("{} {} {} {}/{}", r.instr_type, r.opttype, r.qty, r.value, r.divisor));
    return out;
}

TEST(PositionFileTest, ALineWithBothQuantitiesKeepsBothSides) {
    auto ex = parse_position_file(nfo_existing("M1", "FUTSTK", "28-JAN-2021", "FF", "100", "40") + "\n",
                                  "NFO", PositionFileType::Existing);
    // In the existing file the long side is expected negative and the short side positive, and the
    // future's "FF" option comes back as "FX" with price 1/1.
    EXPECT_EQ(rows_of(ex), (std::vector<std::string>{"FUTSTK FX -100 1/1", "FUTSTK FX 40 1/1"}));
    auto adj = parse_position_file(nfo_adjusted("M1", "FUTSTK", "28-JAN-2021", "", "150", "11325", "30", "2250"),
                                   "NFO", PositionFileType::Adjusted);
    // Adjusted sides keep their sign, and the divisor is the side's quantity, so the unit price is
    // 11325/150 = 75.5 and 2250/30 = 75.
    EXPECT_EQ(rows_of(adj), (std::vector<std::string>{"FUTSTK  150 11325/150", "FUTSTK  -30 2250/30"}));
    auto none = parse_position_file(nfo_existing("M1", "OPTSTK", "28-JAN-2021", "CE", "0", ""), "NFO",
                                    PositionFileType::Existing);
    // A zero long with a blank short still yields one row of quantity 0 at 0/1, so the line is not
    // dropped.
    EXPECT_EQ(rows_of(none), (std::vector<std::string>{"OPTSTK CE 0 0/1"}));
}

TEST(PositionFileTest, BseLayoutsCodeInstrumentsAndOptionTypes) {
    struct Case {
        std::string code, opt, type, expect_opt;
    };
    // The last case shows the code match is case-sensitive: lower-case "io" is not IO and is
    // expected as FUTSTK with FX.
    for (const auto& c : std::vector<Case>{{"IO", "CE", "OPTIDX", "CE"},
                                           {"IF", "", "FUTIDX", "FX"},
                                           {"SO", "PE", "OPTSTK", "PE"},
                                           {"SF", "", "FUTSTK", "FX"},
                                           {"io", "", "FUTSTK", "FX"}}) {
        // BSE existing: symbol 10, expiry 11, strike 12, option 13, long 16, short 18.
        auto f = parse_position_file(line(19, {{5, "M"}, {8, c.code}, {10, "XYZ"}, {11, "28-01-2021"},
                                               {13, c.opt}, {16, "5"}, {18, "0"}}),
                                     "BFO", PositionFileType::Existing);
        // A short of "0" adds no row when the long side is non-zero, so each case yields exactly
        // one row.
        ASSERT_EQ(f.rows.size(), 1u) << c.code;
        EXPECT_EQ(f.rows[0].instr_type, c.type) << c.code;
        EXPECT_EQ(f.rows[0].opttype, c.expect_opt) << c.code;
        EXPECT_EQ(f.rows[0].qty, "-5");
    }
    // A BSE adjusted short side has no value field: its price stays the placeholder.
    auto adj = parse_position_file(line(23, {{8, "SO"}, {10, "XYZ"}, {11, "28-01-2021"}, {22, "7"}}), "BFO",
                                   PositionFileType::Adjusted);
    EXPECT_EQ(rows_of(adj), (std::vector<std::string>{"OPTSTK FX -7 1/1"}));
}

TEST(PositionFileTest, EveryBadLineIsRejectedWithItsNumberAndEmptyLinesSkipped) {
    // Physical lines: 1 is good (its CR must be stripped), 2 is empty, 3 has 10 fields, 4 has an
    // impossible date, 5 has a non-numeric long, and the trailing newlines add empty lines.
    std::string content = nfo_existing("M1", "FUTSTK", "28-JAN-2021", "", "1", "0") + "\r\n\n" +
                          line(10, {{5, "M1"}}) + "\n" + nfo_existing("M1", "FUTSTK", "31-FEB-2021", "", "1", "0") +
                          "\n" + nfo_existing("M1", "FUTSTK", "28-JAN-2021", "", "1x", "0") + "\n\n";
    auto f = parse_position_file(content, "NFO", PositionFileType::Existing);
    EXPECT_EQ(f.lines_read, 4);
    EXPECT_EQ(f.rows.size(), 1u);
    ASSERT_EQ(f.rejected.size(), 3u);
    // Rejections carry physical line numbers that include the skipped blank line, so the short
    // line is 3, not 2.
    EXPECT_EQ(f.rejected[0].line, 3);
    EXPECT_EQ(f.rejected[1].line, 4);
    EXPECT_EQ(f.rejected[2].line, 5);
    EXPECT_NE(f.rejected[2].reason.find("long quantity"), std::string::npos);
}

class SymbolCloseTest : public test::ContractsTest {
protected:
    void SetUp() override {
        ContractsTest::SetUp();
        // focmid is the clearing member that receives the mirror rows, and not_cr_contra_fo 'N'
        // lets those mirrors be booked; the no-contra test sets it to 'Y'.
        con().exec("INSERT INTO " + table("PARA") + " (focmid, not_cr_contra_fo) VALUES ('CM01', 'N')");
        // esas_pro names the account that the pro row with no trading-member match is booked to,
        // PRO1 in the expected trades.
        con().exec("INSERT INTO " + table("PARAMETERS") + " (esas_pro) VALUES ('PRO1')");
        // TM1 has two NFO rows, with uccode NULL and with '', and both give C1; the expected
        // trades hold one C1 row per side, so the duplicate must not double-book.
        con().exec("INSERT INTO " + table("TMMASTER") + " (tmid, exchange, clientid, uccode) VALUES "
                   "('TM1', 'NFO', 'C1', NULL), ('TM1', 'NFO', 'C1', ''), ('TM1', 'BFO', 'B1', NULL)");
        // C2's cpcode CP2 lets a position filed under member CP2 resolve to client C2; C3 has no
        // cpcode.
        con().exec("INSERT INTO " + table("PARTYMST") + " (par_code, cpcode, shortnm) VALUES "
                   "('C2', 'CP2', 'SHORT2'), ('C3', NULL, 'SHORT3')");
        // This is the only closing rate, dated the day before the trade date, so a rate_date of
        // 10-01-2021 finds it and 09-01-2021 is refused.
        con().exec("INSERT INTO " + table("FODAILYPRICE") + " (wdate, contname, closprice, exchange) VALUES "
                   "('2021-01-10', 'FUTSTKABC28JAN2021', 151.35, 'NFO')");
    }
    SymbolCloseInput input(const std::string& existing, const std::string& adjusted) {
        // The existing file is written under existing_name so a test can change the name before
        // calling input(); dates are dd-mm-yyyy.
        return {.symbol = "ABC", .exchange = "NFO", .trade_date = "11-01-2021",
                .existing_file = write_file(existing_name, existing),
                .adjusted_file = write_file("adjusted.csv", adjusted), .rate_date = "10-01-2021"};
    }
    // "client status qty price" of the booked trades, in order.
    std::vector<std::string> trades() {
        std::vector<std::string> out;
        // Filtering on ca_run_id keeps out trades the import did not book, such as the 'REAL' row
        // in the re-import test; a NULL client or price prints as '-'.
        for (auto r : con().exec("SELECT COALESCE(clientcode, '-'), tradestatus, trn_qty::float8, "
                                 "COALESCE(tradeprice::float8::text, '-') FROM " + table("FOTRNMAST") +
                                 " WHERE ca_run_id IS NOT NULL ORDER BY clientcode NULLS FIRST, tradestatus, trn_qty"))
            out.push_back(fmt::format("{} {} {} {}", r[0].text(), r[1].text(), r[2].as<double>(), r[3].text()));
        return out;
    }
    // The refusal test expects a name holding upper-case "ADJUSTED" to be refused and a lower-case
    // "adjus" to pass.
    std::string existing_name = "existing.csv";
    ScriptedPrompter prompter;
};

TEST_F(SymbolCloseTest, PositionsAreClosedAndReopenedWithClearingMirrors) {
    auto in = input(nfo_existing("TM1", "FUTSTK", "28-JAN-2021", "", "100", "0") + "\n" +
                        // both sides of one line; the CP code finds client C2
                        nfo_existing("CP2", "OPTSTK", "28-JAN-2021", "CE", "10", "20", "ABC", "500") + "\n" +
                        // a pro row without a trading-member match
                        nfo_existing("X9", "FUTSTK", "28-JAN-2021", "", "0", "5", "ABC", "0", "P") + "\n" +
                        // another symbol is loaded but not booked
                        nfo_existing("TM1", "FUTSTK", "28-JAN-2021", "", "3", "0", "XYZ") + "\n",
                    nfo_adjusted("TM1", "FUTSTK", "28-JAN-2021", "", "150", "11325", "0", "") + "\n");
    auto r = SymbolCloseImport(session(), in, prompter);
    ASSERT_TRUE(r.done) << (prompter.shown.empty() ? "" : prompter.shown.back().text);
    EXPECT_EQ(r.existing.rows, 5);
    // Futures close at the 151.35 rate and reopen at 11325/150 = 75.5; options go in as AS/EX at
    // price 0; each client row has a CM01 row of opposite quantity, and X9's short 5 goes to PRO1.
    EXPECT_EQ(trades(), (std::vector<std::string>{
                            "C1 CL -100 151.35", "C1 CL 150 75.5",
                            "C2 AS -10 0", "C2 EX 20 0",
                            "CM01 AS -20 0", "CM01 CL -150 75.5", "CM01 CL -5 151.35", "CM01 CL 100 151.35",
                            "CM01 EX 10 0",
                            "PRO1 CL 5 151.35"}));
    // Five client rows: four from ABC existing sides (C1, C2 twice, PRO1) and one adjusted; the
    // XYZ line is not booked.
    EXPECT_EQ(r.booking.client_rows, 5);
    EXPECT_EQ(r.booking.clearing_rows, 5);
    EXPECT_EQ(prompter.texts(MsgKind::Message),
              (std::vector<std::string>{"Existing File imported Successfully", "Adjusted File imported Successfully",
                                        "Data Updated "}));
    // Each of the ten booked rows is expected to get its own serial number.
    EXPECT_EQ(count("SELECT count(DISTINCT trn_slno) FROM " + table("FOTRNMAST")), 10);
    // Six loaded rows: five existing sides, the XYZ one included, plus the one adjusted side.
    EXPECT_EQ(ShowSymbolClose(session(), db::Date{std::chrono::year(2021), std::chrono::January, std::chrono::day(11)})
                  .size(),
              6u);
}

TEST_F(SymbolCloseTest, ReImportReplacesOnlyItsOwnRows) {
    // An exercise trade that something else booked on the same date stays.
    con().exec("INSERT INTO " + table("FOTRNMAST") + " (trade_date, symbol, tradestatus, exchange, trn_qty, clientcode) "
               "VALUES ('2021-01-11', 'ABC', 'EX', 'NFO', 7, 'REAL')");
    auto in = input(nfo_existing("TM1", "FUTSTK", "28-JAN-2021", "", "100", "0") + "\n" +
                        nfo_existing("TM1", "FUTSTK", "28-JAN-2021", "", "3", "0", "XYZ") + "\n",
                    nfo_adjusted("TM1", "FUTSTK", "28-JAN-2021", "", "150", "11325", "0", ""));
    ASSERT_TRUE(SymbolCloseImport(session(), in, prompter).done);
    auto first = trades();
    auto again = SymbolCloseImport(session(), in, prompter);
    ASSERT_TRUE(again.done);
    // The four deleted rows are the first run's two client trades and their two clearing mirrors,
    // which are then rebooked identically.
    EXPECT_EQ(again.booking.deleted, 4);
    EXPECT_EQ(trades(), first);
    EXPECT_EQ(count("SELECT count(*) FROM " + table("FOTRNMAST") + " WHERE clientcode = 'REAL'"), 1);
    // Two existing rows plus one adjusted; the re-import must replace the loaded rows rather than
    // add a second copy.
    EXPECT_EQ(count("SELECT count(*) FROM " + table("SYMBOL_CLOSE")), 3);  // XYZ loaded once, not twice
}

TEST_F(SymbolCloseTest, ARefusedFileChangesNothingAndBooksNothing) {
    const std::string good_existing = nfo_existing("TM1", "FUTSTK", "28-JAN-2021", "", "100", "0");
    const std::string good_adjusted = nfo_adjusted("TM1", "FUTSTK", "28-JAN-2021", "", "150", "11325", "0", "");
    struct Case {
        std::string name, existing, adjusted, rate_date, message;
    };
    const std::vector<Case> cases{
        {"ADJUSTED_POS.csv", good_existing, good_adjusted, "10-01-2021", "Wrong File Selected"},
        {"existing.csv", good_existing, good_adjusted + "\n" + line(5, {}), "10-01-2021",
         "The file was not imported:\nline 2: 5 fields, the layout needs 22"},
        {"existing.csv", good_existing, good_adjusted, "09-01-2021",
         "Closing Rates are Missing!\nFUTSTKABC28JAN2021 has no closing rate of the rate date."},
    };
    for (const auto& c : cases) {
        // Set before input() because input() writes the existing file under this name.
        existing_name = c.name;
        auto in = input(c.existing, c.adjusted);
        in.rate_date = c.rate_date;
        // A fresh prompter per case keeps saw() and texts() limited to that case's messages.
        ScriptedPrompter p;
        EXPECT_FALSE(SymbolCloseImport(session(), in, p).done) << c.message;
        EXPECT_TRUE(p.saw(c.message)) << c.message;
        EXPECT_TRUE(p.texts(MsgKind::Message).empty()) << c.message;
        // Each refusal must leave both tables empty, so nothing is loaded before the checks
        // finish.
        EXPECT_EQ(count("SELECT count(*) FROM " + table("SYMBOL_CLOSE")), 0) << c.message;
        EXPECT_EQ(count("SELECT count(*) FROM " + table("FOTRNMAST")), 0) << c.message;
    }
    // A lower-case "adjus" in the existing file's name is not refused.
    existing_name = "adjusted_lower_ok_adjus.csv";
    EXPECT_TRUE(SymbolCloseImport(session(), input(good_existing, good_adjusted), prompter).done);
}

TEST_F(SymbolCloseTest, NoClearingRowsWhenTheExchangeBooksNoContra) {
    // With 'Y' no clearing mirrors are booked, only client rows.
    con().exec("UPDATE " + table("PARA") + " SET not_cr_contra_fo = 'Y'");
    auto in = input(nfo_existing("TM1", "OPTSTK", "28-JAN-2021", "PE", "100", "0", "ABC", "500"),
                    nfo_adjusted("TM1", "OPTSTK", "28-JAN-2021", "PE", "150", "15", "0", "", "333.35"));
    auto r = SymbolCloseImport(session(), in, prompter);
    ASSERT_TRUE(r.done);
    // Option trades book at 0 even though the adjusted side carries a value of 15 and a strike of
    // 333.35.
    EXPECT_EQ(trades(), (std::vector<std::string>{"C1 AS -100 0", "C1 EX 150 0"}));
    EXPECT_EQ(r.booking.clearing_rows, 0);
}

}  // namespace
}  // namespace tarvex::contracts
