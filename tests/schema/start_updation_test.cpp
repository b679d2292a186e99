/*
 * Runs StartUpdation on a fresh owner schema and checks what it tells the user through the
 * ScriptedPrompter. A clean run shows one completion message. A failed step shows an error at that
 * step plus an error summary at the end.
 */
#include "schema/start_updation.h"

#include "pg_harness.h"

#include <fmt/format.h>

namespace tarvex::schema {
namespace {

class StartUpdationTest : public test::DbTest {
protected:
    // Dropping the owner's schema first makes every run start from an empty layout, whatever
    // earlier runs left behind.
    std::unique_ptr<Session> owner_session(const std::string& owner) {
        auto s = test::make_session(database_);
        s->user = owner;
        s->db().exec("DROP SCHEMA IF EXISTS " + db::owner_ident(owner) + " CASCADE");
        return s;
    }
};

TEST_F(StartUpdationTest, ACleanRunEndsWithTheCompletedMessage) {
    auto s = owner_session("CLEANCO");
    ScriptedPrompter p;
    auto report = StartUpdation(*s, p);
    EXPECT_TRUE(report.ok());
    EXPECT_TRUE(p.texts(MsgKind::Error).empty());
    EXPECT_EQ(p.texts(MsgKind::Message), std::vector<std::string>{"Updations Completed...."});
}

TEST_F(StartUpdationTest, AFailureIsShownWhereItHappensAndTheEndSaysWhatFailed) {
    auto s = owner_session("FAILCO");
    // A view already named margincal makes the step "create table MARGINCAL" fail.
    s->db().exec_script(fmt::format("CREATE SCHEMA {0}; CREATE VIEW {0}.margincal AS SELECT 1 AS x;",
                                    db::owner_ident(s->user)));
    ScriptedPrompter p;
    auto report = StartUpdation(*s, p);

    ASSERT_EQ(report.failures.size(), 1u);
    auto errors = p.texts(MsgKind::Error);
    ASSERT_EQ(errors.size(), 2u);
    // The first error names the failing step, and the summary lists it again.
    EXPECT_TRUE(errors[0].ends_with("-> Error At Line : create table MARGINCAL")) << errors[0];
    EXPECT_TRUE(errors[1].starts_with("Updations Completed with 1 failed step(s):")) << errors[1];
    EXPECT_NE(errors[1].find("create table MARGINCAL"), std::string::npos);
    // Once any step has failed, the plain completion message is not shown.
    EXPECT_FALSE(p.saw("Updations Completed...."));
    // The steps after the failure still ran.
    EXPECT_EQ(s->db().exec("SELECT count(*) FROM " + s->table("NSE_TR_FORMAT")).value<long long>(), 1);
}

}  // namespace
}  // namespace tarvex::schema
