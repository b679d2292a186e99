/*
 * Tests opening balances, the account-opening charge voucher, the balance-list query and a party's
 * running balance. SetUp empties the ledger tables, writes a PARA row with cont_vouno N and sets
 * the financial year to start on 1 April 2024, which fixes the opening-balance date. The trn
 * helper inserts one PARTYTRN row. The list helper runs the SQL that BuildBalanceListSql builds,
 * with its parameters, and reads each party's debit and credit balances.
 */
#include "common/ledger/opening_balance.h"
#include "common/ledger/party_balances.h"
#include "pg_harness.h"

namespace tarvex {
namespace {

using namespace std::chrono;
// Builds a calendar date from plain numbers.
db::Date d(int y, unsigned m, unsigned dd) { return db::Date{year(y), month(m), day(dd)}; }

class LedgerTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        for (auto t : {"PARA", "PARTYTRN", "PARTYMST", "VOUFILE", "BRANCHMST", "PARAMETERS", "BILLNOFILE"})
            con().exec("DELETE FROM " + table(t));
        con().exec("INSERT INTO " + table("PARA") + " (company, cont_vouno) VALUES ('T', 'N')");
        session().company.FinYearFrom = d(2024, 4, 1);
    }
    // settno defaults to F and scrip to NULL; the scrip F&OMAR marks a margin row in the list
    // test.
    void trn(const char* party, const char* date, double debit, double credit, const char* settno = "F",
             const char* scrip = nullptr) {
        con().exec("INSERT INTO " + table("PARTYTRN") +
                       " (party_cd, wdate, debit, credit, settno, scripcd) VALUES ($1,$2,$3,$4,$5,$6)",
                   {party, date, debit, credit, settno, scrip ? db::Param(scrip) : db::Param()});
    }
    std::vector<std::string> list(const BalanceListFilter& f) {
        auto q = BuildBalanceListSql(session(), f);
        std::vector<std::string> out;
        // Columns 1, 5 and 6 give the party code, the debit balance and the credit balance as
        // text, and an empty side prints as 0.
        for (auto row : con().exec(q.sql, q.params))
            out.push_back(row[1].text() + ":" + row[5].text() + "/" + row[6].text());
        return out;
    }
};

TEST_F(LedgerTest, OpeningBalanceIsWrittenOnceAndThenChanged) {
    // A negative balance is a debit: -2500 is stored as debit 2500 and credit 0, dated the day
    // before the year starts.
    SaveOpeningBalance(session(), "C1", -2500);
    auto r = con().exec("SELECT wdate, debit::float8, credit::float8, trn_type, segment, controlno FROM " +
                        table("PARTYTRN"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][0].as<db::Date>(), d(2024, 3, 31));
    EXPECT_DOUBLE_EQ(r[0][1].as<double>(), 2500);
    EXPECT_DOUBLE_EQ(r[0][2].as<double>(), 0);
    // The transaction type O and the segment NSE are checked together as one string.
    EXPECT_EQ(r[0][3].text() + r[0][4].text(), "ONSE");
    auto controlno = r[0][5].text();
    // A second save updates the same row and keeps its control number, and a positive amount
    // becomes a credit.
    SaveOpeningBalance(session(), "C1", 1000);
    r = con().exec("SELECT debit::float8, credit::float8, controlno FROM " + table("PARTYTRN"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_DOUBLE_EQ(r[0][0].as<double>(), 0);
    EXPECT_DOUBLE_EQ(r[0][1].as<double>(), 1000);
    EXPECT_EQ(r[0][2].text(), controlno);

    session().company.CompanyName = "VUDKA SECURITIES";
    // Under this company name the save writes nothing, so the count stays at 1.
    SaveOpeningBalance(session(), "C9", 10);
    EXPECT_EQ(con().exec("SELECT count(*) FROM " + table("PARTYTRN")).value<int>(), 1);
}

TEST_F(LedgerTest, OpeningBalancesFromTheMasterInOneRun) {
    con().exec("INSERT INTO " + table("PARTYMST") + " (par_code, op_bal) VALUES ('A', -10), ('B', 20), ('C', NULL)");
    // A's earlier row is replaced, not duplicated, and a NULL master balance is saved as zero, so
    // all three parties are counted.
    SaveOpeningBalance(session(), "A", 5);
    EXPECT_EQ(SaveOpeningBalancesFromMaster(session()), 3);
    EXPECT_EQ(con().exec("SELECT string_agg(party_cd || ':' || debit || '/' || credit, ',' ORDER BY party_cd) FROM " +
                         table("PARTYTRN")).value<std::string>(),
              "A:10.00/0.00,B:0.00/20.00,C:0.00/0.00");
}

TEST_F(LedgerTest, AccountOpeningChargePostsABalancedVoucher) {
    con().exec("INSERT INTO " + table("BRANCHMST") + " (code, bracopenchargeyn, bracopencharge, stamppapercode) "
               "VALUES ('B1','Y',250,NULL), ('B2','N',250,NULL), ('B3','Y',NULL,'X')");
    con().exec("INSERT INTO " + table("PARAMETERS") + " (acopenchargecode, acopen_narr) VALUES ('ACOPEN', NULL)");
    // A branch with the charge switched off, or an unknown branch, posts nothing and returns empty
    // text.
    EXPECT_EQ(PostAccountOpeningCharge(session(), "C1", "B2"), "");
    EXPECT_EQ(PostAccountOpeningCharge(session(), "C1", "NONE"), "");
    // B3 has the charge switched on but no amount, which raises.
    EXPECT_THROW(PostAccountOpeningCharge(session(), "C1", "B3"), db::Error);
    std::string vouno = PostAccountOpeningCharge(session(), "C1", "B1");
    EXPECT_TRUE(vouno.starts_with("JV1-"));
    auto v = con().exec("SELECT clientcode, debit::float8, credit::float8, narr, controlno FROM " + table("VOUFILE") +
                        " ORDER BY debit DESC");
    // The voucher debits the client and credits ACOPEN by the same 250, uses a default narration
    // when acopen_narr is NULL, and gives both lines one control number.
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0][0].text(), "C1");
    EXPECT_EQ(v[1][0].text(), "ACOPEN");
    EXPECT_DOUBLE_EQ(v[0][1].as<double>(), 250);
    EXPECT_DOUBLE_EQ(v[1][2].as<double>(), 250);
    EXPECT_EQ(v[0][3].text(), "A/C OPENING CHARGES");
    EXPECT_EQ(v[0][4].text(), v[1][4].text());
    // The two ledger rows under the voucher number net to zero.
    EXPECT_EQ(con().exec("SELECT sum(credit - debit)::float8 || '/' || count(*) FROM " + table("PARTYTRN") +
                         " WHERE billno = $1", {vouno}).value<std::string>(),
              "0/2");
}

