/*
 * Tests the import of contract masters. Each exchange's file layout becomes CONTRACTS rows through
 * ImportContractMaster, on tables that the fixture empties before every test. The run helper fills
 * in a default Date and sends every message to one ScriptedPrompter, and the tests then check what
 * it recorded. Line builders fill only the columns a reader uses, and reader_cases feeds one
 * table-driven test that covers every layout. Other tests cover the text and loader paths,
 * lot-size updates, how rejected lines are reported, the SQL contract name, removal of double
 * contracts and leading_number.
 */
#include "common/db/primitives.h"
#include "masters/contracts/contract_import.h"
#include "masters/contracts/contract_name.h"

#include "contracts/contracts_fixture.h"

namespace tarvex::contracts {
namespace {

using Strings = std::vector<std::string>;

// Adds to the contracts fixture a run helper and one prompter shared by every import call in a
// test, so messages pile up across runs unless a test clears them.
class ContractImportTest : public test::ContractsTest {
protected:
    ContractImportResult run(ContractImportInput in) {
        // Tests that leave the date empty get 01-01-2021. The first test relies on this: its OLD
        // future expires on that day, which makes it the line the text path leaves out.
        if (in.date.empty()) in.date = "01-01-2021";
        return ImportContractMaster(session(), in, prompter);
    }
    // Holds the messages of every run in the test, read back through saw and texts.
    ScriptedPrompter prompter;
};

// An NSE line: date, type, symbol, expiry, strike, option type, x, lot, ... 23 fields.
std::string nse(const std::string& type, const std::string& sym, const std::string& exp, int lot,
                const std::string& strike = "0") {
    // Arguments go in as type, symbol, expiry, strike and lot. The symbol is written again in
    // field 21, and the lot lands in field 7; for example nse("FUTIDX","NIFTY","28-Jan-2021",75)
    // gives 23 fields with 75 at index 7. The trailing newline lets lines be joined into one file.
    return fmt::format("01-01-2021,{},{},{},{},XX,0,{},0,0,0,0,0,0,0,0,0,0,10.5,0,0,{},0\n", type, sym, exp, strike,
                       lot, sym);
}

TEST_F(ContractImportTest, NseFileAddsOneContractPerSeriesAndReimportChangesNothing) {
    auto file = write_file("contracts.csv", nse("FUTIDX", "NIFTY", "28-Jan-2021", 75) +
                                                nse("OPTIDX", "NIFTY", "28-Jan-2021", 75, "14000") +
                                                nse("OPTIDX", "NIFTY", "28-Jan-2021", 75, "14100") +
                                                nse("FUTSTK", "OLD", "01-Jan-2021", 100));
    auto r = run({.exchange = "NFO", .file = file});
    EXPECT_TRUE(r.ran);
    // There are two records because the two OPTIDX lines differ only in strike, and the contract
    // name has no strike in it, so they make one contract.
    EXPECT_EQ(r.records, 2);
    // The contract expiring on the Date itself is not added by the text path.
    EXPECT_EQ(contracts(), (Strings{"FUTIDXNIFTY28JAN2021/NFO/75", "OPTIDXNIFTY28JAN2021/NFO/75"}));
    EXPECT_TRUE(prompter.saw("File Successfully Imported"));

    // A second run of the same file must add and update nothing, and the rows must stay as they
    // were.
    auto again = run({.exchange = "NFO", .file = file});
    EXPECT_EQ(again.records, 0);
    EXPECT_EQ(again.updated, 0);
    EXPECT_EQ(contracts(), (Strings{"FUTIDXNIFTY28JAN2021/NFO/75", "OPTIDXNIFTY28JAN2021/NFO/75"}));
}

TEST_F(ContractImportTest, ChangedLotSizeUpdatesTheOneRow) {
    run({.exchange = "NFO", .file = write_file("a.csv", nse("FUTSTK", "ABC", "25-Feb-2021", 50))});
    // The same contract comes back with a new lot. It counts as updated, not as a record, and no
    // second row appears.
    auto r = run({.exchange = "NFO", .file = write_file("b.csv", nse("FUTSTK", "ABC", "25-Feb-2021", 80))});
    EXPECT_EQ(r.records, 0);
    EXPECT_EQ(r.updated, 1);
    EXPECT_EQ(contracts(), (Strings{"FUTSTKABC25FEB2021/NFO/80"}));
}

TEST_F(ContractImportTest, LinesOfOneContractTakeTheLastLotOnTheTextPathAndTheLargestOnTheLoaderPath) {
    auto content = nse("FUTSTK", "ABC", "25-Feb-2021", 75) + nse("FUTSTK", "ABC", "25-Feb-2021", 50);
    run({.exchange = "NFO", .file = write_file("a.csv", content)});
    // On the text path the second line's lot (50) replaces the first (75).
    EXPECT_EQ(contracts(), (Strings{"FUTSTKABC25FEB2021/NFO/50"}));
    // The table is emptied so the loader run starts with no contracts instead of updating the row
    // the text path left.
    con().exec("TRUNCATE " + table("CONTRACTS"));
    run({.exchange = "NFO", .file = write_file("b.csv", content), .using_loader = true});
    // The loader path keeps 75, the larger of the two lots, even though it comes first in the
    // file.
    EXPECT_EQ(contracts(), (Strings{"FUTSTKABC25FEB2021/NFO/75"}));
}

TEST_F(ContractImportTest, LoaderPathUpdatesExistingLotSizesOnlyForCn01NseFiles) {
    con().exec("INSERT INTO " + table("CONTRACTS") +
               " (instrument_type, symbol, expirydate, contname, lotsize, exchange) VALUES "
               "('FUTSTK','ABC','2021-02-25','FUTSTKABC25FEB2021',10,NULL)");
    auto content = nse("FUTSTK", "ABC", "25-Feb-2021", 75);
    run({.exchange = "NFO", .file = write_file("contracts.csv", content), .using_loader = true});
    // A plain file name leaves the existing exchange-less row at lot 10 and adds no NFO row beside
    // it.
    EXPECT_EQ(contracts(), (Strings{"FUTSTKABC25FEB2021/-/10"}));
    // The content is the same and only the file name differs. The F_CN01_NSE name is what makes
    // the loader overwrite the lot.
    run({.exchange = "NFO", .file = write_file("F_CN01_NSE_01012021.csv", content), .using_loader = true});
    EXPECT_EQ(contracts(), (Strings{"FUTSTKABC25FEB2021/-/75"}));
}

TEST_F(ContractImportTest, FileWithABadLineChangesNothingAndNamesTheLine) {
    auto file = write_file("bad.csv", nse("FUTIDX", "NIFTY", "28-Jan-2021", 75) +
                                          "01-01-2021,FUTIDX,NIFTY,28-Jan-2021,0,XX,0,x\n" +
                                          nse("FUTXYZ", "NIFTY", "28-Jan-2021", 75) +
                                          "01-01-2021,FUTIDX,NIFTY,31-Feb-2021,0,XX,0,75\n");
    // One good line, then three bad ones: a lot that is no number, the unknown type FUTXYZ, and an
    // impossible date. Each bad line is reported with its 1-based number, nothing is written, and
    // the whole file shows one error message.
    auto r = run({.exchange = "NFO", .file = file});
    EXPECT_FALSE(r.ran);
    ASSERT_EQ(r.rejected.size(), 3u);
    EXPECT_EQ(r.rejected[0].line, 2);
    EXPECT_EQ(r.rejected[1].line, 3);
    EXPECT_NE(r.rejected[1].reason.find("FUTXYZ"), std::string::npos);
    EXPECT_EQ(r.rejected[2].line, 4);
    EXPECT_TRUE(contracts().empty());
    EXPECT_EQ(prompter.texts(MsgKind::Error).size(), 1u);
}

TEST_F(ContractImportTest, MissingFileAndUnknownExchange) {
    auto r = run({.exchange = "NFO", .file = (dir_ / "none.csv").string()});
    EXPECT_FALSE(r.ran);
    EXPECT_TRUE(prompter.saw("Missing or Invalid File!"));
    // Cleared so the next check can show that an unknown exchange returns without showing any
    // message.
    prompter.shown.clear();
    r = run({.exchange = "XYZ", .file = write_file("a.csv", nse("FUTIDX", "NIFTY", "28-Jan-2021", 75))});
    EXPECT_FALSE(r.ran);
    EXPECT_TRUE(prompter.shown.empty());
    // An empty path gets the message asking for a file.
    r = run({.exchange = "NCOM", .file = ""});
    EXPECT_TRUE(prompter.saw("Specify the file to import."));
}

// One good file per reader: what it adds, and a second file with one bad line.
struct ReaderCase {
    // Label passed to SCOPED_TRACE, so a failure names the layout.
    const char* title;
    // Exchange and layout flags; file is filled in for each run.
    ContractImportInput input;
    // Name given to the written file; the bad file gets a bad_ prefix.
    std::string file_name;
    std::string good;
    // Contracts in name order after the good import, with /NFO/ rows left out.
    Strings expected;
    std::string bad;
    long bad_line;
};

// Builds one line of n empty fields and sets the listed indices. For example, fields(4, {{1,
// "a"}}) gives ",a,,\n".
std::string fields(int n, std::initializer_list<std::pair<int, std::string>> set, char sep = ',') {
    std::vector<std::string> f(size_t(n), "");
    for (auto& [i, v] : set) f[size_t(i)] = v;
    std::string out;
    // The separator goes before every field except the first, so n fields get n-1 separators.
    for (size_t i = 0; i < f.size(); ++i) out += (i ? std::string(1, sep) : "") + f[i];
    return out + "\n";
}

std::string bse_old(const std::string& product, const std::string& asset, const std::string& exp, int lot) {
    // Field 8 holds the asset with an X added. The expected names use the plain asset from field
    // 3.
    return fields(21, {{0, "1"}, {1, product}, {3, asset}, {8, asset + "X"}, {12, exp}, {15, std::to_string(lot)}});
}
std::string bse_new(const std::string& product, const std::string& asset, const std::string& sym,
                    const std::string& exp, int lot) {
    // Expected names take the symbol from field 4, such as SENSEX, not the asset SNSX in field 3.
    return fields(36, {{0, "1"}, {2, product}, {3, asset}, {4, sym}, {27, exp}, {30, std::to_string(lot)}});
}
std::string cn01(const std::string& product, const std::string& sym, const std::string& nsym,
                 const std::string& exp, int lot) {
    // The second symbol goes in field 21, and the expected names are built from it.
    return fields(26, {{1, product}, {2, sym}, {3, exp}, {7, std::to_string(lot)}, {21, nsym}});
}
std::string mcx(const std::string& type, const std::string& sym, const std::string& exp, const std::string& lot,
                const std::string& opt = "", const std::string& strike = "") {
    // KG and TON come back as priceunit and qty in the column test. With fields 48 and 49 set to
    // 10 and 4, that test expects a multiplier of 2.5.
    return fields(50, {{0, type}, {4, sym}, {7, opt}, {8, strike}, {9, exp}, {12, "KG"}, {13, "TON"}, {18, lot},
                       {48, "10"}, {49, "4"}});
}

// In the BSE earlier layout, both 27-Mar-14 and 27-Mar-2014 are accepted, and the unknown product
// ZZ is refused. In the new layout, two lines of one contract end with lot 20. In MCX F&O, the
// InstrumentType header is skipped, a repeated line collapses, and the EURINR future that expires
// on the run date is left out.
std::vector<ReaderCase> reader_cases() {
    return {
        {"BSE EQD_CO earlier layout", {.exchange = "BFO"}, "EQD.csv",
         bse_old("IF", "SENSEX", "27-Mar-14", 15) + bse_old("IO", "SENSEX", "27-Mar-14", 15) +
             bse_old("SO", "ABC", "27-Mar-14", 20) + bse_old("SF", "ABC", "27-Mar-2014", 25),
         {"FUTIDXSENSEX27MAR2014/BFO/15", "FUTSTKABC27MAR2014/BFO/25", "OPTIDXSENSEX27MAR2014/BFO/15",
          "OPTSTKABC27MAR2014/BFO/20"},
         bse_old("IF", "SENSEX", "27-Mar-14", 15) + bse_old("ZZ", "SENSEX", "27-Mar-14", 15), 2},
        {"BSE EQD_CO new layout", {.exchange = "BFO", .new_bsefo = true}, "EQD_CO.csv",
         "header\n" + bse_new("IF", "SNSX", "SENSEX", "27-Mar-14", 15) + bse_new("IF", "SNSX", "SENSEX", "27-Mar-14", 20),
         {"FUTIDXSENSEX27MAR2014/BFO/20"},
         "header\n" + bse_new("IF", "SNSX", "SENSEX", "27-Mar-14", 15) + bse_new("IF", "SNSX", "SENSEX", "xx", 15), 3},
        {"BSE F_CN01", {.exchange = "BFO", .new_cn01 = true}, "F_CN01_BSE.csv",
         cn01("IF", "SENSEX", "BSXN", "27-Mar-2014", 15) + cn01("SO", "A", "B", "27-Mar-2014", 10),
         // Named after the second symbol; the SENSEX contract is copied to NFO.
         {"FUTIDXBSXN27MAR2014/BFO/15", "OPTSTKB27MAR2014/BFO/10"},
         cn01("IF", "SENSEX", "BSXN", "27-Mar-2014", 15) + cn01("", "A", "B", "27-Mar-2014", 10), 2},
        {"MCX F&O", {.exchange = "MFO"}, "mfo.csv",
         "InstrumentType,Header\n" + mcx("FUTCUR", "USDINR", "28JAN2021", "1000") +
             mcx("FUTCUR", "USDINR", "28JAN2021", "1000") + mcx("FUTCUR", "EURINR", "01JAN2021", "1000"),
         {"FUTCURUSDINR28JAN2021/MFO/1000"},
         mcx("FUTCUR", "USDINR", "28JAN2021", "x"), 1},
        {"BSE commodity", {.exchange = "BCOM"}, "bcom.csv",
         "header\n" + mcx("FUTCOM", "GOLD", "05-Feb-21", "100") + mcx("OPTFUT", "GOLD", "05-Feb-21", "100", "CE", "50000") +
             mcx("OPTCOM", "GOLD", "05-Feb-21", "100"),
         {"FUTCOMGOLD05FEB2021/BCOM/100", "OPTFUTGOLD05FEB2021/BCOM/100"},
         "header\n" + mcx("FUTCOM", "GOLD", "05-Feb-21", "100") + mcx("FUTCOM", "GOLD", "99-Feb-21", "100"), 3},
        {"MCX commodity", {.exchange = "MCXCO"}, "mcx.csv",
         mcx("FUTCOM", "SILVER", "05-Mar-21", "30") + mcx("FUTIDX", "MCXMETAL", "05-Mar-21", "50"),
         {"FUTCOMSILVER05MAR2021/MCXCO/30", "FUTIDXMCXMETAL05MAR2021/MCXCO/50"},
         mcx("FUTCOM", "SILVER", "05-Mar-21", ""), 1},
        {"NSE commodity", {.exchange = "NCOM"}, "ncom.txt",
         "header\n" + fields(59, {{2, "FUTCOM"}, {3, "GOLDM"}, {6, "1295222400"}, {58, "1;10"}}, '|') +
             fields(59, {{2, "OPTFUT"}, {3, "11NSETEST"}, {6, "1295222400"}, {58, "1;10"}}, '|'),
         // 1295222400 s after 1-1-1980 is 16 January 2021.
         {"FUTCOMGOLDM16JAN2021/NCOM/10"},
         "header\n" + fields(59, {{2, "FUTCOM"}, {3, "GOLDM"}, {6, "1295222400"}, {58, "0;10"}}, '|'), 2},
        {"NCDEX", {.exchange = "NCDEX"}, "ncdex.csv",
         fields(14, {{1, "FUTCOM"}, {2, "GUARSEED"}, {3, "19-Feb-2021"}, {7, "1"}, {8, "2"}, {13, "5"}}),
         {"FUTCOMGUARSEED19FEB2021/NCDEX/5"},
         fields(14, {{1, "Type"}, {2, "Symbol"}, {3, "Expiry"}, {7, "1"}, {8, "2"}, {13, "5"}}), 1},
        {"ICEX", {.exchange = "ICEX"}, "icex.csv",
         // The last line is imported too.
         "header\n" + fields(13, {{0, "0"}, {1, "id1"}, {3, "DIAMOND"}, {9, "26022021"}, {10, "1.5"}}) +
             fields(13, {{0, "0"}, {1, "id2"}, {3, "STEEL"}, {9, "26022021"}, {10, "2"}}),
         {"FUTCOMDIAMOND26FEB2021/ICEX/1", "FUTCOMSTEEL26FEB2021/ICEX/1"},
         "header\n" + fields(13, {{0, "0"}, {1, "id1"}, {3, "DIAMOND"}, {9, "2602202"}, {10, "1.5"}}), 2},
    };
}

TEST_F(ContractImportTest, EveryReaderImportsItsLayoutAndRefusesABadLine) {
    // SetUp runs once for the whole loop, so each case empties CONTRACTS itself before running.
    for (auto& c : reader_cases()) {
        SCOPED_TRACE(c.title);
        con().exec("TRUNCATE " + table("CONTRACTS"));
        auto in = c.input;
        in.file = write_file(c.file_name, c.good);
        auto r = run(in);
        EXPECT_TRUE(r.ran);
        auto got = contracts();
        // The F_CN01 copy of SENSEX contracts to NFO is checked apart.
        std::erase_if(got, [](const std::string& s) { return s.find("/NFO/") != std::string::npos; });
        EXPECT_EQ(got, c.expected);
        // The state after the good import is kept so the re-import can be shown to change nothing.
        auto before = contracts();
        auto again = run(in);
        EXPECT_EQ(again.records, 0);
        EXPECT_EQ(again.updated, 0);
        EXPECT_EQ(contracts(), before);

        // Emptied again so the check that nothing was written after a bad file starts from no
        // rows.
        con().exec("TRUNCATE " + table("CONTRACTS"));
        in.file = write_file("bad_" + c.file_name, c.bad);
        auto bad = run(in);
        EXPECT_FALSE(bad.ran);
        ASSERT_EQ(bad.rejected.size(), 1u);
        EXPECT_EQ(bad.rejected[0].line, c.bad_line);
        // The one bad line also keeps the file's good lines from being written.
        EXPECT_TRUE(contracts().empty());
    }
}

// Calls the parser directly, without a database. Quotes are removed, " nifty " is trimmed and
// upper-cased, and a quoted "a,b" stays one field. A seven-field line is rejected with the exact
// reason, and each row keeps its 1-based line number.
TEST(NseReader, QuotedFieldsReadAsPlainOnesAndShortLinesAreRejected) {
    auto parsed = parse_nse_contract_file("\"01-01-2021\",\"FUTIDX\",\" nifty \",\"28-Jan-2021\",0,XX,0,\"75\",\"a,b\"\n" +
                                          nse("OPTIDX", "NIFTY", "28-Jan-2021", 50) +
                                          "01-01-2021,FUTIDX,NIFTY,28-Jan-2021,0,XX,0\n");
    ASSERT_EQ(parsed.rows.size(), 2u);
    EXPECT_EQ(parsed.rows[0].contname, "FUTIDXNIFTY28JAN2021");
    EXPECT_EQ(parsed.rows[0].lotsize, "75");
    EXPECT_EQ(parsed.rows[1].contname, "OPTIDXNIFTY28JAN2021");
    EXPECT_EQ(parsed.rows[1].line, 2);
    ASSERT_EQ(parsed.rejected.size(), 1u);
    EXPECT_EQ(parsed.rejected[0].line, 3);
    EXPECT_EQ(parsed.rejected[0].reason, "7 fields where 8 are needed");
}

TEST_F(ContractImportTest, AContractAlreadyHeldUnderItsKeyIsPassedOverNotAnError) {
    // Without an exchange the new rows' key is the NFO one, which the match
    // on the exchange misses: the insert clashes and is run again.
    con().exec("INSERT INTO " + table("CONTRACTS") +
               " (instrument_type, symbol, expirydate, contname, lotsize, exchange) VALUES "
               "('FUTIDX','SENSEX','2014-03-27','FUTIDXSENSEX27MAR2014',15,'NFO')");
    auto file = write_file("F_CN01_BSE.csv", cn01("IF", "X", "SENSEX", "27-Mar-2014", 20) +
                                                 cn01("SO", "A", "B", "27-Mar-2014", 10));
    // An empty exchange runs the F_CN01 layout with no exchange set.
    auto r = run({.exchange = "", .file = file, .new_cn01 = true});
    EXPECT_TRUE(r.ran);
    // Only OPTSTKB is a new record. It is stored with a NULL exchange, and the clash on the held
    // SENSEX key is passed over without failing the run.
    EXPECT_EQ(r.records, 1);
    EXPECT_EQ(contracts(), (Strings{"FUTIDXSENSEX27MAR2014/NFO/15", "OPTSTKB27MAR2014/-/10"}));
}

TEST_F(ContractImportTest, Cn01CopiesBseSensexContractsToNfoOnce) {
    auto file = write_file("F_CN01_BSE.csv", cn01("IF", "BSXN", "SENSEX", "27-Mar-2014", 15));
    // The same file is imported twice to show that the NFO copy is not repeated.
    run({.exchange = "BFO", .file = file, .new_cn01 = true});
    run({.exchange = "BFO", .file = file, .new_cn01 = true});
    EXPECT_EQ(contracts(), (Strings{"FUTIDXSENSEX27MAR2014/BFO/15", "FUTIDXSENSEX27MAR2014/NFO/15"}));
    // The first symbol, BSXN, is stored as interopsymbol on both the BFO row and its NFO copy.
    EXPECT_EQ(count("SELECT count(*) FROM " + table("CONTRACTS") + " WHERE interopsymbol = 'BSXN'"), 2);
}

TEST_F(ContractImportTest, CommodityReadersKeepTheirColumns) {
    run({.exchange = "BCOM",
         .file = write_file("bcom.csv", "h\n" + mcx("OPTFUT", "GOLD", "05-Feb-21", "100", "CE", "50000.5"))});
    // Reads back the columns a commodity line fills, so each one can be checked against the file's
    // fields.
    auto res = con().exec("SELECT cmultiplier::text, strike::text, opttype, priceunit, qty, delvlot::text, "
                          "mkttype, expirydate FROM " + table("CONTRACTS"));
    auto row = res.one_row();
    EXPECT_EQ(row[0].text(), "2.500000000");
    // The strike 50000.5 is stored with two decimals.
    EXPECT_EQ(row[1].text(), "50000.50");
    EXPECT_EQ(row[2].text(), "CE");
    EXPECT_EQ(row[3].text(), "KG");
    EXPECT_EQ(row[4].text(), "TON");
    // The delivery lot is the lot written in field 18.
    EXPECT_EQ(row[5].text(), "100");
    EXPECT_EQ(row[6].text(), "F");
    // The two-digit-year expiry 05-Feb-21 is stored as 5 February 2021.
    EXPECT_EQ(format_date(row[7].as<db::Date>()), "05-02-2021");
}

TEST_F(ContractImportTest, SqlContractNameMatchesTheProgramsUnderAnotherTimeLocale) {
    // to_char's MON (without TM) is English whatever lc_time says.
    auto d = std::chrono::year_month_day{std::chrono::year(2021), std::chrono::May, std::chrono::day(6)};
    auto sql = "SELECT " + ContractNameSql("$1::text", "$2::text", "$3::date");
    // The lower-case type and the padded symbol must come out the same as ContractName's trimmed,
    // upper-cased result under each lc_time setting.
    for (auto loc : {"C", "POSIX"}) {
        con().exec(fmt::format("SET lc_time = '{}'", loc));
        EXPECT_EQ(con().exec(sql, {"optstk", " abc", d}).value<std::string>(), ContractName("OPTSTK", "ABC", d));
    }
}

// Uses only the plain fixture, because these calls take no prompter.
class DoubleContractTest : public test::ContractsTest {};

TEST_F(DoubleContractTest, DeleteKeepsTheFirstRowOfEachNameFromTheDate) {
    // Databases from before the unique key may hold doubles.
    con().exec("DROP INDEX IF EXISTS " + table("CONTRACTS_NAME_EXCHANGE"));
    auto ins = "INSERT INTO " + table("CONTRACTS") +
               " (contname, expirydate, exchange, lotsize) VALUES ($1, $2::date, $3, $4)";
    // Three rows of A with an empty exchange.
    for (int lot : {1, 2, 3}) con().exec(ins, {"FUTIDXA28JAN2021", "2021-01-28", "", lot});
    con().exec(ins, {"FUTIDXB28JAN2021", "2021-01-28", "NFO", 1});
    // B is held once on NFO and once on BFO.
    con().exec(ins, {"FUTIDXB28JAN2021", "2021-01-28", "BFO", 1});
    // C has two rows, both expiring before the from date.
    for (int lot : {1, 2}) con().exec(ins, {"FUTIDXC01JAN2020", "2020-01-01", "NFO", lot});
    auto from = std::chrono::year_month_day{std::chrono::year(2021), std::chrono::January, std::chrono::day(1)};
    // Only A is listed as a double for NFO, so the rows with an empty exchange are counted there.
    // B's rows are on different exchanges, and C expires before the from date.
    EXPECT_EQ(ListDoubleContracts(session(), "NFO", from), (Strings{"FUTIDXA28JAN2021"}));
    EXPECT_TRUE(ListDoubleContracts(session(), "BFO", from).empty());
    // Two of A's three rows go. The lot-1 row, inserted first, is kept, and C's doubles stay
    // because they are before the date.
    EXPECT_EQ(DeleteDoubleContracts(session(), "NFO", from), 2);
    EXPECT_EQ(contracts(), (Strings{"FUTIDXA28JAN2021/-/1", "FUTIDXB28JAN2021/BFO/1", "FUTIDXB28JAN2021/NFO/1",
                                    "FUTIDXC01JAN2020/NFO/1", "FUTIDXC01JAN2020/NFO/2"}));
}

TEST(LeadingNumber, ReadsTheLeadingNumericPart) {
    // The leading numeric text is kept and anything else gives "0". "-2.5e" keeps its sign and
    // drops the unfinished exponent, ".5" gets a leading zero, and "7." loses its dot.
    for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"50 lots", "50"}, {"x", "0"}, {"", "0"}, {"-2.5e", "-2.5"}, {".5", "0.5"}, {"7.", "7"}})
        EXPECT_EQ(leading_number(in), out) << in;
}

}  // namespace
}  // namespace tarvex::contracts
