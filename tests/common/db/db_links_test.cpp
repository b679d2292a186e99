/*
 * Tests the database link helpers on a real PostgreSQL test cluster. They cover reading the
 * system.dbmast registry with its defaults, party lookups through a link's schema, and
 * CreateDatabaseLink building a postgres_fdw server and an imported schema. DbLinksTest uses only
 * the test database. DatabaseLinkTest creates a second, segment database once per suite and
 * empties the registry before each test. Each test drops the schemas, servers and roles it made,
 * so the next test starts with no foreign servers.
 */
#include "common/db/db_links.h"
#include "pg_harness.h"

#include <fmt/format.h>

namespace tarvex {
namespace {

class DbLinksTest : public test::DbTest {};

TEST_F(DbLinksTest, RegistryRowsWithTheirDefaultsAndLinkedLookups) {
    // With no system schema at all, LoadDatabaseLinks still returns an empty NCUR link and the
    // user SYSADM.
    con().exec("DROP SCHEMA IF EXISTS system CASCADE");
    auto none = LoadDatabaseLinks(session());
    EXPECT_EQ(none.NcurDbLink, "");
    EXPECT_EQ(none.NcurDbUser, "SYSADM");
    con().exec("CREATE SCHEMA system");
    con().exec("CREATE TABLE system.dbmast (exchange varchar(10), sep_db varchar(1), linkname varchar(30), "
               "dbuser varchar(30), dbname varchar(60))");
    // A null dbuser for NCUR still gives SYSADM, and NSE's sep_db 'N' leaves its link empty even
    // though a link name is stored.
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
    // The table holds OBRIEN, so PartyExistsInOtherDb finds it for "O'BRIEN" while
    // PartyExistsOverLink returns false for the same name.
    EXPECT_TRUE(PartyExistsInOtherDb(session(), "O'BRIEN", "COMLINK"));
    EXPECT_FALSE(PartyExistsOverLink(session(), "O'BRIEN", "COMLINK"));
    EXPECT_THROW(PartyExistsOverLink(session(), "OBRIEN", "CMLINK"), db::Error);  // not a separate database
    // A link name with a quote and a semicolon raises db::Error and is not run.
    EXPECT_THROW(PartyExistsOverLink(session(), "OBRIEN", "x\"; DROP"), db::Error);
    con().exec("DROP SCHEMA system CASCADE");
    con().exec("DROP SCHEMA comlink CASCADE");
}

// A segment database on the test cluster with its client master, and the
// registry naming it. The link is read over postgres_fdw for real.
class DatabaseLinkTest : public test::DbTest {
protected:
    // The segment database takes the test database's name plus "_seg". It is dropped first in case
    // it exists, then built from template0. It gets its own role owning schema sysadm, whose
    // cupartymst holds two parties.
    static void SetUpTestSuite() {
        DbTest::SetUpTestSuite();
        auto& cluster = test::PgCluster::instance();
        segment_ = database_ + "_seg";
        db::Connection admin(cluster.params("postgres"));
        admin.exec(fmt::format("DROP DATABASE IF EXISTS {}", db::quote_ident(segment_)));
        admin.exec(fmt::format("CREATE DATABASE {} TEMPLATE template0", db::quote_ident(segment_)));
        db::Connection seg(cluster.params(segment_));
        seg.exec_script("CREATE ROLE segowner LOGIN PASSWORD 'seg-secret';"
                        "CREATE SCHEMA sysadm AUTHORIZATION segowner;"
                        "CREATE TABLE sysadm.cupartymst (par_code varchar(10), par_name varchar(60));"
                        "ALTER TABLE sysadm.cupartymst OWNER TO segowner;"
                        "INSERT INTO sysadm.cupartymst VALUES ('OBRIEN', 'O''Brien'), ('C002', 'Second');");
    }
    // WITH (FORCE) ends any sessions still connected to the segment database; the role is dropped
    // only after the database it owned objects in is gone.
    static void TearDownTestSuite() {
        DbTest::TearDownTestSuite();
        db::Connection admin(test::PgCluster::instance().params("postgres"));
        admin.exec(fmt::format("DROP DATABASE IF EXISTS {} WITH (FORCE)", db::quote_ident(segment_)));
        admin.exec("DROP ROLE IF EXISTS segowner");
    }
    // The registry table is created if absent and then emptied, so each test sees only the links
    // it registers.
    void SetUp() override {
        DbTest::SetUp();
        con().exec("CREATE SCHEMA IF NOT EXISTS system");
        con().exec("CREATE TABLE IF NOT EXISTS system.dbmast (exchange varchar(10), sep_db varchar(1), "
                   "linkname varchar(30), dbuser varchar(30), dbname varchar(200))");
        con().exec("DELETE FROM system.dbmast");
    }
    // Every row registers exchange NCUR with dbuser SYSADM; data_source fills dbname and may be a
    // bare database name or a connection string.
    void register_link(const std::string& link, const std::string& data_source, const char* sep = "Y") {
        con().exec("INSERT INTO system.dbmast VALUES ('NCUR', $1, $2, 'SYSADM', $3)", {sep, link, data_source});
    }
    static std::string segment_;
};

std::string DatabaseLinkTest::segment_;

// The harness's superuser is trusted on the socket, so its mapping needs no
// password; postgres_fdw demands one only of other accounts.
TEST_F(DatabaseLinkTest, SuperuserLinkImportsTheSegmentTablesAndIsRemadeOnRequest) {
    // The "USER" setting names postgres, so the link connects as the harness's superuser.
    register_link("CURLINK", segment_);
    InstallationSettings none;
    none.set(LinkSettingKey("CURLINK", "USER"), "postgres");
    // The lowercase "curlink" resolves the CURLINK row; the link's server and schema are named
    // curlink. The call returns 1 here and 2 below, when the link already exists.
    EXPECT_EQ(CreateDatabaseLink(session(), none, "curlink"), 1);
    auto r = con().exec("SELECT par_name FROM curlink.cupartymst WHERE par_code = $1", {"C002"});
    EXPECT_EQ(r.one_row()[0].text(), "Second");
    // The apostrophe is dropped before matching, so "O'BRIEN" finds OBRIEN through the foreign
    // cupartymst.
    EXPECT_TRUE(CurrencyPartyExists(session(), "O'BRIEN", "CURLINK"));
    EXPECT_FALSE(CurrencyPartyExists(session(), "C999", "CURLINK"));

    // Made again after the segment gained a table: the new table is there too.
    db::Connection seg(test::PgCluster::instance().params(segment_));
    seg.exec("CREATE TABLE sysadm.partymst (par_code varchar(10))");
    // Remaking the link imports the segment's tables again, so the new partymst can be queried
    // without error.
    EXPECT_EQ(CreateDatabaseLink(session(), none, "CURLINK"), 2);
    EXPECT_FALSE(PartyExistsOverLink(session(), "X", "CURLINK"));
    seg.exec("DROP TABLE sysadm.partymst");
    con().exec("DROP SERVER curlink CASCADE");
    con().exec("DROP SCHEMA curlink");
}

// An ordinary account logs on to the segment database with the account and
// password of the installation settings, over a connection string.
TEST_F(DatabaseLinkTest, AccountLinkTakesItsPasswordFromTheSettingsAndKeepsItOutOfStatements) {
    auto& cluster = test::PgCluster::instance();
    register_link("SEGLINK", fmt::format("host={} dbname={}", cluster.socket_dir(), segment_));
    // linkapp is an ordinary role given the wrapper, read access to the registry, and (next line)
    // CREATE on the test database so it can make the link's schema.
    con().exec_script("CREATE EXTENSION IF NOT EXISTS postgres_fdw;"
                      "DROP ROLE IF EXISTS linkapp; CREATE ROLE linkapp LOGIN PASSWORD 'app-secret';"
                      "GRANT USAGE ON FOREIGN DATA WRAPPER postgres_fdw TO linkapp;"
                      "GRANT USAGE ON SCHEMA system TO linkapp; GRANT SELECT ON system.dbmast TO linkapp;");
    con().exec(fmt::format("GRANT CREATE ON DATABASE {} TO linkapp", db::quote_ident(database_)));
    auto app = test::session_on(cluster.params(database_, "linkapp", "app-secret"), database_);

    InstallationSettings settings;
    settings.set(LinkSettingKey("SEGLINK", "USER"), "segowner");
    settings.set(LinkSettingKey("SEGLINK", "PASSWORD"), "wrong");
    // A wrong password makes creation throw and leaves no foreign server behind.
    EXPECT_THROW(CreateDatabaseLink(*app, settings, "SEGLINK"), db::Error);
    EXPECT_TRUE(app->db().exec("SELECT 1 FROM pg_foreign_server WHERE srvname = 'seglink'").empty());

    settings.set(LinkSettingKey("SEGLINK", "PASSWORD"), "seg-secret");
    EXPECT_EQ(CreateDatabaseLink(*app, settings, "SEGLINK"), 1);
    EXPECT_EQ(app->db().exec("SELECT count(*) FROM seglink.cupartymst").one_row()[0].as<int>(), 2);
    // The password must not appear anywhere in the server's options.
    EXPECT_TRUE(app->db().exec("SELECT 1 FROM pg_foreign_server WHERE srvname = 'seglink' "
                               "AND array_to_string(srvoptions, ',') LIKE '%secret%'")
                    .empty());
    app->db().exec("DROP SERVER seglink CASCADE");
    app->db().exec("DROP SCHEMA seglink");
    // The linkapp session is closed before its rights are revoked and the role is dropped.
    app.reset();
    con().exec(fmt::format("REVOKE CREATE ON DATABASE {} FROM linkapp", db::quote_ident(database_)));
    con().exec_script("DROP OWNED BY linkapp; DROP ROLE linkapp;");
}

TEST_F(DatabaseLinkTest, RefusesLinksThatAreNotRegisteredOrWouldTakeAnotherSchema) {
    // OFFLINK is registered with sep_db 'N', NOLINK is not registered, SYSADM and PUBLIC name
    // schemas that already exist, and BUSY's schema already holds a table.
    register_link("OFFLINK", segment_, "N");
    register_link("SYSADM", segment_);
    register_link("PUBLIC", segment_);
    con().exec("CREATE SCHEMA IF NOT EXISTS busy");
    con().exec("CREATE TABLE IF NOT EXISTS busy.mine (a int)");
    register_link("BUSY", segment_);
    InstallationSettings none;
    for (const char* link : {"OFFLINK", "NOLINK", "SYSADM", "PUBLIC", "BUSY", "x\"; DROP"})
        EXPECT_THROW(CreateDatabaseLink(session(), none, link), db::Error) << link;
    // None of the refused calls leaves a server behind, and busy.mine is still there and still
    // empty.
    EXPECT_TRUE(con().exec("SELECT 1 FROM pg_foreign_server").empty());
    EXPECT_TRUE(con().exec("SELECT 1 FROM busy.mine").empty());
    con().exec("DROP SCHEMA busy CASCADE");
}

}  // namespace
}  // namespace tarvex
