#include "common/db/db_links.h"
#include "pg_harness.h"

namespace tarvex {
namespace {

class DbLinksTest : public test::DbTest {};

TEST_F(DbLinksTest, RegistryRowsWithTheirDefaultsAndLinkedLookups) {
    con().exec("DROP SCHEMA IF EXISTS system CASCADE");
    auto none = LoadDatabaseLinks(session());
    EXPECT_EQ(none.NcurDbLink, "");
    EXPECT_EQ(none.NcurDbUser, "SYSADM");
    con().exec("CREATE SCHEMA system");
    con().exec("CREATE TABLE system.dbmast (exchange varchar(10), sep_db varchar(1), linkname varchar(30), "
               "dbuser varchar(30), dbname varchar(60))");
    con().exec("INSERT INTO system.dbmast VALUES ('NCUR','Y','CURLINK',NULL,NULL), ('NSE','N','CMLINK','X',NULL), "
               "('COM','Y','COMLINK','COMM',NULL)");
    auto links = LoadDatabaseLinks(session());
    EXPECT_EQ(links.NcurDbLink, "CURLINK");
    EXPECT_EQ(links.NcurDbUser, "SYSADM");
    EXPECT_EQ(links.NseDbLink, "");
    // The imported schema of a link stands in for the foreign server here.
    con().exec("CREATE SCHEMA IF NOT EXISTS comlink");
    con().exec("CREATE TABLE IF NOT EXISTS comlink.partymst (par_code varchar(10))");
    con().exec("INSERT INTO comlink.partymst VALUES ('OBRIEN')");
    EXPECT_TRUE(PartyExistsInOtherDb(session(), "O'BRIEN", "COMLINK"));
    EXPECT_FALSE(PartyExistsOverLink(session(), "O'BRIEN", "COMLINK"));
    EXPECT_THROW(PartyExistsOverLink(session(), "OBRIEN", "CMLINK"), db::Error);  // not a separate database
    EXPECT_THROW(PartyExistsOverLink(session(), "OBRIEN", "x\"; DROP"), db::Error);
    con().exec("DROP SCHEMA system CASCADE");
    con().exec("DROP SCHEMA comlink CASCADE");
}

}  // namespace
}  // namespace tarvex
