/*
 * Runs upgrade_schema against owner schemas that start empty, start from an older layout, or
 * contain objects that block steps, and compares the result with the catalogue. layout reads the
 * real tables and column types from the PostgreSQL system catalogs. count and text query rows
 * through the session, and failures formats a report for assertion output. The tests rerun the
 * upgrade to check that a finished schema needs no statements and gains no duplicate rows.
 */
#include "schema/upgrader.h"

#include "pg_harness.h"
#include "schema/catalogue.h"

#include <fmt/format.h>

#include <map>

namespace tarvex::schema {
namespace {

// Each test works in a schema of its own inside the suite's database, so it
// can start from nothing or from an older layout.
class UpgraderTest : public test::DbTest {
protected:
    // Dropping the owner's schema makes each test start from nothing, or from only what it creates
    // itself.
    std::unique_ptr<Session> owner_session(const std::string& owner) {
        auto s = test::make_session(database_);
        s->user = owner;
        s->db().exec("DROP SCHEMA IF EXISTS " + db::owner_ident(owner) + " CASCADE");
        return s;
    }

    // table -> column -> canonical type, as the database has them.
    std::map<std::string, std::map<std::string, std::string>> layout(Session& s) {
        std::map<std::string, std::map<std::string, std::string>> out;
        // attnum > 0 leaves out system columns, attisdropped leaves out dropped ones, and relkind
        // 'r' keeps plain tables only, so views never appear. The schema name is compared
        // lower-cased because owners are given in upper case.
        auto r = s.db().exec(R"(
SELECT upper(c.relname), upper(a.attname), format_type(a.atttypid, a.atttypmod)
  FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
  JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
 WHERE n.nspname = lower($1) AND c.relkind = 'r')",
                             {s.user});
        // format_type returns spellings such as "character varying(10)", which canonical_type
        // turns into the catalogue's form.
        for (auto row : r) out[row[0].text()][row[1].text()] = canonical_type(row[2].text());
        return out;
    }

    long long count(Session& s, const std::string& table, const std::string& where = "true") {
        // where defaults to "true", so the two-argument form counts every row.
        return s.db().exec("SELECT count(*) FROM " + s.table(table) + " WHERE " + where).value<long long>();
    }

    std::string text(Session& s, const std::string& sql) {
        return s.db().exec(sql).one_row()[0].text();
    }

    static std::string failures(const UpgradeReport& r) {
        std::string all;
        for (const auto& f : r.failures) all += f.step + ": " + f.message + "\n";
        return all;
    }

