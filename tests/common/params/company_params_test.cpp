/*
 * Tests reading company parameters from PARA, PARAMETERS, TAX_DETAIL and INSP_PARA. It covers the
 * defaults when rows are missing, an SMTP password stored in protected form, the clearing-house
 * and Bank Nifty date windows, tax control accounts and report options, and the fallback for the
 * export folder. SetUp sets the key that password protection reads and empties the four tables, so
 * each test inserts only the rows it needs.
 */
#include "common/params/company_params.h"
#include "common/params/secret.h"
#include "pg_harness.h"

#include <cstdlib>

namespace tarvex {
namespace {

using namespace std::chrono;
// Builds a db::Date from plain year, month and day numbers.
db::Date d(int y, unsigned m, unsigned dd) { return db::Date{year(y), month(m), day(dd)}; }

class CompanyParamsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ::setenv("TARVEX_SECRET_KEY", "000819304d06603ce44daf5fc05ed62e689b1ee62bc7f7831c7e8cec6557a7c0", 1);
        for (auto t : {"PARA", "PARAMETERS", "TAX_DETAIL", "INSP_PARA"}) con().exec("DELETE FROM " + table(t));
    }
};

TEST_F(CompanyParamsTest, DefaultsWhenTheCompanyRowIsMissing) {
    // With no company row, the plain settings fall back to fixed defaults: 0 days, empty strings,
    // "N" flags and "B" for the GST state source.
    EXPECT_EQ(GetMtmDays(session()), 0);
    EXPECT_EQ(GetSmtpUserId(session()), "");
    EXPECT_EQ(GetSmtpPassword(session()), "");
    EXPECT_EQ(GetContVouNoFlag(session()), "N");
    EXPECT_EQ(GetVouEnableCap(session()), "N");
    EXPECT_EQ(GetGstStateSource(session()), "B");
    // These two have no default and raise db::Error when their row is missing.
    EXPECT_THROW(GetStampDutyControlAccount(session()), db::Error);
    EXPECT_THROW(IsOnOrAfterFoClearingStart(session(), d(2024, 1, 1)), db::Error);
}

TEST_F(CompanyParamsTest, SmtpPasswordIsStoredProtectedAndReadBack) {
    con().exec("INSERT INTO " + table("PARA") + " (company) VALUES ('T')");
    // The apostrophe in the password also checks that SQL quoting survives the round trip.
    SaveSmtpPassword(session(), "s3cret'pw");
    auto stored = con().exec("SELECT smtpassword FROM " + table("PARA")).value<std::string>();
    // The stored column is in protected form and doesn't contain the plain text, yet the getter
    // returns the original.
    EXPECT_TRUE(is_protected(stored));
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    EXPECT_EQ(GetSmtpPassword(session()), "s3cret'pw");

    // A value saved before protection existed is the password itself.
    con().exec("UPDATE " + table("PARA") + " SET smtpassword = 'plainold'");
    // A value that isn't in protected form is returned unchanged.
    EXPECT_EQ(GetSmtpPassword(session()), "plainold");

    // Another machine's key can't read it: an error, never a wrong password.
    SaveSmtpPassword(session(), "s3cret");
    ::setenv("TARVEX_SECRET_KEY", "ff0509c8cb5a48f5e5103a9157947a98c33ae5f73df20049e8d63977e783547d", 1);
    // Changing the key after saving makes the stored value unreadable, and the getter throws
    // instead of returning text.
    EXPECT_THROW(GetSmtpPassword(session()), std::runtime_error);
}

TEST_F(CompanyParamsTest, ClearingHouseAndBankNiftyWindows) {
    con().exec("INSERT INTO " + table("PARAMETERS") +
               " (cl_startdate_fo, cl_house_fo, clearing_startdate, banknifty_startdate) VALUES "
               "('2024-04-01', 'ICCL', '2024-04-01', '2024-01-01')");
    // The start date itself counts as on or after, and the configured house ICCL is returned.
    auto on = IsOnOrAfterFoClearingStart(session(), d(2024, 4, 1));
    EXPECT_TRUE(on.on_or_after);
    EXPECT_EQ(on.clearing_house, "ICCL");
    auto before = IsOnOrAfterFoClearingStart(session(), d(2024, 3, 31));
    EXPECT_FALSE(before.on_or_after);
    // Before the start date the house is NFO, not the configured one.
    EXPECT_EQ(before.clearing_house, "NFO");
    // No cash house column was inserted, and the house reported after clearing_startdate is NSE.
    EXPECT_EQ(IsOnOrAfterCashClearingStart(session(), d(2024, 5, 1)).clearing_house, "NSE");
    // The window runs from banknifty_startdate (2024-01-01) through 2040-03-31. The day after that
    // end and the day before the start both fall outside.
    EXPECT_TRUE(IsBankNiftyRateWindow(session(), d(2040, 3, 31)));
    EXPECT_FALSE(IsBankNiftyRateWindow(session(), d(2040, 4, 1)));
    EXPECT_FALSE(IsBankNiftyRateWindow(session(), d(2023, 12, 31)));
    con().exec("UPDATE " + table("PARAMETERS") + " SET banknifty_startdate = NULL, cl_startdate_fo = NULL");
    // With banknifty_startdate NULL the window is closed, and with cl_startdate_fo NULL the house
    // falls back to NFO.
    EXPECT_FALSE(IsBankNiftyRateWindow(session(), d(2024, 6, 1)));
    EXPECT_EQ(IsOnOrAfterFoClearingStart(session(), d(2024, 6, 1)).clearing_house, "NFO");
}

TEST_F(CompanyParamsTest, TaxControlAccountsAndReportOptions) {
    con().exec("INSERT INTO " + table("TAX_DETAIL") + " (exchange, taxtype, stax_controlac_tax3) VALUES "
               "('FO','TRXNTAX',NULL), ('FO','TRXNTAX','CTL1'), ('BFO','TRXNTAX','CTL2')");
    // Exchange NFO finds the FO rows, where the NULL control account is passed over for CTL1. BFO
    // matches its own row, and MFO, with no row, gives "".
    EXPECT_EQ(GetTax3ControlAccount(session(), "NFO", "TRXNTAX"), "CTL1");
    EXPECT_EQ(GetTax3ControlAccount(session(), "BFO", "TRXNTAX"), "CTL2");
    EXPECT_EQ(GetTax3ControlAccount(session(), "MFO", "TRXNTAX"), "");
    con().exec("INSERT INTO " + table("INSP_PARA") + " (columnlist, hide) VALUES "
               "('Include StampDuty in Tax2','N'), ('Include Trnx Tax In Other Charges','Y'), "
               "('Include Trnx Tax In Other Charges','Y')");
    // Duplicate 'Y' rows for one option still read as true, and the option stored with hide 'N'
    // reads false.
    EXPECT_TRUE(IsTrnxTaxInOtherCharges(session()));
    EXPECT_FALSE(IsStampDutyInTax2(session()));
}

TEST_F(CompanyParamsTest, ExportFolderFallsBackToTheProgramFolder) {
    con().exec("INSERT INTO " + table("PARAMETERS") + " (cust_export_path) VALUES ('/no/such/folder')");
    // A cust_export_path that doesn't exist falls back to the session's program folder; an
    // existing folder is used as given.
    EXPECT_EQ(LoadExportFolder(session()), session().program_folder);
    con().exec("UPDATE " + table("PARAMETERS") + " SET cust_export_path = '/tmp'");
    EXPECT_EQ(LoadExportFolder(session()), std::filesystem::path("/tmp"));
}

}  // namespace
}  // namespace tarvex
