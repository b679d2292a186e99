/*
 * Tests the pick-list configurations through PickList against the test database. Every configured
 * list must run and hand back its result variables. Single lists are then checked for how typed
 * text, the chosen search column and input variables narrow their rows, how many rows they return,
 * and when they reread the database. The fixture empties the master tables and drops the segment
 * schemas before each test. client inserts a party row, and fill builds a PickList for one window,
 * fills it and returns one named column. Segment schemas reach PickList either by hand or through
 * registered_segment_schemas.
 */
#include "common/picklists/configurations.h"

#include "pg_harness.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace tarvex::picklists {
namespace {

class PickListsTest : public test::DbTest {
protected:
    // The suite shares one database; each test starts from empty masters.
    void SetUp() override {
        DbTest::SetUp();
        std::string all;
        // All the tables are joined into one TRUNCATE statement; the all.empty() test keeps a
        // comma from leading the list.
        for (const char* t : {"PARTYMST", "BRANCHMST", "BRANCHMST_SUB", "GROUPCLNTMST", "GROUPMAST", "BANKDETAILS",
                              "DPMASTER", "FOBRANCHFILE", "FOBROKSLAB", "SHAREMST", "STATEMST", "BANKMASTER",
                              "BRCYCLE", "FRANMASTER", "CITYSTATE", "CONTRACTS"})
            all += (all.empty() ? "" : ", ") + table(t);
        exec("TRUNCATE " + all);
        // Keeps the notices raised by DROP SCHEMA IF EXISTS and CASCADE out of the test output.
        exec("SET client_min_messages = warning");
        // Some tests create these schemas, so they are dropped here to keep them from reaching
        // later tests.
        exec("DROP SCHEMA IF EXISTS comm, curr, ho, comlink CASCADE");
    }

    void exec(const std::string& sql, const std::vector<db::Param>& params = {}) { con().exec(sql, params); }

    void client(const std::string& code, const std::string& name, const std::string& group = "Sundry Debtors/Creditors",
                const std::string& branch = "HO", const std::string& member = "") {
        // SHORTNM reuses $1, so the short name equals the code. The defaults make a Sundry client
        // on branch HO with an empty member flag.
        exec(fmt::format("INSERT INTO {} (PAR_CODE, PAR_NAME, GROUPCODE, BRANCHIND, MEMBER, SHORTNM) "
                         "VALUES ($1, $2, $3, $4, $5, $1)",
                         table("PARTYMST")),
             {code, name, group, branch, member});
    }

    std::vector<std::string> column(const PickRows& rows, const std::string& name) {
        // Finds the column's position by name. A name not in rows.names gives names.size(), and
        // r.at then throws instead of reading past the row.
        auto at = size_t(std::find(rows.names.begin(), rows.names.end(), name) - rows.names.begin());
        std::vector<std::string> out;
        for (const auto& r : rows.rows) out.push_back(r.at(at));
        return out;
    }

