// The report viewer offscreen: it shows the report, writes it as PDF and as
// paginated text, and hands "report.txt" to the print command. The grid
// export helpers of report windows lay a grid out under the company header.
#include "common/ui/export_grid_view.h"
#include "common/ui/report_preview.h"

#include "pg_harness.h"

#include <QDate>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTextBrowser>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace tarvex::ui {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that can't be opened gives an empty string.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ReportWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::qt_app();
        // The process id and test name give each test its own folder.
        folder_ = fs::temp_directory_path() /
                  ("tarvex-preview-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static platform::Report sample(int rows) {
        // The < and & in the title check that the viewer shows them as text rather than treating
        // them as markup.
        platform::Report r{.title = "Slab <List> & Co", .header_lines = {"TEST BROKING LTD"},
                           .columns = {{"Client", 8}, {"Fixed", 10, true}}};
        for (int i = 0; i < rows; ++i) r.rows.push_back({"C" + std::to_string(i), std::to_string(i) + ".00"});
        return r;
    }
    fs::path folder_;
};

TEST_F(ReportWindowTest, ShowsTheReportAndWritesPdfAndPaginatedText) {
    ReportPreview preview;
    preview.set_program_folder(folder_);
    const auto report = sample(30);
    preview.set_report(report);
    // toPlainText returns what is displayed, so a literal title here shows it was escaped before
    // display.
    const QString shown = preview.view()->toPlainText();
    EXPECT_TRUE(shown.contains("Slab <List> & Co"));
    EXPECT_TRUE(shown.contains("TEST BROKING LTD"));
    EXPECT_TRUE(shown.contains("C29"));

    preview.save_pdf(folder_ / "slabs.pdf");
    const std::string pdf = read(folder_ / "slabs.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_GT(pdf.size(), 1000u);

    preview.save_text(folder_ / "slabs.txt");
    // The default text page uses kTextLinesPerPage and kTextCharsPerLine, matching
    // render_paginated_text with those sizes.
    EXPECT_EQ(read(folder_ / "slabs.txt"),
              platform::render_paginated_text(report, platform::kTextLinesPerPage, platform::kTextCharsPerLine));
    // 10 lines a page: 4 heading lines and 6 rows, so 30 rows fill 5 pages.
    preview.set_text_page(10, 40);
    preview.save_text(folder_ / "short.txt");
    const std::string text = read(folder_ / "short.txt");
    // Five pages are separated by 4 form feeds.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 4);
}

TEST_F(ReportWindowTest, TextPrintHandsReportTextToThePrintCommand) {
    ReportPreview preview;
    preview.set_program_folder(folder_);
    preview.set_report(sample(3));
    const auto marker = folder_ / "printed.txt";
    ::setenv("TARVEX_PRINT_COMMAND", ("cp {file} " + marker.string()).c_str(), 1);
    // print_text writes report.txt in the program folder and substitutes that path for {file}.
    EXPECT_EQ(preview.print_text(), folder_ / "report.txt");
    // The command may finish after print_text returns, so the test polls for the copy for up to
    // about 4 s.
    for (int i = 0; i < 200 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(read(marker), read(folder_ / "report.txt"));
    ::setenv("TARVEX_PRINT_COMMAND", "/nonexistent/print-command {file}", 1);
    // A command that can't run makes print_text throw runtime_error.
    EXPECT_THROW(preview.print_text(), std::runtime_error);
    ::unsetenv("TARVEX_PRINT_COMMAND");
}

TEST_F(ReportWindowTest, WindowGridGoesUnderTheCompanyHeaderIntoTheSheet) {
    Session s;
    s.company.CompanyName = "TEST BROKING LTD";
    s.company.CompanyAdd1 = "1 Main Road";
    s.company.CompanyAdd2 = "Fort";
    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels({"Code", "Amount", "Date"});
    model.setData(model.index(0, 0), "C1");
    model.setData(model.index(0, 1), 1234.5);
    model.setData(model.index(0, 2), QDate(2024, 4, 1));
    model.setData(model.index(1, 1), 7);  // a row whose first cell is empty

    const ExportGrid g = ExportGridFromModel(s, model);
    // Column kinds follow the model's data: a string, a double and a QDate.
    EXPECT_EQ(g.kinds, (std::vector{ExportGrid::Kind::Text, ExportGrid::Kind::Number, ExportGrid::Kind::Date}));
    ASSERT_EQ(g.rows.size(), 9u);
    // Only Add1 and Add2 are set; the two empty address parts still keep their commas.
    EXPECT_EQ(g.rows[1], std::vector<std::string>{"1 Main Road,Fort,,"});
    EXPECT_EQ(g.rows[5], (std::vector<std::string>{"Code", "Amount", "Date"}));
    EXPECT_TRUE(g.rows[6].empty());
    EXPECT_EQ(g.rows[7], (std::vector<std::string>{"C1", "1234.50", "01-04-2024"}));
    // Empty model cells become "", and the integer 7 in the number column gets two decimals.
    EXPECT_EQ(g.rows[8], (std::vector<std::string>{"", "7.00", ""}));

    QTableWidget grid;
    ShowExportGrid(grid, g);
    EXPECT_EQ(grid.rowCount(), 9);
    // The grid has one more column than the data; the header row starts at column 1 and spans the
    // 3 data columns, and data cells also start at column 1.
    EXPECT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(grid.columnSpan(0, 1), 3);
    EXPECT_EQ(grid.item(0, 1)->text(), "TEST BROKING LTD");
    EXPECT_EQ(grid.item(5, 2)->text(), "Amount");
    EXPECT_EQ(grid.item(7, 2)->text(), "1234.50");
    // Cells in number columns are right-aligned.
    EXPECT_TRUE(grid.item(7, 2)->textAlignment() & Qt::AlignRight);
    EXPECT_EQ(grid.item(8, 1)->text(), "");

    ScriptedPrompter p;
    const auto file = folder_ / "TurnOverReport01042024.xlsx";
    ExportGridToFile(g, file, p);
    EXPECT_GT(fs::file_size(file), 0u);
    // A successful export shows exactly one message, and it names the written file.
    EXPECT_EQ(p.texts(MsgKind::Message), std::vector<std::string>{"File Successfully Exported : " + file.string()});
}

}  // namespace
}  // namespace tarvex::ui
