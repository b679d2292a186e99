/*
 * Tests the expense-head master and the per-client expense schedule against EXPMST and
 * EXPENSES_SCHEDULE. SetUp empties both tables and saves two heads: EXP-01 with tax flag Y and
 * amount 25.555, and EXP-02 with N and 300. Schedule rows are taken from a head's defaults and
 * filled in per client, so saving the same grid again updates stored rows rather than adding new
 * ones. ScriptedPrompter records each message the code shows, and text() flattens rows into
 * pipe-separated lines for exact comparison.
 */
#include "masters/params/expenses.h"

#include "pg_harness.h"

namespace tarvex::masters::params {
namespace {

class ExpenseSchedule : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        con().exec("DELETE FROM " + table("EXPMST"));
        con().exec("DELETE FROM " + table("EXPENSES_SCHEDULE"));
        ScriptedPrompter p;
        // Judging by what loads back, the third item is the name, the fourth the control number
        // and the last the amount. The amount 25.555 is stored as 25.56.
        ASSERT_TRUE(SaveExpenseHead(session(), {"EXP-01", "Monthly", "dp charges", "ctl01", "dp chg", "Y", "25.555"}, p));
        ASSERT_TRUE(SaveExpenseHead(session(), {"EXP-02", "Yearly", "AMC", "CTL02", "AMC", "N", "300"}, p));
    }
    static std::string text(const std::vector<ScheduleRow>& rows) {
        std::string out;
        for (auto& r : rows)
            out += r.CLIENTCD + "|" + r.EXPTYPE + "|" + r.EXPNO + "|" + r.DATEFROM + "|" + r.DATETO + "|" + r.CHARGES +
                   "|" + r.STAXFLAG + "\n";
        return out;
    }
};

TEST_F(ExpenseSchedule, HeadsAreReplacedWholeAndUpperCased) {
    auto h = LoadExpenseHead(session(), "EXP-01");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->EXPNAME, "DP CHARGES");
    EXPECT_EQ(h->EXPCONTROLNO, "CTL01");
    EXPECT_EQ(h->EXPAMT, "25.56");
    // An empty code loads the head with the lowest code.
    EXPECT_EQ(LoadExpenseHead(session(), "")->EXPNO, "EXP-01");  // lowest code
    ScriptedPrompter p;
    // An empty name refuses the save with one validation message, spelt exactly as the code gives
    // it.
    EXPECT_FALSE(SaveExpenseHead(session(), {"EXP-03", "Monthly", "", "C", "N", "Y", "1"}, p));
    EXPECT_EQ(p.texts(MsgKind::Validate), std::vector<std::string>{"Exp Name is Mising"});
    // A non-numeric amount makes the save throw db::Error.
    EXPECT_THROW(SaveExpenseHead(session(), {"EXP-01", "Monthly", "X", "C", "N", "Y", "abc"}, p), db::Error);
    EXPECT_EQ(LoadExpenseHead(session(), "EXP-01")->EXPNAME, "DP CHARGES");  // the old row stays
    DeleteExpenseHead(session(), "EXP-02", p);
    EXPECT_EQ(ListExpenseHeads(session()).size(), 1u);
}

TEST_F(ExpenseSchedule, RowsPerClientAndHeadRoundTrip) {
    auto d1 = HeadDefaults(session(), "EXP-01");
    ASSERT_TRUE(d1);
    // The default EXPNO is "01" for EXP-01, and the stored rows later read back as "1" and "2".
    // CHARGES defaults to the head amount after rounding.
    EXPECT_EQ(d1->EXPNO, "01");
    EXPECT_EQ(d1->CHARGES, "25.56");
    ScheduleRow a = *d1, b = *HeadDefaults(session(), "EXP-02"), c = *d1;
    a.CLIENTCD = "C001";
    b.CLIENTCD = "C001";
    b.DATEFROM = "01-04-2024";
    c.CLIENTCD = "C002";
    c.CHARGES = "10.125";
    ScriptedPrompter p;
    // The empty ScheduleRow is skipped, leaving three stored rows. c's charge 10.125 is kept as
    // typed, not rounded like a head amount.
    SaveSchedule(session(), {a, b, ScheduleRow{}, c}, p);
    EXPECT_TRUE(p.saw("Successfully Inserted"));
    // The client code is trimmed before the look-up. Unchanged rows keep the default period
    // 01-01-2000 to 31-12-2050.
    EXPECT_EQ(text(LoadSchedule(session(), " C001 ")),
              "C001|EXP-01|1|01-01-2000|31-12-2050|25.56|Y\nC001|EXP-02|2|01-04-2024|31-12-2050|300|N\n");
    EXPECT_EQ(text(LoadSchedule(session(), "C002")), "C002|EXP-01|1|01-01-2000|31-12-2050|10.125|Y\n");
    // An empty client code lists the rows of every client.
    EXPECT_EQ(LoadSchedule(session(), "").size(), 3u);

    // Saved again with a changed amount: the row of that client and period is
    // updated, none added; a marked stored row is deleted.
    auto loaded = LoadSchedule(session(), "C001");
    loaded[0].CHARGES = "30";
    // A marked row is deleted from storage by the next save.
    loaded[1].marked = true;
    SaveSchedule(session(), loaded, p);
    EXPECT_EQ(text(LoadSchedule(session(), "C001")), "C001|EXP-01|1|01-01-2000|31-12-2050|30|Y\n");
}