    // search_on indexes the list's search entries, as the loop over cfg.search does below; -1
    // passes no index.
    std::vector<std::string> fill(std::string_view window, std::string search, const std::string& col,
                                  Inputs inputs = {}, int search_on = -1) {
        PickList pl(session(), pick_list(window));
        return column(pl.fill({.search = std::move(search), .search_on = search_on, .inputs = std::move(inputs)}),
                      col);
    }
};

using Codes = std::vector<std::string>;

// Every list: its query runs on the declared schema with and without a
// search text, gives the configured columns, and the chosen row carries
// every result variable.
TEST_F(PickListsTest, EveryListRunsAndHandsBackItsResultVariables) {
    // Each segment schema gets copies of the master tables, with LIKE taking the main tables'
    // columns, so lists that read other segments find their tables.
    for (const char* schema : {"comm", "curr", "ho"}) exec(std::string("CREATE SCHEMA ") + schema);
    exec(fmt::format("CREATE TABLE comm.partymst (LIKE {})", table("PARTYMST")));
    exec(fmt::format("CREATE TABLE curr.cupartymst (LIKE {})", table("PARTYMST")));
    exec(fmt::format("CREATE TABLE ho.brcycle (LIKE {})", table("BRCYCLE")));
    exec(fmt::format("CREATE TABLE ho.franmaster (LIKE {})", table("FRANMASTER")));
    client("A001", "ALPHA");
    exec("INSERT INTO " + table("PARTYMST") +
         " (PAR_CODE, PAR_NAME, GROUPCODE, ACCOUNT_TYPE) VALUES ('L001', 'ALPHA BANK', 'Bank Accounts', 'B')");
    exec("INSERT INTO " + table("GROUPMAST") + " (GROUPDES) VALUES ('Bank Accounts')");
    exec("INSERT INTO comm.partymst (PAR_CODE, PAR_NAME, GROUPCODE) VALUES ('A002', 'ALPHA COM', 'Sundry Debtors')");
    exec("INSERT INTO curr.cupartymst (PAR_CODE, PAR_NAME, GROUPCODE) VALUES ('A003', 'ALPHA CUR', 'Sundry')");
    exec("INSERT INTO " + table("GROUPCLNTMST") + " VALUES ('G1', 'ALPHA GROUP')");
    exec("INSERT INTO " + table("BANKDETAILS") + " (BANKACNO, BANKNAME, CLIENTCODE) VALUES ('A-1', 'BANK', 'A001')");
    exec("INSERT INTO " + table("DPMASTER") + " VALUES ('IN300', 'ALPHA DP')");
    exec("INSERT INTO " + table("BRANCHMST") + " (CODE, NAME, ACTIVE) VALUES ('HO', 'ALPHA BRANCH', 'Y')");
    exec("INSERT INTO " + table("BRANCHMST_SUB") + " VALUES ('S1', 'ALPHA SUB', 'HO')");
    exec("INSERT INTO " + table("FOBRANCHFILE") + " (BRANCHCODE, CLIENTID) VALUES ('A100', 'A001')");
    exec("INSERT INTO " + table("FOBROKSLAB") + " (SLB_CLIENTCD, SLBFROM, FIXEDBROK) VALUES ('A001', '2024-04-01', 0.02)");
    exec("INSERT INTO " + table("SHAREMST") + " (SH_CODE, SH_NAME, SH_SYMBOL, ISINCODE) VALUES ('1', 'ALPHA', 'A', 'A1')");
    exec("INSERT INTO " + table("STATEMST") + " (CODE, NAME) VALUES ('27', 'ALPHA STATE')");
    exec("INSERT INTO " + table("BANKMASTER") + " VALUES ('B1', 'ALPHA BANK', 'A1')");
    exec("INSERT INTO ho.brcycle VALUES ('2024-04-01', '2024-06-30', '1')");
    exec("INSERT INTO ho.franmaster VALUES ('F1', 'ALPHA FRAN')");
    exec("INSERT INTO " + table("CITYSTATE") + " VALUES ('ALPHA', 'ALPHA')");
    exec("INSERT INTO " + table("CONTRACTS") + " (CONTNAME, SYMBOL) VALUES ('FUTIDXALPHA', 'ALPHA')");

    const SegmentSchemas seg{.commodity = "comm", .currency = "curr", .head_office = "ho"};
    std::set<std::string> windows;
    // There are twenty configured lists, and the set insert below checks that each has a distinct
    // window name.
    ASSERT_EQ(all_pick_lists().size(), 20u);
    for (const auto& cfg : all_pick_lists()) {
        SCOPED_TRACE(cfg.window);
        EXPECT_TRUE(windows.insert(cfg.window).second);
        EXPECT_FALSE(cfg.caption.empty());
        PickList pl(session(), cfg, seg);
        // Each control's items query must run on the seeded data.
        for (const auto& c : cfg.controls) EXPECT_NO_THROW(pl.items(c));

        // The lists of accounts that are not clients show the ledger head.
        Inputs in;
        // Filled with no search text and empty inputs, every list must return at least one seeded
        // row, with one name per configured column.
        const auto& rows = pl.fill({.inputs = in});
        ASSERT_EQ(rows.names.size(), cfg.columns.size());
        ASSERT_FALSE(rows.rows.empty());
        auto chosen = pl.choose(0);
        // A list without result variables gives no choice; a list with results gives a choice that
        // carries every result name.
        EXPECT_EQ(chosen.has_value(), !cfg.results.empty());
        if (chosen) {
            for (const auto& r : cfg.results) EXPECT_TRUE(chosen->values.count(r.name)) << r.name;
        }

        for (size_t i = 0; i < cfg.search.size(); ++i) {
            SCOPED_TRACE(cfg.search[i].label);
            EXPECT_NO_THROW(pl.fill({.search = "A", .search_on = int(i), .inputs = in}));
            // A text holding a quote and the LIKE wildcards % and _ must run without error and
            // match nothing, so none of them acts as a wildcard or breaks the query.
            EXPECT_NO_THROW(pl.fill({.search = "ZZ'%_", .search_on = int(i), .inputs = in}));
            EXPECT_TRUE(pl.rows().rows.empty());
        }
    }
    // Every result of the seeded rows lands where the callers look.
    PickList scrips(session(), pick_list("frmscriphelp"));
    scrips.fill({});
    // value() throws if no row could be chosen, which would fail the test here.
    auto s = scrips.choose(0).value();
    EXPECT_EQ(s["V_ShName"], "ALPHA");
    EXPECT_EQ(s["s_code"], "1");
    EXPECT_EQ(s["Scrip"], "A");
    EXPECT_EQ(s["V_Symbol"], "A");
    EXPECT_EQ(s["v_ISIN"], "A1");
}

TEST_F(PickListsTest, ClientListsNarrowByTypedPrefixAndKind) {
    client("C001", "acme traders");
    client("C002", "Acme Steel");
    client("c003", "BETA");
    client("C004", "O'NEIL & SONS");
    client("C005", "ACME MEMBER", "Sundry Debtors/Creditors", "HO", "Y");
    client("B001", "ACME BANK", "Bank Accounts");
    client("C006", "ACME NORTH", "Sundry Debtors/Creditors", "NORTH");

    // Name: typed lower case becomes upper and finds names of any case.
    EXPECT_EQ(fill("clienthelp", "acme", "PAR_CODE"), (Codes{"C006", "C002", "C001"}));
    // Code: only the upper-case codes match.
    EXPECT_EQ(fill("clienthelp", "c00", "PAR_CODE", {}, 0), (Codes{"C001", "C002", "C004", "C006"}));
    // In the name search above, the rows come in upper-cased name order, and C005 (a member) and
    // B001 (a bank account) are left out. Here a quote in the typed name is matched as plain text.
    EXPECT_EQ(fill("clienthelp", "O'N", "PAR_CODE"), (Codes{"C004"}));
    // A typed % matches nothing, so it is not treated as a wildcard.
    EXPECT_EQ(fill("clienthelp", "%", "PAR_CODE"), Codes{});
    // With Kind set to Control A/c and no text, only the Bank Accounts party is listed.
    EXPECT_EQ(fill("clienthelp", "", "PAR_CODE", {{"Kind", "Control A/c"}}), (Codes{"B001"}));
    // The Branch input keeps only NORTH's client among the names starting with A.
    EXPECT_EQ(fill("clienthelp", "A", "PAR_CODE", {{"Branch", "NORTH"}}), (Codes{"C006"}));
    // The multi-client list lists the others unless "Sundry DR/CR" is chosen.
    EXPECT_EQ(fill("ClientHelpNew", "", "PAR_CODE", {{"Kind", "Others"}}), (Codes{"B001"}));
    EXPECT_EQ(fill("ClientHelpNew", "ACME S", "PAR_CODE", {{"Kind", "Sundry DR/CR"}}), (Codes{"C002"}));
    // The all-segment list has no member condition.
    EXPECT_EQ(fill("FrmClearingHelp", "ACME M", "PAR_CODE"), (Codes{"C005"}));
}

TEST_F(PickListsTest, ClientListShowsFiftyInCodeOrderOrFiveThousandForTheFirmsThatAsked) {
    // Inserts sixty K codes in descending order, so any code order in the result has to come from
    // the query itself.
    exec(fmt::format("INSERT INTO {} (PAR_CODE, PAR_NAME, GROUPCODE) SELECT 'K' || lpad(g::text, 3, '0'), 'KAY', "
                     "'Sundry Debtors/Creditors' FROM generate_series(60, 1, -1) g",
                     table("PARTYMST")));
    auto codes = fill("clienthelp", "", "PAR_CODE");
    // With no search text the list stops at fifty rows, starting at K001.
    ASSERT_EQ(codes.size(), 50u);
    EXPECT_EQ(codes.front(), "K001");
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    EXPECT_EQ(fill("ClientHelpNew", "", "PAR_CODE", {{"Kind", "Sundry DR/CR"}}).size(), 50u);

    // Under the two company names set here, clienthelp returns all sixty rows, with or without
    // text, while ClientHelpNew stays at fifty.
    session().company.CompanyName = "LUF SECURITIES";
    EXPECT_EQ(fill("clienthelp", "KA", "PAR_CODE").size(), 60u);
    EXPECT_EQ(fill("ClientHelpNew", "KA", "PAR_CODE", {{"Kind", "Sundry DR/CR"}}).size(), 50u);
    session().company.CompanyName = "TULO BROKING";
    EXPECT_EQ(fill("clienthelp", "", "PAR_CODE").size(), 60u);
}

TEST_F(PickListsTest, InputVariablesRestrictTheRows) {
    // The row with a NULL sub-code is absent from every result below.
    exec("INSERT INTO " + table("BRANCHMST_SUB") +
         " VALUES ('S2', 'ZETA', 'HO'), ('S1', 'ALPHA', 'HO'), ('S3', 'ALPHA NORTH', 'NORTH'), (NULL, 'NONE', 'HO')");
    // The BRANCH input keeps HO's sub-branches in code order; without it, the AL search spans
    // branches.
    EXPECT_EQ(fill("subbranchhelp", "", "SUBCODE", {{"BRANCH", "HO"}}), (Codes{"S1", "S2"}));
    EXPECT_EQ(fill("subbranchhelp", "AL", "SUBCODE"), (Codes{"S1", "S3"}));

    exec("INSERT INTO " + table("FOBRANCHFILE") +
         " (BRANCHCODE, CLIENTID, RECORDTYPE) VALUES ('U2', 'C1', NULL), ('U1', 'C2', 'A'), ('U3', 'C3', 'P'), "
         "('X1', 'C4', NULL)");
    // With no v_type only rows with a null record type are listed; v_type A lists type A. An empty
    // v_type behaves like none, and the U prefix then leaves out X1.
    EXPECT_EQ(fill("useridhelp", "", "BRANCHCODE"), (Codes{"U2", "X1"}));
    EXPECT_EQ(fill("useridhelp", "", "BRANCHCODE", {{"v_type", "A"}}), (Codes{"U1"}));
    EXPECT_EQ(fill("useridhelp", "U", "BRANCHCODE", {{"v_type", ""}}), (Codes{"U2"}));

    exec("INSERT INTO " + table("BANKDETAILS") +
         " (BANKACNO, BANKNAME, CLIENTCODE) VALUES ('111', 'X', 'C1'), ('112', 'Y', 'C2'), ('211', 'Z', 'C1')");
    EXPECT_EQ(fill("BankAcHelp", "", "BANKACNO", {{"Code", "C1"}}), (Codes{"111", "211"}));
    // Without a Code input, the prefix 11 on the account number gives 111 and 112 across clients.
    EXPECT_EQ(fill("BankAcHelp", "11", "BANKACNO"), (Codes{"111", "112"}));
}

TEST_F(PickListsTest, SmallListsReadOncePerInputsAndNarrowInMemory) {
    exec("INSERT INTO " + table("BRANCHMST") + " (CODE, NAME) VALUES ('B1', 'BOMBAY'), ('B2', 'BARODA'), ('C1', 'CHENNAI')");
    PickList pl(session(), pick_list("BRHELP"));
    // The first fill reads all three branches. The searches that follow narrow those rows in
    // memory, with b matching case-insensitively, and an empty search brings all three back, all
    // on one round trip.
    EXPECT_EQ(pl.fill({}).rows.size(), 3u);
    EXPECT_EQ(column(pl.fill({.search = "b"}), "CODE"), (Codes{"B1", "B2"}));
    EXPECT_EQ(column(pl.fill({.search = "BO"}), "CODE"), (Codes{"B1"}));
    EXPECT_EQ(column(pl.fill({.search = "BOX"}), "CODE"), Codes{});
    EXPECT_EQ(pl.fill({.search = ""}).rows.size(), 3u);
    EXPECT_EQ(pl.round_trips(), 1);

    // branchhelp's box is labelled with the name but narrows by code.
    EXPECT_EQ(fill("branchhelp", "", "CODE"), (Codes{"B2", "B1", "C1"}));
    EXPECT_EQ(fill("branchhelp", "B", "CODE"), (Codes{"B2", "B1"}));

    PickList subs(session(), pick_list("subbranchhelp"));
    subs.fill({.inputs = {{"BRANCH", "HO"}}});
    subs.fill({.search = "A", .inputs = {{"BRANCH", "HO"}}});
    subs.fill({.inputs = {{"BRANCH", "NORTH"}}});
    // Repeating the same BRANCH input reuses the rows already read, even when a search text is
    // added; switching to NORTH rereads, giving two round trips.
    EXPECT_EQ(subs.round_trips(), 2);
}

TEST_F(PickListsTest, OtherListsSearchAsTheirWindowsSay) {
    exec("INSERT INTO " + table("STATEMST") + " (CODE, NAME) VALUES ('27', 'MAHARASHTRA'), ('24', 'GUJARAT'), "
                                            "('33', 'MADHYA PRADESH'), (NULL, 'MANIPUR')");
    // ma matches the upper-cased names, and MANIPUR, whose code is NULL, is left out.
    EXPECT_EQ(fill("StateHelp", "ma", "CODE"), (Codes{"27", "33"}));
    EXPECT_EQ(fill("StateHelp", "mah", "CODE"), (Codes{"27"}));

    exec("INSERT INTO " + table("CONTRACTS") + " (CONTNAME, SYMBOL) VALUES ('F1', 'NIFTY'), ('F2', 'NIFTY'), "
                                             "('F3', 'NIFTYIT'), ('F4', 'BANKNIFTY')");
    // The quote in the typed text is ignored and the match is a prefix, so BANKNIFTY is left out.
    // NIFTY appears once although two contracts carry it.
    EXPECT_EQ(fill("frmsymbolhelp", "NI'F", "SYMBOL"), (Codes{"NIFTY", "NIFTYIT"}));

    exec("INSERT INTO " + table("FOBROKSLAB") + " (SLB_CLIENTCD, SLBFROM) VALUES ('ZZZZZZ', '2024-04-01'), "
                                              "('C1', '2024-04-01'), ('C2', '2024-05-02')");
    // The ZZZZZZ row is left out, and the dates are shown as DD-MM-YYYY.
    EXPECT_EQ(fill("BrokHelp", "", "Client"), (Codes{"C1", "C2"}));
    EXPECT_EQ(fill("BrokHelp", "", "DateFrom"), (Codes{"01-04-2024", "02-05-2024"}));

    exec("INSERT INTO " + table("SHAREMST") + " (SH_CODE, SH_NAME, ISINCODE) VALUES ('1', 'ZINC', 'INE1'), "
                                            "('2', 'ALUMINIUM', 'INE2'), (NULL, 'AB', 'INE3')");
    // Search entry 1 with INE lists scrip codes in name order, ALUMINIUM before ZINC, without the
    // row whose code is NULL.
    EXPECT_EQ(fill("frmscriphelp", "INE", "Scrip Code", {}, 1), (Codes{"2", "1"}));

    exec("INSERT INTO " + table("PARTYMST") + " (PAR_CODE, PAR_NAME, GROUPLEVEL1, ACCOUNT_TYPE) VALUES "
                                            "('L2', 'BANK ONE', 'BANK', 'B'), ('L1', 'SALES', 'INCOME', 'I'), "
                                            "('L3', 'BANK TWO', 'BANK', 'B'), ('L4', 'NO TYPE', 'BANK', NULL)");
    // L4, which has no account type, is left out, and the two BANK accounts come before SALES.
    EXPECT_EQ(fill("Otherachelp", "", "PAR_CODE"), (Codes{"L2", "L3", "L1"}));
    EXPECT_EQ(fill("Otherachelp", "", "PAR_CODE", {{"Groups", "INCOME"}}), (Codes{"L1"}));
    // A typed name searches all accounts, whatever group is chosen.
    EXPECT_EQ(fill("Otherachelp", "BANK", "PAR_CODE", {{"Groups", "INCOME"}}), (Codes{"L2", "L3"}));
}

TEST_F(PickListsTest, AllSegmentListLeavesOutSegmentsWithoutARegisteredDatabase) {
    client("C1", "ONE");
    exec("CREATE SCHEMA comlink");
    exec(fmt::format("CREATE TABLE comlink.partymst (LIKE {})", table("PARTYMST")));
    exec("INSERT INTO comlink.partymst (PAR_CODE, PAR_NAME, GROUPCODE) VALUES ('C2', 'ONE COM', 'Sundry D')");
    const auto& cfg = pick_list("FrmClearingHelp");
    PickList alone(session(), cfg);
    // With no commodity schema given, the list reads only the main party table.
    EXPECT_EQ(alone.fill({}).rows.size(), 1u);
    PickList both(session(), cfg, {.commodity = "comlink"});
    // With comlink given as the commodity schema, that schema's party rows follow the main ones.
    EXPECT_EQ(column(both.fill({}), "PAR_NAME"), (Codes{"ONE", "ONE COM"}));
}

TEST_F(PickListsTest, SegmentSchemasComeFromTheRegistry) {
    exec("DROP SCHEMA IF EXISTS system CASCADE");
    // With no system schema, registered_segment_schemas gives empty names instead of failing.
    EXPECT_EQ(registered_segment_schemas(session()).commodity, "");
    exec("CREATE SCHEMA system");
    exec("CREATE TABLE system.dbmast (EXCHANGE varchar(10), SEP_DB varchar(1), LINKNAME varchar(30), "
         "DBUSER varchar(30), DBNAME varchar(30))");
    exec("INSERT INTO system.dbmast (EXCHANGE, SEP_DB, LINKNAME) VALUES ('COM', 'Y', 'comlink'), "
         "('NCUR', 'N', 'curlink')");
    // The commodity schema comes from the COM row's link name. The NCUR row, with SEP_DB N, leaves
    // the currency name empty, and nothing gives a head-office name.
    auto seg = registered_segment_schemas(session());
    EXPECT_EQ(seg.commodity, "comlink");
    EXPECT_EQ(seg.currency, "");
    EXPECT_EQ(seg.head_office, "");
    // Drops the registry again so that later tests see no registered segments.
    exec("DROP SCHEMA system CASCADE");
}

}  // namespace
}  // namespace tarvex::picklists
