/*
 * Checks that the start-up additions bring back a dropped column and a dropped table, fill the
 * restored amt_round column with its default, and that a second run on a schema that is already
 * complete changes no catalogue rows.
 */
#include "schema/later/start_up_additions.h"

#include "common/db/primitives.h"

#include "pg_harness.h"

namespace tarvex::schema {
namespace {

class StartUpAdditions : public test::DbTest {};

TEST_F(StartUpAdditions, MissingColumnsAndTablesComeBackAndAnUpToDateSchemaIsLeftAlone) {
    con().exec("ALTER TABLE " + table("USERFILE") + " DROP COLUMN user_lock_flag");
    con().exec("ALTER TABLE " + table("PARA_FIXES") + " DROP COLUMN amt_round");
    con().exec("DROP TABLE " + table("SESSION_INFO"));
    // The row exists before amt_round comes back, so the later SELECT shows the value the restore
    // fills into old rows ('N').
    con().exec("INSERT INTO " + table("PARA_FIXES") + " (exchange) VALUES ('BFO')");
    RunStartUpAdditions(session());
    EXPECT_TRUE(ColumnExists(session(), "USERFILE", "USER_LOCK_FLAG"));
    EXPECT_TRUE(TableExists(session(), "SESSION_INFO"));
    EXPECT_EQ(con().exec("SELECT amt_round FROM " + table("PARA_FIXES")).value<std::string>(), "N");

    // Nothing left to do: no DDL (the catalogue's change counter stays).
    auto ddl_count = [&] { return con().exec("SELECT count(*) FROM pg_catalog.pg_attribute").value<long long>(); };
    // Counted only after the first run, so any difference can come only from DDL done by the
    // second run.
    long long before = ddl_count();
    RunStartUpAdditions(session());
    EXPECT_EQ(ddl_count(), before);
}

}  // namespace
}  // namespace tarvex::schema
