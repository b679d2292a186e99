/*
 * Tests the tax-rate lookups. GST rates come from STAXMASTER by date, service tax and its cess
 * rates from PARA and SBCSTAXMST_CAP, and client and dealing state codes from PARTYMST and
 * BRANCHMST. SetUp inserts one PARA row and two CGST periods, only the later of which is flagged
 * 'Y'; rate() adds more periods.
 */
#include "common/params/tax_rates.h"
#include "pg_harness.h"

namespace tarvex {
namespace {

using namespace std::chrono;
db::Date d(int y, unsigned m, unsigned dd) { return db::Date{year(y), month(m), day(dd)}; }

class TaxRatesTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        for (auto t : {"PARA", "STAXMASTER", "SBCSTAXMST_CAP", "PARTYMST", "BRANCHMST"})
            con().exec("DELETE FROM " + table(t));
        con().exec("INSERT INTO " + table("PARA") +
                   " (staxforcedate, staxper, staxper8, kkcappdate, kkccontrolcode, def_stcode)"
                   " VALUES ('2016-06-01', 15, 14.5, '2016-06-01', 'KKC', '27')");
        rate("CGST", "2017-07-01", "2099-12-31", "Y", "9");
        rate("CGST", "2010-01-01", "2017-06-30", "N", "5");  // not flagged: never used
    }
    void rate(const char* code, const char* from, const char* to, const char* flag, const char* per) {
        // Values are bound as parameters, so a NULL "to" stores dateto as NULL.
        con().exec("INSERT INTO " + table("STAXMASTER") + " (taxcode, datefrom, dateto, flag, taxper) "
                   "VALUES ($1,$2,$3,$4,$5)", {code, from, to, flag, per});
    }
};

TEST_F(TaxRatesTest, GstRateOfTheDateBothEndsIncluded) {
    EXPECT_DOUBLE_EQ(GetCgstRate(session(), d(2017, 7, 1)), 9);
    // Both datefrom and dateto count as inside the period.
    EXPECT_DOUBLE_EQ(GetCgstRate(session(), d(2099, 12, 31)), 9);
}

TEST_F(TaxRatesTest, NoRateOrOverlappingRatesRaise) {
    EXPECT_THROW(GetCgstRate(session(), d(2017, 6, 30)), db::Error);   // only an unflagged row
    EXPECT_THROW(GetSgstRate(session(), d(2024, 1, 1)), db::Error);    // no row at all
    rate("CGST", "2024-01-01", "2024-12-31", "Y", "6");
    // A second flagged CGST period overlapping 2024 makes the lookup find two rows, and it raises
    // a cardinality violation instead of picking one.
    try {
        GetCgstRate(session(), d(2024, 6, 1));
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.is_cardinality_violation());
    }
    rate("UTT", "2017-07-01", NULL, "Y", "9");  // an open period is never used
    EXPECT_THROW(GetUttRate(session(), d(2024, 6, 1)), db::Error);
}

TEST_F(TaxRatesTest, ServiceTaxAndCessRates) {
    // Before staxforcedate (2016-06-01) the rate is staxper8 (14.5), and from that date it is
    // staxper (15). Both come back divided by 100.
    EXPECT_DOUBLE_EQ(GetServiceTaxRate(session(), d(2016, 5, 31)), 0.145);
    EXPECT_DOUBLE_EQ(GetServiceTaxRate(session(), d(2016, 6, 1)), 0.15);
    // Before kkcappdate the KKC rate is 0; from that date, with no SBCSTAXMST_CAP row yet, the
    // lookup raises.
    EXPECT_DOUBLE_EQ(GetKkcRate(session(), d(2016, 5, 31)), 0);
    EXPECT_THROW(GetKkcRate(session(), d(2016, 6, 1)), db::Error);
    con().exec("INSERT INTO " + table("SBCSTAXMST_CAP") +
               " (sbctaxtype, sbctaxper, datefrom, dateto) VALUES ('KKC', 0.5, '2016-06-01', '2017-06-30')");
    EXPECT_DOUBLE_EQ(GetKkcRate(session(), d(2016, 6, 1)), 0.5);
    EXPECT_DOUBLE_EQ(GetSbcRate(session(), d(2016, 6, 1)), 0);  // no application date
    con().exec("UPDATE " + table("PARA") + " SET staxforcedate = NULL");
    // With no staxforcedate, the service tax lookup raises instead of choosing a rate.
    EXPECT_THROW(GetServiceTaxRate(session(), d(2016, 6, 1)), db::Error);
}

TEST_F(TaxRatesTest, StateCodes) {
    con().exec("INSERT INTO " + table("BRANCHMST") + " (code, stcode) VALUES ('HO', '29'), ('B2', NULL)");
    con().exec("INSERT INTO " + table("PARTYMST") + " (par_code, gststatecode, branchind) VALUES "
               "('C1', '24', 'HO'), ('C2', NULL, 'B2'), ('C3', NULL, 'XX')");
    // The party's own gststatecode wins. A NULL falls back to def_stcode 27, and an unknown party
    // gives "".
    EXPECT_EQ(GetClientStateCode(session(), "C1"), "24");
    EXPECT_EQ(GetClientStateCode(session(), "C2"), "27");
    EXPECT_EQ(GetClientStateCode(session(), "NONE"), "");
    // The dealing state is the stcode of the branch named in branchind. HO gives 29, B2's NULL
    // falls back to 27, and the unknown branch XX gives "".
    EXPECT_EQ(GetDealingStateCode(session(), "C1"), "29");
    EXPECT_EQ(GetDealingStateCode(session(), "C2"), "27");
    EXPECT_EQ(GetDealingStateCode(session(), "C3"), "");
}

}  // namespace
}  // namespace tarvex