TEST_F(LedgerTest, BalanceListFiltersAndSides) {
    con().exec("INSERT INTO " + table("PARTYMST") + " (par_code, par_name, branchind) VALUES "
               "('A','Alpha','HO'), ('B','Beta','HO'), ('C','Gamma','BR'), ('M','SM-Margin','HO'), ('Z','Zero','HO')");
    trn("A", "2024-04-10", 500, 0);
    trn("B", "2024-04-10", 0, 700);
    trn("C", "2024-04-10", 600, 0);
    trn("C", "2024-04-10", 100, 0, "F", "F&OMAR");
    trn("M", "2024-04-10", 0, 50);
    trn("Z", "2024-04-10", 100, 100);
    trn("A", "2024-06-01", 1000, 0);  // after the as-on date
    // Z nets to zero and is left out, A's June row falls after the as-on date, and C's margin row
    // raises C to 700.
    BalanceListFilter f{.as_on = d(2024, 4, 30)};
    EXPECT_EQ(list(f), (std::vector<std::string>{"A:500.00/0", "B:0/700.00", "C:700.00/0", "M:0/50.00"}));
    // DEBIT keeps only debit balances, and a minimum of 500 drops A at exactly 500, so a balance
    // must exceed the minimum.
    f.side = "DEBIT";
    f.minimumBalance = 500;
    EXPECT_EQ(list(f), (std::vector<std::string>{"C:700.00/0"}));
    // Without margin rows, C falls back to 600 and passes the zero minimum together with A.
    f.includeMargin = false;
    f.minimumBalance = 0;
    EXPECT_EQ(list(f), (std::vector<std::string>{"A:500.00/0", "C:600.00/0"}));
    // The quoted branch text is treated as a plain value and matches no branch.
    f = BalanceListFilter{.as_on = d(2024, 4, 30), .branch = "HO'--"};
    EXPECT_TRUE(list(f).empty());
    // Empty entries in SelectedClients are ignored, leaving B and C.
    f = BalanceListFilter{.as_on = d(2024, 4, 30), .SelectedClients = {"", "", "B", "C"}};
    EXPECT_EQ(list(f).size(), 2u);
    // BFO is a known exchange with no rows here; an unknown exchange raises as soon as the SQL is
    // built.
    f = BalanceListFilter{.as_on = d(2024, 4, 30), .exchange = "BFO"};
    EXPECT_TRUE(list(f).empty());
    f.exchange = "XYZ";
    EXPECT_THROW(BuildBalanceListSql(session(), f), db::Error);
}

TEST_F(LedgerTest, PartyBalanceUpToTheEndDate) {
    trn("A", "2024-04-01", 100, 0);
    trn("A", "2024-05-01", 0, 300);
    trn("A", "2024-06-01", 0, 1000);
    // The balance is credit minus debit up to the end date, so 300 - 100 = 200 by 31 May; the
    // start date does not cut off earlier rows, so with an end of 1 April only the -100 remains.
    EXPECT_DOUBLE_EQ(GetPartyBalance(session(), "A", d(2024, 5, 1), d(2024, 5, 31)), 200);
    EXPECT_DOUBLE_EQ(GetPartyBalance(session(), "A", d(2024, 5, 1), d(2024, 4, 1)), -100);
    // A party with no rows has a zero balance.
    EXPECT_DOUBLE_EQ(GetPartyBalance(session(), "NONE", d(2024, 5, 1), d(2024, 5, 31)), 0);
}

}  // namespace
}  // namespace tarvex
