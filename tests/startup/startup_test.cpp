/*
 * Checks the startup steps that run before sign-on: splitting the command line, reading the
 * database list file, loading the settings file, connecting through a chain of database accounts,
 * and loading the company parameters and build stamp. The parsers run without a server.
 * ConnectTest and CompanyTest use the harness database, and ConnectTest creates its login roles
 * once per server.
 */
#include "startup/startup.h"

#include "pg_harness.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace tarvex {
namespace {

namespace fs = std::filesystem;

// Files go into one shared temporary folder and are truncated on each write. The default mode is
// owner-only because the settings loader refuses files that others can read.
fs::path write_temp(const std::string& name, const std::string& content, mode_t mode = 0600) {
    fs::path dir = fs::temp_directory_path() / "tarvex-startup-test";
    fs::create_directories(dir);
    fs::path p = dir / name;
    std::ofstream(p, std::ios::trunc) << content;
    ::chmod(p.c_str(), mode);
    return p;
}

TEST(CommandLine, FourWordsSplitAtEverySingleBlank) {
    struct Case {
        std::vector<std::string> args;
        CommandLine want;
    } cases[] = {
        {{}, {}},
        {{"admin", "Secret1", "fy2026", "sysadm"}, {"admin", "Secret1", "fy2026", "sysadm", true}},
        {{"admin", "Secret1", "fy2026", "sysadm", "extra"}, {"admin", "Secret1", "fy2026", "sysadm", true}},
        // Two blanks in a row make an empty word that counts as one of the four.
        {{"admin", "", "fy2026", "sysadm"}, {"admin", "", "fy2026", "sysadm", true}},
    };
    for (auto& c : cases) {
        auto got = ParseCommandLine(c.args);
        EXPECT_EQ(got.LoginUserId, c.want.LoginUserId);
        EXPECT_EQ(got.CmdLinePassword, c.want.CmdLinePassword);
        EXPECT_EQ(got.COMDB, c.want.COMDB);
        EXPECT_EQ(got.user, c.want.user);  // owner keeps the case it was typed in
        EXPECT_EQ(got.IsCmdLineStart, c.want.IsCmdLineStart);
    }
    EXPECT_THROW(ParseCommandLine({"admin", "pw", "db"}), std::runtime_error);
}

// A password of "-" is taken from the environment variable, and the variable is removed once read.
TEST(CommandLine, PasswordDashIsReadFromTheEnvironmentOnce) {
    ::setenv("TARVEX_SIGNON_PASSWORD", "FromEnv1", 1);
    auto cl = ParseCommandLine({"ADMIN", "-", "db", "SYSADM"});
    EXPECT_EQ(cl.CmdLinePassword, "FromEnv1");
    EXPECT_EQ(std::getenv("TARVEX_SIGNON_PASSWORD"), nullptr);
}

TEST(DbList, LinesBecomeRowsAndShortLinesAreTolerated) {
    // Fields are split on '|'. OwnerOfRow upper-cases the owner and gives "SYSADM" when the field
    // is missing; a fourth field is dropped.
    auto rows = ReadDbList(write_temp("dblist.dbl", "Alpha Ltd|fy2026|sysadm\nBeta Ltd|fy2025\nGamma|db|OWN|extra\n"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].company, "Alpha Ltd");
    EXPECT_EQ(OwnerOfRow(rows[0]), "SYSADM");
    EXPECT_EQ(OwnerOfRow(rows[1]), "SYSADM");  // no owner field
    EXPECT_EQ(rows[1].database, "fy2025");
    EXPECT_EQ(rows[2].owner, "OWN");  // a fourth field is ignored
}

// An empty file still yields one row with empty fields, and a missing file's error names its path.
TEST(DbList, EmptyFileGivesOneEmptyRowAndMissingFileIsNamed) {
    auto rows = ReadDbList(write_temp("empty.dbl", ""));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].database, "");
    EXPECT_EQ(OwnerOfRow(rows[0]), "SYSADM");
    try {
        ReadDbList("/nonexistent/dblist.dbl");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/dblist.dbl"), std::string::npos);
    }
}

TEST(Settings, FileReadableByOthersIsRefused) {
    // Each line is split at its first '=', so the value "a=b" survives whole; a key that is absent
    // reads as empty.
    auto ok = InstallationSettings::load(write_temp("ok.conf", "USER2=tarvex\nPUSER21=a=b\n"));
    EXPECT_EQ(GetDbAccountName(ok, "USER2"), "tarvex");
    EXPECT_EQ(GetDbAccountPassword(ok, "PUSER21"), "a=b");
    EXPECT_EQ(GetDbAccountPassword(ok, "PUSER2"), "");
    EXPECT_THROW(InstallationSettings::load(write_temp("open.conf", "USER2=x\n", 0644)), std::runtime_error);
}

class ConnectTest : public test::DbTest {
protected:
    static void SetUpTestSuite() {
        DbTest::SetUpTestSuite();
        db::Connection admin(test::PgCluster::instance().params("postgres"));
        // The roles belong to the whole server, so they are created once and guarded against a
        // rerun; app_fallback is created alongside app_admin.
        admin.exec("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname='app_admin') THEN "
                   "CREATE ROLE app_admin LOGIN PASSWORD 'second-pw'; CREATE ROLE app_fallback LOGIN PASSWORD "
                   "'fallback-pw'; END IF; END$$");
    }
    // ConnectSession tries USER2 with PUSER21, then USER2 with PUSER2, then SYSTEM_ACCOUNT with
    // SYSTEM_PASSWORD, as the cases below show.
    InstallationSettings settings(const std::string& first, const std::string& second,
                                  const std::string& fallback) {
        InstallationSettings s;
        s.set("HOST", test::PgCluster::instance().socket_dir());
        s.set("USER2", "app_admin");
        s.set("PUSER21", first);
        s.set("PUSER2", second);
        s.set("SYSTEM_ACCOUNT", "app_fallback");
        s.set("SYSTEM_PASSWORD", fallback);
        return s;
    }
};

