// The slab list BrokHelp: its report Cl_Brok lists every client's slabs
// (never the defaults under "ZZZZZZ", whatever the "Client" box holds), the
// View/Report switch shows the grid or the report, and "&Dos Print" prints
// the shown report as text.
#include "common/picklists/brok_report.h"
#include "common/picklists/ui/brok_help.h"
#include "common/ui/report_preview.h"

#include "common/golden.h"
#include "pg_harness.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextBrowser>

#include <chrono>
#include <fstream>
#include <thread>

namespace tarvex::ui {
namespace {

namespace fs = std::filesystem;

// Seeds four slab rows: one under ZZZZZZ and three for clients C1 and C2, two of them for C1. The
// fixture also points the session's program folder at a temporary folder, which TearDown removes.
class BrokHelpTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (!QApplication::instance()) test::qt_app();
        con().exec("DELETE FROM " + table("FOBROKSLAB"));
        con().exec("INSERT INTO " + table("FOBROKSLAB") +
                   " (SLB_CLIENTCD, SLBFROM, SLBTO, SLB_BROKTYPE, SLB_CONTRACT, FIXEDBROK, FIXMIN, OPTIONEXPIRY) VALUES "
                   "('ZZZZZZ', '2024-04-01', '2025-03-31', 'P', 'NIFTY', 0.05, 10, 0),"
                   "('C2', '2024-04-01', '2025-03-31', 'F', 'BANKNIFTY', 25, 0, 1),"
                   "('C1', '2024-04-01', NULL, 'P', 'NIFTY', 0.02, 5, 0),"
                   "('C1', '2023-04-01', '2024-03-31', 'P', 'NIFTY', 0.03, 5, 0)");
        // The process id in the folder name keeps test processes that run at the same time from
        // sharing a folder.
        folder_ = fs::temp_directory_path() / ("tarvex-brokhelp-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        session().program_folder = folder_;
    }
    void TearDown() override {
        fs::remove_all(folder_);
        DbTest::TearDown();
    }
    fs::path folder_;
};

TEST_F(BrokHelpTest, SlabReportListsEveryClientsSlabsButNotTheDefaults) {
    const auto report = picklists::BrokReport(session());
    // The rendered report is compared with a stored golden text, using the same page length and
    // line width as the print check below.
    test::expect_golden("picklists/golden/cl_brok.txt",
                        platform::render_paginated_text(report, platform::kTextLinesPerPage,
                                                        platform::kTextCharsPerLine));
}

TEST_F(BrokHelpTest, ReportReplacesTheGridAndDosPrintPrintsIt) {
    BrokHelp window(session());
    EXPECT_EQ(window.objectName(), "BrokHelp");
    EXPECT_TRUE(window.view_option()->isChecked());
    EXPECT_FALSE(window.dos_print_button()->isEnabled());
    // Three of the four seeded rows are listed; the row under ZZZZZZ is not among them.
    EXPECT_EQ(window.model()->rowCount(), 3);
    // Typing C2 in the Client box narrows the grid to that client's single slab.
    window.search_box()->setText("C2");
    EXPECT_EQ(window.model()->rowCount(), 1);

    window.report_option()->setChecked(true);
    // The switch to the report takes effect through show_clicked, after the option has been set.
    window.show_clicked();
    EXPECT_TRUE(window.report_shown());
    EXPECT_TRUE(window.grid()->isHidden());
    EXPECT_TRUE(window.dos_print_button()->isEnabled());
    const QString shown = window.viewer()->view()->toPlainText();
    EXPECT_TRUE(shown.contains("C1"));  // the "Client" box does not narrow the report
    EXPECT_FALSE(shown.contains("ZZZZZZ"));

    const auto marker = folder_ / "printed.txt";
    ::setenv("TARVEX_PRINT_COMMAND", ("cp {file} " + marker.string()).c_str(), 1);
    EXPECT_TRUE(window.dos_print());
    ::unsetenv("TARVEX_PRINT_COMMAND");
    // The copy can finish after dos_print returns, so the marker is polled up to 200 times at 20
    // ms, about four seconds in all.
    for (int i = 0; i < 200 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(marker);
    const std::string printed{std::istreambuf_iterator<char>(in), {}};
    // The printed text must match a fresh rendering of the report page for page.
    EXPECT_EQ(printed, platform::render_paginated_text(picklists::BrokReport(session()), platform::kTextLinesPerPage,
                                                       platform::kTextCharsPerLine));

    // Esc leaves the list open; only Exit or the close box close it.
    int rejected = 0;
    QObject::connect(&window, &QDialog::rejected, [&] { ++rejected; });
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape sent to the search box must not emit rejected.
    QApplication::sendEvent(window.search_box(), &esc);
    EXPECT_EQ(rejected, 0);

    // Back in the grid, the C2 narrowing typed earlier still holds, leaving one row.
    window.view_option()->setChecked(true);
    window.show_clicked();
    EXPECT_FALSE(window.report_shown());
    EXPECT_FALSE(window.grid()->isHidden());
    EXPECT_EQ(window.model()->rowCount(), 1);
}

}  // namespace
}  // namespace tarvex::ui