    // One prompter is shared by every upgrade call in a test, and its messages are not checked.
    ScriptedPrompter quiet_;
};

TEST_F(UpgraderTest, EmptySchemaGetsEveryDeclaredTableAndColumnAndASecondRunChangesNothing) {
    auto s = owner_session("NEWCO");
    auto first = upgrade_schema(*s, quiet_);
    ASSERT_TRUE(first.ok()) << failures(first);

    auto have = layout(*s);
    for (const auto& t : catalogue().tables()) {
        ASSERT_TRUE(have.count(t.name)) << t.name;
        for (const auto& c : t.columns) {
            ASSERT_TRUE(have[t.name].count(c.name)) << t.name << "." << c.name;
            // Identity columns are checked only for presence, not for type.
            if (!c.identity) {
                EXPECT_EQ(have[t.name][c.name], canonical_type(c.type)) << t.name << "." << c.name;
            }
        }
    }
    // Seed rows of a new database.
    EXPECT_EQ(count(*s, "ACCOUNTFIX"), 1);
    EXPECT_EQ(count(*s, "PARTYMANDATORY", "name = 'Y' AND dob = 'N' AND pan_dup = 'Y'"), 1);
    EXPECT_EQ(count(*s, "PARAMETERS", "payoutstoponactual = 'N' AND stamponexp = 'Y'"), 1);
    EXPECT_EQ(count(*s, "NSE_TR_FORMAT", "exchange = 'FO' AND stkprice = 7 AND tradeno = 0"), 1);
    EXPECT_EQ(count(*s, "ACCOUNTFIX",
                    "capbrok = 'C' AND capbrokuptodec = 2 AND marginapplied = 'Y' AND poaflag = 'N' "
                    "AND rstax_fonsetax = 'Y' AND stax_fostamp = 'Y' AND fototminbrok = 'N'"),
              1);

    auto second = upgrade_schema(*s, quiet_);
    EXPECT_TRUE(second.ok()) << failures(second);
    // A second run on a finished schema executes no statements and adds no second seed row.
    EXPECT_EQ(second.statements_run, 0);
    EXPECT_EQ(count(*s, "ACCOUNTFIX"), 1);
    EXPECT_EQ(count(*s, "NSE_TR_FORMAT"), 1);
}

TEST_F(UpgraderTest, FproundRoundsToTheNearestFivePaise) {
    auto s = owner_session("ROUNDCO");
    ASSERT_TRUE(upgrade_schema(*s, quiet_).ok());
    // 12.37 goes down to 12.35 and 12.38 up to 12.40. The tie 12.375 rounds up to 12.40, -12.37
    // mirrors to -12.35, and 7 prints as 7.00 through the numeric(14,2) cast.
    struct Case {
        const char *in, *out;
    } cases[] = {{"12.37", "12.35"}, {"12.38", "12.40"}, {"12.375", "12.40"}, {"-12.37", "-12.35"}, {"7", "7.00"}};
    for (const auto& c : cases) {
        // The function lives in the owner's schema, so the call is qualified with the owner
        // identifier.
        auto v = s->db().exec(fmt::format("SELECT {}.fpround($1::numeric)::numeric(14,2)", db::owner_ident(s->user)),
                              {c.in});
        EXPECT_EQ(v.one_row()[0].text(), c.out) << c.in;
    }
}

// An installation of an earlier version: some tables and columns missing, a
// narrower column, a column wider than declared, an old NOT NULL, rows in
// every table.
TEST_F(UpgraderTest, OlderDatabaseComesUpWithoutLosingARowOrAValue) {
    auto s = owner_session("OLDCO");
    auto& con = s->db();
    // The old layout: PARTYMST lacks many columns and has fostax 'Pay' and a blank member.
    // FOTRNMAST has a NOT NULL client code and a 25-character user id, wider than the catalogue's
    // varchar(20). NSE_TR_FORMAT holds stkprice 0.
    con.exec_script(fmt::format(R"(
CREATE SCHEMA {0};
CREATE TABLE {0}.partymst (par_code varchar(10), par_name varchar(40), par_add1 varchar(100), par_add2 varchar(100),
  par_add3 varchar(100), par_add4 varchar(100), fostax varchar(10), member varchar(1), userid varchar(10),
  groupcode varchar(100));
INSERT INTO {0}.partymst VALUES ('C001', 'A Client', 'L1', 'L2', 'L3', 'L4', 'Pay', ' ', 'OLDUSER', 'Sundry Debtors/Creditors'),
                                ('C002', 'B Client', NULL, NULL, NULL, NULL, 'N', 'Y', NULL, 'Sundry Debtors/Creditors');
CREATE TABLE {0}.fotrnmast (tradeno numeric(12), clientcode varchar(10) NOT NULL, userid varchar(25),
  tradeprice numeric(10,2));
INSERT INTO {0}.fotrnmast VALUES (123456789012, 'C001', 'A-USER-OF-TWENTY-FIVE-CH', 101.25);
CREATE TABLE {0}.para (company varchar(100), opbrokchangedate date, prem_strike_appdate date);
INSERT INTO {0}.para VALUES ('Old Broking', DATE '2007-06-01', NULL);
CREATE TABLE {0}.accountfix (capbrok varchar(1), fostax varchar(1));
INSERT INTO {0}.accountfix VALUES ('C', 'Y'), ('P', 'N');
CREATE TABLE {0}.fobrokslab (slb_clientcd varchar(10), fixedbrok numeric);
INSERT INTO {0}.fobrokslab VALUES ('COMMON', 0.01), ('C001', 0.02);
CREATE TABLE {0}.nse_tr_format (exchange varchar(10), tradeno numeric(2), trstatus numeric(2), symbol numeric(2),
  series numeric(2), userid numeric(2), buysellind numeric(2), qty numeric(2), mktrate numeric(2),
  clientcd numeric(2), memberid numeric(2), tradedate numeric(2), orderno numeric(2), ordertime numeric(2),
  rate_dec varchar(1), userid_split varchar(1), clientcd_split varchar(1), expdate numeric(2), opttype numeric(2),
  stkprice numeric(2));
INSERT INTO {0}.nse_tr_format VALUES ('FO', 0, 1, 2, 3, 8, 10, 11, 12, 14, 15, 19, 21, 99, 'Y', 'Y', 'Y', 5, 6, 0);
)",
                                db::owner_ident(s->user)));

