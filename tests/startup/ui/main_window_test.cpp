/*
 * Drives the main window through its two ways of opening a company: a four-word command line that
 * connects at once, and the database list dialog, where a grid row is chosen. Each test replaces
 * the window's signOn callback so it only records the SignOnHandOver. Each then checks the
 * window's session, title, status panels and exchange box.
 */
#include "app/main_window.h"

#include "pg_harness.h"
#include "startup/ui/db_list.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <filesystem>
#include <fstream>

namespace tarvex::ui {
namespace {

namespace fs = std::filesystem;

QApplication& app() { return test::qt_app(); }

// Events are processed repeatedly so that work queued once the window is shown has run before the
// checks.
void settle() {
    for (int i = 0; i < 20; ++i) app().processEvents();
}

class MainWindowTest : public test::DbTest {
protected:
    static void SetUpTestSuite() {
        DbTest::SetUpTestSuite();
        db::Connection admin(test::PgCluster::instance().params("postgres"));
        admin.exec("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname='win_admin') THEN "
                   "CREATE ROLE win_admin LOGIN SUPERUSER PASSWORD 'pw'; END IF; END$$");
    }
    void SetUp() override {
        DbTest::SetUp();
        app();
        // The folder is named after the suite's database, so each suite reads its own dblist.dbl.
        folder_ = fs::temp_directory_path() / ("tarvex-main-" + database_);
        fs::create_directories(folder_);
        con().exec("DELETE FROM " + table("PARA"));
        con().exec("DELETE FROM " + table("PARAMETERS"));
        con().exec("INSERT INTO " + table("PARA") +
                   " (company, finyrfrom, finyrto, bsefo) VALUES ('QUVA Securities', '2026-04-01', '2027-03-31', 'N')");
        con().exec("INSERT INTO " + table("PARAMETERS") + " (exchange) VALUES ('NFO')");
    }
    InstallationSettings settings() {
        InstallationSettings s;
        s.set("HOST", test::PgCluster::instance().socket_dir());
        s.set("USER2", "win_admin");
        s.set("PUSER21", "pw");
        return s;
    }
    fs::path folder_;
};

TEST_F(MainWindowTest, CommandLineStartOpensTheCompanyWithoutQuestions) {
    // The list names another database, so the check below shows that the command line wins.
    std::ofstream(folder_ / "dblist.dbl") << "Other|other_db|X\n";
    CommandLine cl{"ADMIN", "pw", database_, "sysadm", true};
    Main w(cl, folder_);
    w.setSettings(settings());
    SignOnHandOver seen;
    w.signOn = [&](Main&, const SignOnHandOver& h) { seen = h; };
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    settle();
    EXPECT_TRUE(w.windowTitle().startsWith("Tarvex Ver("));
    ASSERT_TRUE(w.session().connected());
    EXPECT_EQ(w.session().COMDB, database_);  // the command line's database, not the list's
    EXPECT_EQ(w.session().user, "sysadm");
    EXPECT_EQ(w.StatusPanel[1]->text().toStdString(), "DB Name : " + database_);
    EXPECT_EQ(w.StatusPanel[0]->text(), "F Year : 01-04-2026 To 31-03-2027");
    EXPECT_EQ(w.Combo1->currentText(), "NFO");
    EXPECT_EQ(w.toolbarButton(2)->text(), "Batch Processing");
    EXPECT_TRUE(seen.unattended);
    EXPECT_EQ(seen.user_id, "ADMIN");
    EXPECT_EQ(con().exec("SELECT foversion FROM " + table("PARA")).value<int>(), kBuildNumber);
}

TEST_F(MainWindowTest, DatabaseListShowsTheFileAndConnectsToTheChosenRow) {
    // The first line points at a database that does not exist; the test picks the second.
    std::ofstream(folder_ / "dblist.dbl") << "Nowhere|no_such_db|x\nTest Co|" << database_ << "|sysadm\n";
    Main w(CommandLine{}, folder_);
    w.setSettings(settings());
    bool handed_over = false;
    w.signOn = [&](Main&, const SignOnHandOver& h) { handed_over = !h.unattended; };
    DbList list(w);
    ASSERT_EQ(list.Grid1->rowCount(), 2);
    EXPECT_EQ(list.Grid1->item(1, 2)->text(), "Test Co");
    // Grid rows count from 0, so row 1 is the file's second line; LoginCode returns true once it
    // has connected.
    list.Grid1->setCurrentCell(1, 1);
    EXPECT_TRUE(list.LoginCode());
    EXPECT_EQ(w.session().user, "SYSADM");  // the owner cell is upper-cased
    EXPECT_TRUE(handed_over);
}

}  // namespace
}  // namespace tarvex::ui
