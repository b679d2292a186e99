/*
 * Tests the backup tool that runs pg_dump for the session's owner into a folder. Each test gets
 * its own folder under the temp directory, which is removed afterwards. The dump's output and log
 * paths are derived from the folder and the file name, and input names are screened before any
 * program is started.
 */
#include "schema/tools/backup.h"

#include "common/db/primitives.h"
#include "pg_harness.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tarvex::schema {
namespace {

namespace fs = std::filesystem;

class Backup : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The process id in the folder name keeps test processes running side by side from sharing
        // a folder.
        dir_ = fs::temp_directory_path() / fmt::format("tarvex-backup-{}", ::getpid());
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms::all);  // the dump may run as another account than the tests
    }
    void TearDown() override {
        fs::remove_all(dir_);
        DbTest::TearDown();
    }
    BackupInput input(const std::string& name) {
        // Points the backup at the test cluster's own pg_dump rather than whichever one is on the
        // path.
        return {.folder = dir_.string(), .file_name = name,
                .program = test::PgCluster::instance().bin_dir() + "/pg_dump"};
    }
    fs::path dir_;
};

TEST_F(Backup, WritesADumpThatPgRestoreCanList) {
    ScriptedPrompter p;
    auto r = RunBackup(session(), input("daily_1"), p);
    ASSERT_TRUE(r.ok()) << r.log_text;
    // The dump file is the given name with .dat added.
    EXPECT_TRUE(fs::exists(dir_ / "daily_1.dat"));
    auto listing = dir_ / "listing.txt";
    // pg_restore --list writes to the listing file; exit code 0 and a partymst entry show the dump
    // is a readable archive of the schema.
    int rc = ShellAndWait({test::PgCluster::instance().bin_dir() + "/pg_restore", "--list", r.dump.string()}, {}, {},
                          listing.string());
    EXPECT_EQ(rc, 0);
    std::ifstream in(listing);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("partymst"), std::string::npos);
    // The log sits beside the dump as the name with .log added.
    EXPECT_EQ(backup_log(input("daily_1")), dir_ / "daily_1.log");
}

TEST_F(Backup, AFailingDumpIsReportedAsFailedWithItsLog) {
    // The session user is taken as the schema to dump, so an owner that does not exist makes
    // pg_dump fail with "no matching schemas".
    session().user = "NO_SUCH_OWNER";
    ScriptedPrompter p;
    auto r = RunBackup(session(), input("broken"), p);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.log_text.find("no matching schemas"), std::string::npos) << r.log_text;
}

TEST_F(Backup, BlankOrUnsafeFolderAndFileNamesAreRefused) {
    struct Case {
        std::string folder, name;
        bool refused;
    } cases[] = {{dir_.string(), "ok-name.2026", false}, {"", "x", true},        {"relative/dir", "x", true},
                 {"/no/such/folder", "x", true},         {dir_.string(), "", true}, {dir_.string(), "  ", true},
                 {dir_.string(), "../escape", true},     {dir_.string(), "-v", true}, {dir_.string(), "a b", true},
                 {dir_.string(), "x;rm -rf", true}};
    // A refusal is returned as a value: empty, relative or missing folders are refused, and so are
    // names that are blank, leave the folder, start with a dash, or hold a space or a semicolon.
    for (auto& c : cases) EXPECT_EQ(check_backup_input({c.folder, c.name}).has_value(), c.refused) << c.folder << "|" << c.name;
    ScriptedPrompter p;
    // RunBackup throws for a bad name instead of returning a failed result.
    EXPECT_THROW(RunBackup(session(), input("../x"), p), std::invalid_argument);
}

}  // namespace
}  // namespace tarvex::schema