    auto report = upgrade_schema(*s, quiet_);
    ASSERT_TRUE(report.ok()) << failures(report);
    auto have = layout(*s);

    // Rows and values are all still there; narrower columns were widened,
    // wider ones kept.
    EXPECT_EQ(count(*s, "PARTYMST"), 2);
    // par_name is widened from 40 to 100 and USERID keeps its 25 characters. tradeprice goes from
    // numeric(10,2) to numeric(14,4), so 101.25 reads back as 101.2500.
    EXPECT_EQ(have["PARTYMST"]["PAR_NAME"], "varchar(100)");
    EXPECT_EQ(have["FOTRNMAST"]["USERID"], "varchar(25)");
    EXPECT_EQ(have["FOTRNMAST"]["TRADEPRICE"], "numeric(14,4)");
    EXPECT_EQ(text(*s, "SELECT tradeno || '/' || userid || '/' || tradeprice FROM " + s->table("FOTRNMAST")),
              "123456789012/A-USER-OF-TWENTY-FIVE-CH/101.2500");
    // The old NOT NULL on clientcode has been lifted.
    EXPECT_EQ(text(*s, "SELECT is_nullable FROM information_schema.columns WHERE table_schema = 'oldco' AND "
                       "table_name = 'fotrnmast' AND column_name = 'clientcode'"),
              "YES");

    // The user id moved to its new column before the old one went.
    EXPECT_FALSE(have["PARTYMST"].count("USERID"));
    // The OLDUSER value from the dropped USERID column now sits in login_userid.
    EXPECT_EQ(count(*s, "PARTYMST", "par_code = 'C001' AND login_userid = 'OLDUSER'"), 1);

    // One-off fills of added columns and the corrections.
    EXPECT_EQ(count(*s, "PARTYMST", "par_code = 'C001' AND par_add11 = 'L1' AND par_add41 = 'L4'"), 1);
    // fostax 'Pay' now reads 'Y' and the new tax flags follow it. The blank member becomes NULL,
    // and C002's 'N' carries into stax_fonsetax and fo_tax1.
    EXPECT_EQ(count(*s, "PARTYMST", "par_code = 'C001' AND fostax = 'Y' AND stax_fonsetax = 'Y' AND "
                                   "rstax_fostamp = 'Y' AND member IS NULL"),
              1);
    EXPECT_EQ(count(*s, "PARTYMST", "par_code = 'C002' AND stax_fonsetax = 'N' AND fo_tax1 = 'N'"), 1);
    // The empty prem_strike_appdate takes the value of opbrokchangedate.
    EXPECT_EQ(count(*s, "PARA", "prem_strike_appdate = DATE '2007-06-01' AND penalitydays = 2 AND sttcalimp = 'I'"),
              1);
    EXPECT_EQ(count(*s, "ACCOUNTFIX"), 2);  // no seed row in an existing table
    EXPECT_EQ(count(*s, "ACCOUNTFIX", "marginapplied = 'Y' AND poaflag = 'N' AND rstax_fonsetax = fostax"), 2);
    // The COMMON slab row is renamed ZZZZZZ and given exchange NFO, while the client's own row
    // stays.
    EXPECT_EQ(count(*s, "FOBROKSLAB", "slb_clientcd = 'ZZZZZZ' AND exchange = 'NFO'"), 1);
    EXPECT_EQ(count(*s, "FOBROKSLAB", "slb_clientcd = 'C001'"), 1);
    EXPECT_EQ(count(*s, "NSE_TR_FORMAT"), 1);
    // The one existing row had stkprice 0 and now has 7, and no seed row was added beside it.
    EXPECT_EQ(count(*s, "NSE_TR_FORMAT", "stkprice = 7"), 1);

