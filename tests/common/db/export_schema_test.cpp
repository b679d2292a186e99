/*
 * Tests copying a master table into the "sys$exp" export schema for one branch group, and the
 * lookups that check export tables and bookkeeping rows. SetUp drops and rebuilds the export
 * schema with its exportmaster table, then reseeds three branches, five parties and three slabs,
 * so each test starts from the same rows. The copy keeps the group's clients, and for PARTYMST it
 * also keeps parties under another non-null head, such as BANK, whatever their branch. The codes
 * helper gathers a query's first column into a set, so the expectations ignore row order.
 */
#include "common/db/export_schema.h"

#include "pg_harness.h"

#include <set>

namespace tarvex {
namespace {

class ExportSchemaTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        con().exec("DROP SCHEMA IF EXISTS \"sys$exp\" CASCADE");
        con().exec("CREATE SCHEMA \"sys$exp\"");
        // The bookkeeping table exists only in this schema so that ExportRowExists has something
        // to search.
        con().exec("CREATE TABLE \"sys$exp\".exportmaster (tablename varchar(30), fromdate date, imp_flag varchar(1))");
        con().exec("DELETE FROM " + table("BRANCHMST"));
        con().exec("DELETE FROM " + table("PARTYMST"));
        con().exec("DELETE FROM " + table("FOBROKSLAB"));
        // Branch B1 is in group G1; B2 has no group of its own, so it is group B2.
        con().exec("INSERT INTO " + table("BRANCHMST") + " (CODE, BRGROUP) VALUES ('B1', 'G1'), ('B2', NULL), "
                   "('B3', 'G3')");
        // C1, C2 and C3 are clients of one branch each, BANK sits in B3 under another head, and
        // NOGRP has no head at all, so the filtered copies show which parties follow the group.
        con().exec("INSERT INTO " + table("PARTYMST") +
                   " (PAR_CODE, GROUPCODE, BRANCHIND) VALUES "
                   "('C1', 'Sundry Debtors/Creditors', 'B1'), ('C2', 'Sundry Debtors/Creditors', 'B2'),"
                   "('C3', 'Sundry Debtors/Creditors', 'B3'), ('BANK', 'Bank Accounts', 'B3'),"
                   "('NOGRP', NULL, 'B3')");
        con().exec("INSERT INTO " + table("FOBROKSLAB") + " (SLB_CLIENTCD, SLBFROM) VALUES ('C1', '2024-04-01'), "
                   "('C2', '2024-04-01'), ('C3', '2024-04-01')");
    }
    std::set<std::string> codes(const std::string& sql) {
        std::set<std::string> out;
        // Only the first column is read, as text.
        for (auto row : con().exec(sql)) out.insert(row[0].text());
        return out;
    }
};

TEST_F(ExportSchemaTest, CopiesTheGroupsClientsAndEveryLedgerHead) {
    ScriptedPrompter p;
    // Group G1 covers only branch B1, so its only client is C1, and BANK comes along as a
    // non-client head; NOGRP is left out.
    CopyTableToExportSchema(session(), "PARTYMST", con(), false, "PAR_CODE", "G1", p);
    EXPECT_EQ(codes("SELECT par_code FROM \"sys$exp\".partymstexp"), (std::set<std::string>{"C1", "BANK"}));
    EXPECT_EQ(p.steps, std::vector<std::string>{"PARTYMST"});

    // A group named by a branch without BRGROUP; a hostile group text is only a value.
    CopyTableToExportSchema(session(), "PARTYMST", con(), true, "PAR_CODE", "B2", p);
    // B2 has no BRGROUP, so the group text B2 matches the branch code itself and gives C2; C1 is
    // gone, so this copy replaced the last one.
    EXPECT_EQ(codes("SELECT par_code FROM \"sys$exp\".partymstexp"), (std::set<std::string>{"C2", "BANK"}));
    // The quoted text matches no group, so no client is copied, while BANK, which never depends on
    // the group, still is.
    CopyTableToExportSchema(session(), "PARTYMST", con(), true, "PAR_CODE", "G1' OR '1'='1", p);
    EXPECT_EQ(codes("SELECT par_code FROM \"sys$exp\".partymstexp"), (std::set<std::string>{"BANK"}));
}

TEST_F(ExportSchemaTest, FilteredTablesKeepTheGroupsRowsAndACopyReplacesTheLast) {
    ScriptedPrompter p;
    // G3 covers only branch B3, whose only slab client is C3.
    CopyTableToExportSchema(session(), "FOBROKSLAB", con(), true, "SLB_CLIENTCD", "G3", p);
    EXPECT_EQ(codes("SELECT slb_clientcd FROM \"sys$exp\".fobrokslabexp"), (std::set<std::string>{"C3"}));
    // An empty column and an empty group copy every row.
    CopyTableToExportSchema(session(), "FOBROKSLAB", con(), false, "", "", p);
    EXPECT_EQ(codes("SELECT slb_clientcd FROM \"sys$exp\".fobrokslabexp"),
              (std::set<std::string>{"C1", "C2", "C3"}));
    // A count of 3 rather than 4 shows the earlier C3 row was replaced, not added to.
    EXPECT_EQ(con().exec("SELECT count(*) FROM \"sys$exp\".fobrokslabexp").one_row()[0].as<int>(), 3);
    // The copy is named after its source with EXP appended.
    EXPECT_TRUE(ExportTableExists("FOBROKSLABEXP", con()));
    EXPECT_FALSE(ExportTableExists("fobrokslabexp", con()));  // the dictionary's names are upper case
    EXPECT_FALSE(ExportTableExists("FOBROKSLAB", con()));

    // A table the company lacks is skipped without a word.
    CopyTableToExportSchema(session(), "NOSUCHTABLE", con(), false, "", "", p);
    EXPECT_FALSE(ExportTableExists("NOSUCHTABLEEXP", con()));
    // The list holds FOBROKSLAB once after two copies of it, and the missing table adds no step.
    EXPECT_EQ(p.steps, (std::vector<std::string>{"FOBROKSLAB"}));
}

TEST_F(ExportSchemaTest, BookkeepingRowsAreFoundByTheirValue) {
    // O''X is SQL's escaped form of O'X, so the stored value holds a quote that the lookup must
    // match from its plain text.
    con().exec("INSERT INTO \"sys$exp\".exportmaster VALUES ('FOTRNMASTEXP', '2024-04-01', 'Y'), ('O''X', NULL, 'N')");
    EXPECT_TRUE(ExportRowExists(session(), "EXPORTMASTER", "TABLENAME", "FOTRNMASTEXP"));
    EXPECT_TRUE(ExportRowExists(session(), "EXPORTMASTER", "TABLENAME", "O'X"));
    EXPECT_FALSE(ExportRowExists(session(), "EXPORTMASTER", "TABLENAME", "FOBILLEXP"));
}

}  // namespace
}  // namespace tarvex
