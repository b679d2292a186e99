// The report viewer: a report of the report layer shown as its HTML, with
// "&Print" (the printer dialog), "P&DF" and "&Text" export, and "&Dos Print",
// the text print of the report windows ("report.txt" in the program folder
// handed to the installation's print command). It is a widget so that a
// window can show it in place of its grid; `open` gives it a window of its
// own. Failures go to ShowError.
#pragma once

#include "platform/report.h"

#include <QWidget>

#include <filesystem>

class QPrinter;
class QPushButton;
class QTextBrowser;

namespace tarvex::ui {

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    // A window with a "&Dos Print" button of its own leaves out the viewer's.
    explicit ReportPreview(QWidget* parent = nullptr, bool dos_print_button = true);

    void set_report(platform::Report report);
    const platform::Report& report() const { return report_; }
    // Paginated text of the text export and the text print.
    void set_text_page(int lines_per_page, int chars_per_line);
    void set_program_folder(std::filesystem::path folder) { folder_ = std::move(folder); }

    // The actions without their dialogs; they raise on failure.
    void save_pdf(const std::filesystem::path& file) const;
    void save_text(const std::filesystem::path& file) const;
    void print_to(QPrinter& printer) const;
    std::filesystem::path print_text() const;
    // "&Dos Print": the text print with the hourglass shown meanwhile; a
    // failure goes to ShowError. True when the print command was started.
    bool dos_print();

    QTextBrowser* view() const { return view_; }

    // A preview in a window of its own, deleted when closed.
    static ReportPreview* open(QWidget* parent, platform::Report report, const std::filesystem::path& program_folder);

private:
    void ask_print();
    void ask_pdf();
    void ask_text();

    platform::Report report_;
    std::filesystem::path folder_ = std::filesystem::current_path();
    int lines_per_page_ = platform::kTextLinesPerPage;
    int chars_per_line_ = platform::kTextCharsPerLine;
    QTextBrowser* view_ = nullptr;
};

}  // namespace tarvex::ui