    // New copies start from their source's rows.
    EXPECT_EQ(count(*s, "PARA_FIXES", "exchange = 'BFO' AND company = 'Old Broking'"), 1);
    // Two clients times NFO, BFO and MFO give six PARTYMST_FIXES rows, so C001 appears three
    // times, each with the corrected tax flags.
    EXPECT_EQ(count(*s, "PARTYMST_FIXES", "par_code = 'C001' AND fostax = 'Y' AND stax_fonsetax = 'Y'"), 3);
    for (const char* exchange : {"NFO", "BFO", "MFO"})
        EXPECT_EQ(count(*s, "PARTYMST_FIXES", fmt::format("exchange = '{}'", exchange)), 2) << exchange;

    // A second run has nothing left to do and duplicates nothing.
    auto again = upgrade_schema(*s, quiet_);
    EXPECT_TRUE(again.ok()) << failures(again);
    EXPECT_EQ(again.statements_run, 0);
    // Still six and one after the rerun, so the copies are not duplicated.
    EXPECT_EQ(count(*s, "PARTYMST_FIXES"), 6);
    EXPECT_EQ(count(*s, "PARA_FIXES"), 1);

    // Removing the MFO rows brings them back from the NFO rows, and only them.
    con.exec("DELETE FROM " + s->table("PARTYMST_FIXES") + " WHERE exchange = 'MFO'");
    ASSERT_TRUE(upgrade_schema(*s, quiet_).ok());
    EXPECT_EQ(count(*s, "PARTYMST_FIXES", "exchange = 'MFO'"), 2);
    EXPECT_EQ(count(*s, "PARTYMST_FIXES"), 6);
}

TEST_F(UpgraderTest, AFailingStepIsReportedAndTheRestStillRuns) {
    auto s = owner_session("BROKENCO");
    auto& con = s->db();
    // A view where a table belongs makes its creation fail; a user id that
    // differs from the new column's value keeps the old column.
    con.exec_script(fmt::format(R"(
CREATE SCHEMA {0};
CREATE VIEW {0}.scan AS SELECT 1 AS x;
CREATE TABLE {0}.partymst (par_code varchar(10), userid varchar(10), login_userid varchar(10));
INSERT INTO {0}.partymst VALUES ('C001', 'OLD', 'NEW'), ('C002', 'KEPT', NULL);
)",
                                db::owner_ident(s->user)));

    auto report = upgrade_schema(*s, quiet_);
    ASSERT_EQ(report.failures.size(), 2u) << failures(report);
    // The drop is reported first, then the table creation.
    EXPECT_EQ(report.failures[0].step, "drop column PARTYMST.USERID");
    EXPECT_NE(report.failures[0].message.find("1 rows hold a USERID"), std::string::npos);
    EXPECT_EQ(report.failures[1].step, "create table SCAN");

    auto have = layout(*s);
    EXPECT_TRUE(have["PARTYMST"].count("USERID"));
    // The carry-over is undone with the refused drop: nothing half-done.
    EXPECT_EQ(count(*s, "PARTYMST", "login_userid IS NULL"), 1);
    // Tables after the failures were still created, and data steps still ran.
    EXPECT_TRUE(have.count("MARGINCAL"));
    EXPECT_TRUE(have.count("STATEMST"));
    EXPECT_GT(report.data_steps_run, 0);
}

}  // namespace
}  // namespace tarvex::schema
