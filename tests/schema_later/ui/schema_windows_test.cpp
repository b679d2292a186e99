/*
 * Tests the Qt windows of the schema tools, reaching their widgets by object name. The backup
 * window starts pg_dump, reports the end through its runFinished signal and only then enables its
 * log button. The summary window unlocks generation only for the configured password and picks its
 * defaults from the company name. The day summary takes its exchange group from the caller, and
 * the query builder ties its Save action to the query text.
 */
#include "schema/ui/backup_window.h"
#include "schema/ui/query_builder_window.h"
#include "schema/ui/summary_windows.h"

#include "pg_harness.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>

namespace tarvex::schema::ui {
namespace {

namespace fs = std::filesystem;

class SchemaWindows : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // An application object must exist before any widget is built.
        test::qt_app();
    }
};

TEST_F(SchemaWindows, BackupRunsOffTheWindowAndShowsItsStatusAndLog) {
    fs::path dir = fs::temp_directory_path() / fmt::format("tarvex-backup-window-{}", ::getpid());
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::all);
    // The window takes the session, a parent and the pg_dump program to run.
    backup w(session(), nullptr, test::PgCluster::instance().bin_dir() + "/pg_dump");
    EXPECT_EQ(w.windowTitle(), "Backup of Database");
    auto* view_log = w.findChild<QPushButton*>("Command3");
    // View Log stays off until a run has finished.
    EXPECT_FALSE(view_log->isEnabled());
    w.findChild<QLineEdit*>("Text1")->setText(QString::fromStdString(dir.string()));
    w.findChild<QLineEdit*>("Text2")->setText("nightly");

    // -99 is no exit status, so a run that never signals shows up as a failed expectation.
    int status = -99;
    QEventLoop loop;
    QObject::connect(&w, &backup::runFinished, &loop, [&](int s) {
        status = s;
        loop.quit();
    });
    // A one-minute guard quits the loop if runFinished never arrives.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    w.findChild<QPushButton*>("Command1")->click();
    // These checks come before loop.exec(), so click() has returned while the dump is still going.
    EXPECT_TRUE(w.running());
    EXPECT_FALSE(w.findChild<QPushButton*>("Command1")->isEnabled());  // no second run meanwhile
    loop.exec();

    // The status comes from the signal; the log is printed if it is not 0.
    EXPECT_EQ(status, 0) << w.findChild<QPlainTextEdit*>("txtLog")->toPlainText().toStdString();
    EXPECT_FALSE(w.running());
    EXPECT_TRUE(view_log->isEnabled());
    // The status label carries the exit status once the run ends.
    EXPECT_TRUE(w.findChild<QLabel*>("lblStatus")->text().contains("exit status 0"));
    EXPECT_FALSE(w.findChild<QPlainTextEdit*>("txtLog")->toPlainText().isEmpty());
    EXPECT_TRUE(fs::exists(dir / "nightly.dat"));
    fs::remove_all(dir);
}

TEST_F(SchemaWindows, SummaryGenerateOpensOnlyForTheExactConfiguredPassword) {
    struct Case {
        std::string configured, typed;
        bool enabled;
    } cases[] = {{"Summ#1", "Summ#1", true}, {"Summ#1", "summ#1", false}, {"Summ#1", "Summ#1 ", false},
                 {"", "", false}};
    for (const auto& c : cases) {
        Summ_TableCr w(session(), c.configured);
        auto* generate = w.findChild<QPushButton*>("Command3");
        EXPECT_FALSE(generate->isEnabled());
        // Setting "x" first makes the text change even when the typed case is empty, so the check
        // below runs in every case.
        w.findChild<QLineEdit*>("Text5")->setText("x");
        w.findChild<QLineEdit*>("Text5")->setText(QString::fromStdString(c.typed));
        EXPECT_EQ(generate->isEnabled(), c.enabled) << c.configured << "|" << c.typed;
    }
}

TEST_F(SchemaWindows, SummaryKeepsOldExpiriesOnlyInItsFirmVariant) {
    session().company.CompanyName = "KORVA SECURITIES";
    Summ_TableCr korva(session(), "pw");
    // For this company name the window starts on Option2 with Check2 off; for any other name it
    // starts on Option1 with Check2 on.
    EXPECT_TRUE(korva.findChild<QRadioButton*>("Option2")->isChecked());
    EXPECT_FALSE(korva.findChild<QCheckBox*>("Check2")->isChecked());
    session().company.CompanyName = "OTHER BROKING";
    Summ_TableCr other(session(), "pw");
    EXPECT_TRUE(other.findChild<QRadioButton*>("Option1")->isChecked());
    EXPECT_FALSE(other.findChild<QRadioButton*>("Option2")->isChecked());
    EXPECT_TRUE(other.findChild<QCheckBox*>("Check2")->isChecked());
}

TEST_F(SchemaWindows, DaySummaryTakesTheCommodityGroupFromTheCallersExchange) {
    Day_SumCr w(session());
    // Option1 is the default and stays for NFO; MCXCO moves the choice to Option2.
    EXPECT_TRUE(w.findChild<QRadioButton*>("Option1")->isChecked());
    w.for_exchange("NFO");
    EXPECT_TRUE(w.findChild<QRadioButton*>("Option1")->isChecked());
    w.for_exchange("MCXCO");
    EXPECT_TRUE(w.findChild<QRadioButton*>("Option2")->isChecked());
}

TEST_F(SchemaWindows, QueryBuilderListsTablesAndSaveFollowsTheText) {
    querybld w(session());
    auto* tables = w.findChild<QComboBox*>("Combo1");
    // The table list follows the query tool's own list, so USERFILE is absent; Combo2 starts on
    // "Rows".
    EXPECT_GE(tables->findText("PARTYMST"), 0);
    EXPECT_LT(tables->findText("USERFILE"), 0);
    EXPECT_EQ(w.findChild<QComboBox*>("Combo2")->currentText(), "Rows");
    QAction* save = nullptr;
    // The Save action is found by its text because it has no object name to search by.
    for (auto* a : w.findChildren<QAction*>())
        if (a->text() == "Save") save = a;
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled());
    w.findChild<QPlainTextEdit*>("Text1")->setPlainText("SELECT 1");
    // Save is enabled exactly while Text1 holds text; saved() stays false because nothing has been
    // saved.
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(w.saved());
    w.findChild<QPlainTextEdit*>("Text1")->clear();
    EXPECT_FALSE(save->isEnabled());
}

}  // namespace
}  // namespace tarvex::schema::ui