TEST_F(ConnectTest, RejectedLogonMovesOnToTheNextAccount) {
    Session s;
    ConnectSession(s, settings("wrong", "second-pw", "x"), database_, "SYSADM");
    EXPECT_EQ(s.DBUSER, "app_admin");
    EXPECT_EQ(s.db().account(), "app_admin");

    Session t;
    ConnectSession(t, settings("wrong", "also-wrong", "fallback-pw"), database_, "SYSADM");
    EXPECT_EQ(t.DBUSER, "app_fallback");

    Session u;
    // When all three logons are refused, UnableToConnect is thrown and the session is left
    // unconnected.
    EXPECT_THROW(ConnectSession(u, settings("a", "b", "c"), database_, "SYSADM"), UnableToConnect);
    EXPECT_FALSE(u.connected());
}

TEST_F(ConnectTest, OtherFailuresAreNotTreatedAsRejectedLogons) {
    Session s;
    try {
        // The first password is right but the database does not exist, so the error must come
        // through as db::Error and must not be classed as a refused logon.
        ConnectSession(s, settings("second-pw", "", ""), "no_such_database", "SYSADM");
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_FALSE(e.is_auth_failure());
    }
}

class CompanyTest : public test::DbTest {
protected:
    // Replaces PARA with the single row described by para_values and adds one PARAMETERS row for
    // the officer name.
    void seed(const std::string& para_values) {
        con().exec("DELETE FROM " + table("PARA"));
        con().exec("DELETE FROM " + table("PARAMETERS"));
        con().exec("DELETE FROM " + table("PARA_FIXES"));
        con().exec("INSERT INTO " + table("PARA") +
                   " (company, add1, add2, add3, add4, finyrfrom, finyrto, foversion, bsefo, defaultexchange) "
                   "VALUES " + para_values);
        con().exec("INSERT INTO " + table("PARAMETERS") + " (comp_off_name) VALUES ('R. Officer')");
    }
};

TEST_F(CompanyTest, EmptyParametersStopTheOpening) {
    con().exec("DELETE FROM " + table("PARA"));
    EXPECT_THROW(LoadCompany(session()), std::runtime_error);
}

TEST_F(CompanyTest, CompanyRowIsPublished) {
    seed("('Alpha Broking', 'L1', NULL, 'L3', 'L4', '2026-04-01', '2027-03-31', NULL, 'N', NULL)");
    auto o = LoadCompany(session());
    // The company code is the first three characters of the name, and the NULL second address line
    // reads as empty.
    EXPECT_EQ(session().company.CompanyCode, "Alp");
    EXPECT_EQ(session().company.CompanyAdd2, "");
    EXPECT_EQ(session().company.CompOffName, "R. Officer");
    EXPECT_EQ(o.exchanges, std::vector<std::string>{"NFO"});
    EXPECT_EQ(o.selected_exchange, "NFO");
    EXPECT_FALSE(o.hide_voucher_menu);
}

TEST_F(CompanyTest, FurtherExchangesComeBeforeNfo) {
    seed("('Alpha Broking', '', '', '', '', '2026-04-01', '2027-03-31', 0, 'Y', 'BFO')");
    // Only BFO from PARA_FIXES is listed, ahead of NFO; NCOM and the NULL row do not appear, and
    // the default exchange selects BFO.
    con().exec("INSERT INTO " + table("PARA_FIXES") + " (exchange) VALUES ('BFO'), ('NCOM'), (NULL)");
    auto o = LoadCompany(session());
    EXPECT_EQ(o.exchanges, (std::vector<std::string>{"BFO", "NFO"}));
    EXPECT_EQ(o.selected_exchange, "BFO");
}

TEST_F(CompanyTest, VersionStampFollowsTheBuildNumber) {
    struct Case {
        const char* stored;
        VersionOutcome want;
        int after;
    } cases[] = {{"NULL", VersionOutcome::Stamped, 72},
                 {"35", VersionOutcome::Stamped, 72},
                 {"72", VersionOutcome::Stamped, 72},
                 {"73", VersionOutcome::ProgramTooOld, 73}};
    for (auto& c : cases) {
        seed(std::string("('Alpha', '', '', '', '', '2026-04-01', '2027-03-31', ") + c.stored + ", 'N', NULL)");
        LoadCompany(session());
        EXPECT_EQ(CheckVersion(session()), c.want) << c.stored;
        EXPECT_EQ(con().exec("SELECT foversion FROM " + table("PARA")).value<int>(), c.after) << c.stored;
    }
    // For this one company the check is skipped entirely.
    seed("('T V ZAWARI', '', '', '', '', '2026-04-01', '2027-03-31', 99, 'N', NULL)");
    LoadCompany(session());
    EXPECT_EQ(CheckVersion(session()), VersionOutcome::Skipped);
}

}  // namespace
}  // namespace tarvex