TEST_F(ExpenseSchedule, HeadsOfOnePeriodKeepTheirOwnRows) {
    // Both heads take the default period: saving, and saving the same grid
    // again, must keep two rows with their own heads and amounts.
    ScheduleRow a = *HeadDefaults(session(), "EXP-01"), b = *HeadDefaults(session(), "EXP-02");
    a.CLIENTCD = b.CLIENTCD = "C001";
    ScriptedPrompter p;
    SaveSchedule(session(), {a, b}, p);
    // Saving the identical grid a second time must still leave exactly two rows.
    SaveSchedule(session(), {a, b}, p);
    EXPECT_EQ(text(LoadSchedule(session(), "C001")),
              "C001|EXP-01|1|01-01-2000|31-12-2050|25.56|Y\nC001|EXP-02|2|01-01-2000|31-12-2050|300|N\n");
    // A stored row changed in the grid changes only itself.
    auto loaded = LoadSchedule(session(), "C001");
    loaded[1].CHARGES = "310";
    SaveSchedule(session(), loaded, p);
    EXPECT_EQ(text(LoadSchedule(session(), "C001")),
              "C001|EXP-01|1|01-01-2000|31-12-2050|25.56|Y\nC001|EXP-02|2|01-01-2000|31-12-2050|310|N\n");
}

TEST_F(ExpenseSchedule, BadDateInTheGridSavesNoRowOfThePass) {
    ScheduleRow a = *HeadDefaults(session(), "EXP-01"), b = a;
    a.CLIENTCD = "C001";
    b.CLIENTCD = "C002";
    // Month 31 is not a date, so the whole save throws and row a, valid on its own, is not stored
    // either.
    b.DATETO = "31-31-2050";
    ScriptedPrompter p;
    EXPECT_THROW(SaveSchedule(session(), {a, b}, p), db::Error);
    EXPECT_TRUE(LoadSchedule(session(), "").empty());
}

TEST_F(ExpenseSchedule, NewPeriodCopiesTheLatestAndClosesIt) {
    ScheduleRow a = *HeadDefaults(session(), "EXP-01");
    a.CLIENTCD = "C001";
    ScriptedPrompter p;
    SaveSchedule(session(), {a}, p);
    // A period is listed as its from and to dates joined by a hyphen.
    EXPECT_EQ(SchedulePeriods(session(), "C001"), std::vector<std::string>{"01-01-2000-31-12-2050"});
    EXPECT_FALSE(IsLatestPeriod(session(), "C001", "01-01-2000-31-12-2049", p));
    EXPECT_TRUE(IsLatestPeriod(session(), "C001", "01-01-2000-31-12-2050", p));
    // The arguments are the client, the period to close, the new start typed as ddmmyy, the new
    // end and a flag. One row is copied; the old row now ends the day before 01-04-2024, and the
    // copy starts then with charges 0.
    int n = OpenNewPeriod(session(), {"C001", "01-01-2000-31-12-2050", "010424", "31-12-2050", "Y"}, p);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(text(LoadSchedule(session(), "C001")),
              "C001|EXP-01|1|01-01-2000|31-03-2024|25.56|Y\nC001|EXP-01|1|01-04-2024|31-12-2050|0|Y\n");
}

}  // namespace
}  // namespace tarvex::masters::params
