/*
 * Tests the named run lock. A claim_run inside a transaction holds the name until that transaction
 * ends, and a RunGuard holds it across transactions until the guard is destroyed. Another session
 * asking for the same name gets AlreadyRunning, while other names stay free.
 */
#include "common/run_lock.h"

#include "pg_harness.h"

namespace tarvex {
namespace {

class RunLockTest : public test::DbTest {};

TEST_F(RunLockTest, SecondRunIsRefusedUntilTheFirstEnds) {
    auto other = test::make_session(database_);
    {
        db::Transaction first(con());
        claim_run(session(), "closing price import");
        db::Transaction second(other->db());
        EXPECT_THROW(claim_run(*other, "closing price import"), AlreadyRunning);
        EXPECT_NO_THROW(claim_run(*other, "contract master import"));  // other work goes on
        second.rollback();
        // After first commits, its claim is released, so the other session can take the name in a
        // new transaction.
        first.commit();
    }
    db::Transaction again(other->db());
    EXPECT_NO_THROW(claim_run(*other, "closing price import"));
}

TEST_F(RunLockTest, GuardHoldsAcrossTransactionsUntilItGoes) {
    auto other = test::make_session(database_);
    {
        RunGuard guard(session(), "contract master import NFO");
        EXPECT_THROW(RunGuard(*other, "contract master import NFO"), AlreadyRunning);
        db::Transaction tx(other->db());
        EXPECT_THROW(claim_run(*other, "contract master import NFO"), AlreadyRunning);
    }
    EXPECT_NO_THROW(RunGuard(*other, "contract master import NFO"));
}

}  // namespace
}  // namespace tarvex
