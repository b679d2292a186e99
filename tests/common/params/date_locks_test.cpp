/*
 * Tests date locking by user and exchange. A date is locked when it falls on or before the
 * exchange's lock date less the user's unlock days. A separate auto-lock moves the lock date
 * forward only. SetUp puts the NFO lock date in PARA, the BFO one in PARA_FIXES and one user,
 * Clerk, in USERFILE; days() sets a USERFILE column for that user.
 */
#include "common/params/date_locks.h"
#include "pg_harness.h"

namespace tarvex {
namespace {

using namespace std::chrono;
db::Date march(unsigned d) { return db::Date{year(2024), March, day(d)}; }
db::Date april(unsigned d) { return db::Date{year(2024), April, day(d)}; }

class DateLocksTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        for (auto t : {"PARA", "PARA_FIXES", "PARAMETERS", "USERFILE"}) con().exec("DELETE FROM " + table(t));
        con().exec("INSERT INTO " + table("PARA") + " (exchange, fodatelocknew) VALUES ('NFO', '2024-03-31')");
        con().exec("INSERT INTO " + table("PARA_FIXES") + " (exchange, fodatelocknew) VALUES ('BFO', '2024-03-15')");
        con().exec("INSERT INTO " + table("USERFILE") + " (userid) VALUES ('Clerk')");
    }
    void days(const char* col, const char* value) {
        // The value is pasted into the SQL as written, so callers pass SQL literals such as NULL
        // or 2.
        con().exec(std::string("UPDATE ") + table("USERFILE") + " SET " + col + " = " + value);
    }
};

TEST_F(DateLocksTest, BothLocksFollowOneRule) {
    struct Case {
        const char* days;
        db::Date date;
        bool locked;
    };
    // Unlock days move the effective lock date back. With 2 days, 31 March minus 2 is 29 March, so
    // the 29th is locked and the 30th and 31st are open. NULL acts like 0.
    const Case cases[] = {
        {"NULL", march(31), true}, {"NULL", april(1), false}, {"0", march(31), true}, {"0", april(1), false},
        {"2", march(29), true},    {"2", march(30), false},   {"2", march(31), false},
    };
    for (auto col : {"founlockdays", "unlockvou"}) {
        for (const auto& c : cases) {
            days(col, c.days);
            // Each function gets the user id in a different case, and both find Clerk, so the user
            // lookup ignores case.
            bool got = std::string(col) == "founlockdays" ? IsDateLocked(session(), c.date, "CLERK").locked
                                                         : IsVoucherDateLocked(session(), c.date, "clerk").locked;
            EXPECT_EQ(got, c.locked) << col << "=" << c.days << " on " << unsigned(c.date.day());
        }
    }
}

TEST_F(DateLocksTest, NoLockDateLocksNothingAndLockMastersFollowsTheUser) {
    days("lock_master", "1");
    // lock_master set to 1 comes back as LockMasters on the result.
    auto l = IsDateLocked(session(), march(1), "clerk");
    EXPECT_TRUE(l.locked);
    EXPECT_TRUE(l.LockMasters);
    // lock_date reports the exchange's lock date itself, not the date asked about.
    EXPECT_EQ(IsVoucherDateLocked(session(), march(1), "CLERK").lock_date, march(31));
    // Clearing the lock date unlocks everything, and LockMasters goes false even though the user
    // still has lock_master set.
    con().exec("UPDATE " + table("PARA") + " SET fodatelocknew = NULL");
    l = IsDateLocked(session(), march(1), "clerk");
    EXPECT_FALSE(l.locked);
    EXPECT_FALSE(l.LockMasters);
    EXPECT_FALSE(IsVoucherDateLocked(session(), march(1), "clerk").locked);
    // An unknown user raises db::Error instead of counting as unlocked.
    EXPECT_THROW(IsDateLocked(session(), march(1), "nobody"), db::Error);
}

TEST_F(DateLocksTest, EachExchangeHasItsOwnLockDateAndAutoLockOnlyMovesForward) {
    // BFO's lock date of 15 March leaves the 20th open, while NFO's 31 March locks it.
    EXPECT_FALSE(IsDateLocked(session(), march(20), "clerk", "BFO").locked);
    EXPECT_TRUE(IsDateLocked(session(), march(20), "clerk", "NFO").locked);
    con().exec("INSERT INTO " + table("PARAMETERS") + " (exchange, autolockdata, autolockdays) VALUES ('NFO','Y',NULL)");
    // With autolockdata 'Y' and NULL autolockdays, advancing on 10 April sets the lock to 5 April,
    // five days back.
    EXPECT_EQ(AdvanceLockDate(session(), april(10)), april(5));
    EXPECT_EQ(AdvanceLockDate(session(), april(2)), april(5));  // never backward
    con().exec("UPDATE " + table("PARAMETERS") + " SET autolockdata = 'N'");
    // With auto-lock off, the lock date stays at 5 April.
    EXPECT_EQ(AdvanceLockDate(session(), april(30)), april(5));
}

}  // namespace
}  // namespace tarvex
