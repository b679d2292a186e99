// The report layer: a report is its rows and a layout (title, header lines,
// columns). It renders to HTML for the preview and to PDF through Qt's text
// document, and to paginated plain text for the text printers ("report.txt"
// printed by the installation's print command).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvex::platform {

struct ReportColumn {
    std::string title;
    int width = 10;        // characters in the text form
    bool right = false;    // numbers stand right-aligned
};

struct Report {
    std::string title;
    std::vector<std::string> header_lines;  // company name and the like, above every page
    std::vector<ReportColumn> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> footer_lines;  // after the last row
};

std::string render_html(const Report& r);
// Pages of `lines_per_page` lines, each at most `chars_per_line` wide (longer
// cells are cut), pages separated by a form feed; the header lines and the
// column titles repeat on every page.
std::string render_paginated_text(const Report& r, int lines_per_page, int chars_per_line);
void write_text_file(const std::filesystem::path& file, const std::string& text);
// Needs a running QGuiApplication.
void write_pdf(const Report& r, const std::filesystem::path& file);

// The print command of text reports: TARVEX_PRINT_COMMAND (an argument
// vector written with blanks; "{file}" stands for the file, else the file is
// added at the end), "lp" by default. Never run through a shell.
std::vector<std::string> print_command(const std::filesystem::path& file);
// Starts the print command and returns at once; a program that can't be
// started raises.
void print_text_file(const std::filesystem::path& file);

// The text-print convention of the report windows: 60 lines a page at 15
// characters an inch, 136 characters on the line of the wide paper.
inline constexpr int kTextLinesPerPage = 60;
inline constexpr int kTextCharsPerLine = 136;
inline constexpr const char* kTextReportFile = "report.txt";

// Writes the report as paginated text to "report.txt" in the folder and
// starts the print command on it; returns the file.
std::filesystem::path print_report_text(const Report& r, const std::filesystem::path& folder,
                                        int lines_per_page = kTextLinesPerPage,
                                        int chars_per_line = kTextCharsPerLine);

}  // namespace tarvex::platform
