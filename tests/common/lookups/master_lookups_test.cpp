/*
 * Checks the master-table lookup helpers against a small fixed set of party, branch, scrip and
 * contract rows, and the PIN and PAN format checks, which read no tables. Before each test the
 * fixture empties four tables and inserts known rows. Each test then asserts either the looked-up
 * value or the fallback for a missing row or a NULL column.
 */
#include "common/db/primitives.h"
#include "common/lookups/master_lookups.h"
#include "pg_harness.h"

namespace tarvex {
namespace {

class MasterLookupsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The deletes run first so rows left by an earlier test can't add duplicates or change
        // which fallback fires.
        for (auto t : {"PARTYMST", "BRANCHMST", "SHAREMST", "CONTRACTS"}) con().exec("DELETE FROM " + table(t));
        // 'O''Brien' is SQL's escaped apostrophe, so the stored name is O'Brien. OBRIEN has a
        // sundry group and an intro date, while C2 has a NULL name, a NULL date and a Disabled
        // status, so each lookup gets one filled case and one empty case.
        con().exec("INSERT INTO " + table("PARTYMST") + " (par_code, par_name, groupcode, acstatus, introdate) VALUES "
                   "('OBRIEN', 'O''Brien', 'Sundry Debtors/Creditors', NULL, '2024-01-05'), "
                   "('C2', NULL, 'Bank Accounts', 'Disabled', NULL)");
        con().exec("INSERT INTO " + table("BRANCHMST") + " (code, ctcltermid, brintroper) VALUES ('HO', NULL, 12.5)");
        con().exec("INSERT INTO " + table("SHAREMST") + " (sh_code, sh_name, sh_series) VALUES ('INFY', 'Infosys', 'EQ')");
        con().exec("INSERT INTO " + table("CONTRACTS") + " (contname, lotsize) VALUES ('FUTIDXNIFTY28MAR2024', 50)");
    }
};

TEST_F(MasterLookupsTest, ValueLookupsAndTheirFallbacks) {
    EXPECT_EQ(GetPartyName(session(), "OBRIEN"), "O'Brien");
    // A NULL name and an unknown party both give an empty string, so a caller can't tell them
    // apart from the return value.
    EXPECT_EQ(GetPartyName(session(), "C2"), "");
    EXPECT_EQ(GetPartyName(session(), "NONE"), "");
    // The stored ISO date 2024-01-05 comes back as day-month-year, 05-01-2024.
    EXPECT_EQ(GetPartyIntroDate(session(), "OBRIEN"), "05-01-2024");
    // A NULL intro date falls back to today's date in the same format.
    EXPECT_EQ(GetPartyIntroDate(session(), "C2"), format_date(today()));
    EXPECT_EQ(GetBranchCtclTermId(session(), "HO"), "0");
    EXPECT_EQ(GetBranchCtclTermId(session(), "XX"), "");
    EXPECT_DOUBLE_EQ(GetBranchIntroducerShare(session(), "HO"), 12.5);
    EXPECT_DOUBLE_EQ(GetBranchIntroducerShare(session(), "XX"), 0);
    EXPECT_EQ(GetLotSize(session(), "FUTIDXNIFTY28MAR2024"), 50);
    // Unlike the other lookups, a missing contract raises db::Error instead of returning 0.
    EXPECT_THROW(GetLotSize(session(), "FUTIDXNIFTY25APR2024"), db::Error);
}

TEST_F(MasterLookupsTest, ExistenceTests) {
    EXPECT_TRUE(PartyExists(session(), "O'BRIEN"));     // apostrophes removed first
    EXPECT_FALSE(IsSundryParty(session(), "O'BRIEN"));  // looked up as given
    EXPECT_TRUE(IsSundryParty(session(), "OBRIEN"));
    EXPECT_FALSE(IsSundryParty(session(), "C2"));
    EXPECT_FALSE(IsPartyDisabled(session(), "OBRIEN"));
    EXPECT_TRUE(IsPartyDisabled(session(), "C2"));
    EXPECT_TRUE(ScripExists(session(), "INFY"));
    EXPECT_TRUE(ScripExists(session(), "INFY", "EQ"));
    // The series argument narrows the match: INFY exists only with series EQ.
    EXPECT_FALSE(ScripExists(session(), "INFY", "BE"));
    ScriptedPrompter p;
    // An empty code passes without a prompt, while an unknown code returns false and shows the
    // message checked below.
    EXPECT_TRUE(CheckScripCode(session(), "", p));
    EXPECT_FALSE(CheckScripCode(session(), "TCS", p));
    EXPECT_TRUE(p.saw("Scrip Code  Doesn't Exist"));
}

TEST(FormChecks, PinCodesAndPans) {
    for (auto v : {"400001", "110011"}) EXPECT_TRUE(IsValidPinCode(v)) << v;
    // A leading zero, five or seven digits, a letter O among the digits, blanks and an empty
    // string all fail.
    for (auto v : {"040001", "40001", "4000011", "40O001", "      ", ""}) EXPECT_FALSE(IsValidPinCode(v)) << v;
    for (auto v : {"ABCDE1234F", "AB-DE1234F"}) EXPECT_TRUE(IsValidPan(v)) << v;
    for (auto v : {"ABCD11234F", "ABCDE12345", "ABCDE1234", "ABCDE12X4F", "          "})
        EXPECT_FALSE(IsValidPan(v)) << v;
}

}  // namespace
}  // namespace tarvex
