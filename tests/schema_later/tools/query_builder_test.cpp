/*
 * Tests the query builder: the text screens that refuse a query before it runs, running only
 * statements that do not write, with a row limit and a timeout, the list of tables offered, and
 * saving queries under a name that the query-help pick list then finds.
 */
#include "schema/tools/query_builder.h"

#include "pg_harness.h"

namespace tarvex::schema {
namespace {

class QueryBuilder : public test::DbTest {
protected:
    long long partymst_rows() { return con().exec("SELECT count(*) FROM " + table("PARTYMST")).value<long long>(); }
};

TEST_F(QueryBuilder, TextScreensRefuseInTheirOrder) {
    struct Case {
        const char* text;
        // An empty refusal stands for a text that passes every screen.
        const char* refusal;  // "" when it passes
        // Whether the refusal also clears the typed text.
        bool clears;
    } cases[] = {{"SELECT * FROM SYSADM.PARTYMST", "", false},
                 {"Select * FROM SYSADM.PARTYMST", "Only Queris Are Allowed", true},
                 {" SELECT * FROM SYSADM.PARTYMST", "Only Queris Are Allowed", true},
                 {"SELECT * FROM PARTYMST", "Missing Expression!", false},
                 {"SELECT * FROM SYS.X, SYSADM.Y", "Missing Expression!", false},
                 {"select * from sysadm.partymst_log", "Table or View does not Exist!", true},
                 {"SELECT * FROM SYSADM.USERFILE", "Table or View does not Exist!", true}};
    // The screens run in a fixed order and the first refusal wins: the exact upper-case SELECT
    // prefix, then tables qualified with SYSADM, then tables that are hidden.
    for (auto& c : cases) {
        auto r = check_query_text(session(), c.text);
        // A passing text is compared as "" so one expectation covers both outcomes.
        EXPECT_EQ(r ? r->message : "", c.refusal) << c.text;
        if (r) {
            EXPECT_EQ(r->clear_text, c.clears) << c.text;
        }
    }
}

TEST_F(QueryBuilder, AStatementThatWritesIsRefusedAndChangesNothing) {
    con().exec("INSERT INTO " + table("PARTYMST") + " (par_code) VALUES ('Q1')");
    long long before = partymst_rows();
    // Each writes or locks in its own way: a second statement, a data-modifying CTE, a sequence
    // advance, and row locks.
    const char* writes[] = {
        "SELECT 1 FROM SYSADM.PARTYMST; DELETE FROM SYSADM.PARTYMST",
        "select * from (with d as (delete from SYSADM.partymst returning *) select * from d) x",
        "SELECT nextval('SYSADM.sysdbsequence')",
        "SELECT 1 FROM SYSADM.PARTYMST FOR UPDATE",
    };
    for (const char* q : writes) EXPECT_THROW(RunUserQuery(session(), q), db::Error) << q;
    // No row was deleted by any of the statements.
    EXPECT_EQ(partymst_rows(), before);
    // No transaction is left open after the refusals.
    EXPECT_FALSE(con().in_transaction());
}

TEST_F(QueryBuilder, QueriesRunOnTheOwnersSchemaWithARowLimit) {
    auto r = RunUserQuery(session(), "SELECT g FROM generate_series(1, 25) g WHERE 'SYSADM' <> '';",
                          {.max_rows = 10, .timeout_ms = 5000});
    // 25 rows are produced but only max_rows come back, and truncated reports the cut.
    EXPECT_EQ(r.rows.size(), 10u);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.columns, std::vector<std::string>{"g"});
    // pg_sleep(2) outlasts the 100 ms timeout, so the query is cancelled with a db::Error.
    EXPECT_THROW(RunUserQuery(session(), "SELECT pg_sleep(2), 'SYSADM'", {.timeout_ms = 100}), db::Error);
    auto tables = ListQueryTables(session());
    EXPECT_NE(std::find(tables.begin(), tables.end(), "PARTYMST"), tables.end());
    // The tables the text screens refuse are also left out of the list.
    EXPECT_EQ(std::find(tables.begin(), tables.end(), "PARTYMST_LOG"), tables.end());
    EXPECT_EQ(std::find(tables.begin(), tables.end(), "USERFILE"), tables.end());
    EXPECT_FALSE(ShowTable(session(), "PARTYMST", SelectionType::Columns).rows.empty());
}

TEST_F(QueryBuilder, SavingAsksBeforeReplacingAnotherQueryOnly) {
    ScriptedPrompter p;
    // The name is cut to 10 characters: "TWELVECHARSX" is saved as "TWELVECHAR".
    EXPECT_EQ(SaveQuery(session(), "TWELVECHARSX", "SELECT 1", false, p), "TWELVECHAR");
    p.answers = {false};
    // Saying no to the replace question saves nothing and returns nullopt.
    EXPECT_EQ(SaveQuery(session(), "TWELVECHAR", "SELECT 2", false, p), std::nullopt);
    EXPECT_TRUE(p.saw("Query: TWELVECHAR already exist! Do you want to replace?"));
    // With true as the fourth argument the save goes through, and the pick list below shows SELECT
    // 3 as the stored text.
    EXPECT_EQ(SaveQuery(session(), "TWELVECHAR", "SELECT 3", true, p), "TWELVECHAR");
    // An empty name is refused with a message.
    EXPECT_EQ(SaveQuery(session(), "", "SELECT 3", false, p), std::nullopt);
    EXPECT_TRUE(p.saw("Unable to save Query"));
    picklists::PickList help(session(), queryhelp_list());
    auto& all = help.fill({});
    // Only one row, because every save used the same name.
    ASSERT_EQ(all.rows.size(), 1u);
    EXPECT_EQ(help.choose(0)->values.at("v_query"), "SELECT 3");
    EXPECT_EQ(help.choose(0)->values.at("v_name"), "TWELVECHAR");
    // "tw" finds TWELVECHAR because the search is upper-cased.
    EXPECT_EQ(help.fill({.search = "tw"}).rows.size(), 1u);  // typed letters are upper-cased
    EXPECT_TRUE(help.fill({.search = "X"}).rows.empty());
}

}  // namespace
}  // namespace tarvex::schema
