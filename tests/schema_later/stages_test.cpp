// "Start Updation" with the later stages: corrections that do their one-off
// work and a second run that changes nothing.
#include "schema/later/stages.h"
#include "schema/start_updation.h"

#include "pg_harness.h"

namespace tarvex::schema {
namespace {

class LaterStages : public test::DbTest {
protected:
    // Every row of a table as text, ordered, to compare runs.
    std::vector<std::string> dump(const std::string& t, const std::string& order) {
        std::vector<std::string> out;
        for (auto r : con().exec("SELECT x::text FROM " + table(t) + " x ORDER BY " + order)) out.push_back(r[0].text());
        return out;
    }
    std::string flag(const std::string& code) {
        return con().exec("SELECT activeflag FROM " + table("PARTYMST") + " WHERE par_code = $1", {code})
            .value<std::string>();
    }
};

TEST_F(LaterStages, ASecondStartUpdationChangesAndDamagesNothing) {
    con().exec("DELETE FROM " + table("PARTYMST"));
    con().exec("INSERT INTO " + table("PARTYMST") +
               " (par_code, activeflag, par_name, groupcode, firstname) VALUES "
               "('A', '111', 'RAM KUMAR VERMA', 'Sundry Debtors', NULL),"
               "('B', '11111111', 'SITA DEVI', 'Sundry Debtors', NULL),"
               "('C', '1111111111111111', 'ACME LTD', 'Bank', NULL),"
               "('D', NULL, 'KEPT NAME', 'Sundry Debtors', 'KEPT'),"
               "('E', '101010101010101010', ' ONE ', 'Sundry Debtors', NULL)");
    con().exec("DELETE FROM " + table("PARA_FIXES"));
    con().exec("INSERT INTO " + table("PARA_FIXES") + " (exchange, finyrto, staxper) VALUES "
               "('NFO', '2018-03-31', 15), ('BFO', '2018-03-31', 15), ('MFO', '2019-03-31', 15)");
    con().exec("DELETE FROM " + table("STAXMASTER"));
    con().exec("INSERT INTO " + table("STAXMASTER") + " (taxcode, datefrom, dateto, flag, taxper) VALUES "
               "('ST', '2016-06-01', '2099-12-31', 'Y', 15), ('LATER', '2018-01-01', '2099-12-31', 'Y', 1),"
               "('CGST', '2017-07-01', '2030-12-31', 'Y', 6)");

    ScriptedPrompter p;
    auto first = StartUpdation(session(), p);
    ASSERT_TRUE(first.ok()) << first.failures.front().step << ": " << first.failures.front().message;

    // Flags are padded to 18 and keep every character they had.
    EXPECT_EQ(flag("A"), "111000000000000000");
    EXPECT_EQ(flag("B"), "111111110000000000");
    EXPECT_EQ(flag("C"), "111111111111111100");
    EXPECT_EQ(flag("D"), "000000000000000000");
    EXPECT_EQ(flag("E"), "101010101010101010");
    // Names of "Sundry" accounts are split once; a first name typed is kept.
    auto res = con().exec("SELECT par_code, firstname, middlename, lastname FROM " + table("PARTYMST") +
                          " ORDER BY par_code");
    EXPECT_EQ(res[0][1].text() + "|" + res[0][2].text() + "|" + res[0][3].text(), "RAM|KUMAR|VERMA");
    EXPECT_EQ(res[1][1].text() + "|" + res[1][2].text() + "|" + res[1][3].text(), "SITA||DEVI");
    EXPECT_EQ(res[2][1].text(), "");
    EXPECT_EQ(res[3][1].text() + "|" + res[3][3].text(), "KEPT|");
    EXPECT_EQ(res[4][1].text() + "|" + res[4][3].text(), "ONE|");
    // The NFO row of PARA_FIXES is not moved onto the existing BFO row.
    EXPECT_EQ(dump("PARA_FIXES", "exchange").size(), 3u);
    EXPECT_EQ(con().exec("SELECT count(*) FROM " + table("PARA_FIXES") + " WHERE exchange = 'NFO'").value<int>(), 1);
    // Old tax codes end the day before GST; a later one is not cut; an
    // existing GST code keeps its rate; the missing ones come in.
    auto tax = con().exec("SELECT taxcode || ':' || dateto || ':' || taxper FROM " + table("STAXMASTER") +
                          " ORDER BY taxcode");
    std::vector<std::string> got;
    for (auto r : tax) got.push_back(r[0].text());
    EXPECT_EQ(got, (std::vector<std::string>{"CGST:2030-12-31:6.00", "IGST:2050-12-31:18.00",
                                             "LATER:2099-12-31:1.00", "SGST:2050-12-31:9.00",
                                             "ST:2017-06-30:15.00", "UTT:2050-12-31:9.00"}));
    // The 2017-18 rows switch service tax off at GST, once: a correction made
    // afterwards survives the next run.
    EXPECT_EQ(con().exec("SELECT count(*) FROM " + table("PARA_FIXES") +
                         " WHERE staxforcedate = '2017-07-01' AND staxper = 0 AND staxper8 = 14")
                  .value<int>(),
              2);
    con().exec("UPDATE " + table("PARA_FIXES") + " SET staxper8 = 12 WHERE exchange = 'BFO'");

    const std::vector<std::pair<std::string, std::string>> tables = {
        {"PARTYMST", "par_code"},   {"PARA_FIXES", "exchange"},         {"PARA", "exchange"},
        {"STAXMASTER", "taxcode"},  {"STAMP_MASTER", "turnfr"},         {"INSTRUMENTS", "instrument_type"},
        {"PARAMETERS_FIXES", "exchange"}};
    std::vector<std::vector<std::string>> before;
    for (auto& [t, order] : tables) before.push_back(dump(t, order));
    ScriptedPrompter again;
    auto second = StartUpdation(session(), again);
    EXPECT_TRUE(second.ok());
    EXPECT_EQ(second.statements_run, 0);
    for (size_t i = 0; i < tables.size(); ++i) EXPECT_EQ(dump(tables[i].first, tables[i].second), before[i]);
}

TEST_F(LaterStages, StateCodeIsLookedUpExactly) {
    con().exec("INSERT INTO " + table("STATEMST") + " (code) VALUES ('27'), ('O''X')");
    struct Case {
        const char* code;
        bool found;
    } cases[] = {{"27", true}, {"27 ", false}, {"", false}, {"O'X", true}, {"o'x", false}, {"' OR '1'='1", false}};
    for (auto c : cases) EXPECT_EQ(StateCodeExists(session(), c.code), c.found) << c.code;
}

}  // namespace
}  // namespace tarvex::schema
