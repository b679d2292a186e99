/*
 * Turns a Report into HTML, into PDF by laying that HTML out in a QTextDocument, and into
 * fixed-width paginated text, then writes and prints the text form. The renderers only read the
 * report. write_pdf reuses render_html. print_report_text calls render_paginated_text,
 * write_text_file and print_text_file in that order, so the file is complete before the print
 * command starts. The command is read from the environment on each call and started with
 * posix_spawnp, without a shell.
 */
#include "platform/report.h"

#include <QPdfWriter>
#include <QTextDocument>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

// The spawned print command inherits this process's environment through this pointer.
extern char** environ;

namespace tarvex::platform {

namespace {

std::string html_escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Cuts or pads text to the column width, then aligns it: width 5 gives "abc  " (left) or "  abc"
// (right), and "abcdefg" becomes "abcde".
std::string cell(const std::string& text, const ReportColumn& c) {
    std::string t = text.substr(0, size_t(std::max(c.width, 0)));
    std::string pad(size_t(c.width) - t.size(), ' ');
    return c.right ? pad + t : t + pad;
}

// Trailing blanks go first, so the blank after each cell doesn't count against the width. A width
// of 0 or less leaves the line uncut.
std::string fit(std::string line, int width) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (width > 0 && line.size() > size_t(width)) line.resize(size_t(width));
    return line;
}

}  // namespace

// Each row gets exactly one cell per column: short rows get empty cells and values past the last
// column are dropped. The title appears in the head and again as a heading after the header lines.
std::string render_html(const Report& r) {
    std::ostringstream o;
    o << "<html><head><meta charset=\"utf-8\"><title>" << html_escape(r.title) << "</title></head><body>";
    for (const auto& h : r.header_lines) o << "<div>" << html_escape(h) << "</div>";
    if (!r.title.empty()) o << "<h3>" << html_escape(r.title) << "</h3>";
    o << "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>";
    for (const auto& c : r.columns) o << "<th>" << html_escape(c.title) << "</th>";
    o << "</tr>";
    for (const auto& row : r.rows) {
        o << "<tr>";
        for (size_t i = 0; i < r.columns.size(); ++i) {
            o << (r.columns[i].right ? "<td align=\"right\">" : "<td>");
            if (i < row.size()) o << html_escape(row[i]);
            o << "</td>";
        }
        o << "</tr>";
    }
    o << "</table>";
    for (const auto& f : r.footer_lines) o << "<div>" << html_escape(f) << "</div>";
    o << "</body></html>";
    return o.str();
}

// The header block is the header lines, the title, the column titles and a dash rule, each cell
// followed by one blank. The body is one line per row, then the footer lines.
std::string render_paginated_text(const Report& r, int lines_per_page, int chars_per_line) {
    std::vector<std::string> head = r.header_lines;
    if (!r.title.empty()) head.push_back(r.title);
    std::string titles, rule;
    for (const auto& c : r.columns) {
        titles += cell(c.title, c) + " ";
        rule += std::string(size_t(c.width), '-') + " ";
    }
    head.push_back(fit(titles, chars_per_line));
    head.push_back(fit(rule, chars_per_line));
    std::vector<std::string> body;
    for (const auto& row : r.rows) {
        std::string line;
        for (size_t i = 0; i < r.columns.size(); ++i) line += cell(i < row.size() ? row[i] : "", r.columns[i]) + " ";
        body.push_back(fit(line, chars_per_line));
    }
    for (const auto& f : r.footer_lines) body.push_back(fit(f, chars_per_line));

    // Body lines per page: 60 lines minus a 5-line header block gives 55, so 120 body lines give
    // pages of 55, 55 and 10. A header block that fills the page still allows one body line, so
    // each page moves forward.
    const size_t room = lines_per_page > int(head.size()) ? size_t(lines_per_page) - head.size() : 1;
    std::string out;
    size_t i = 0;
    // The do-while writes at least one page, so a report with no rows still prints its header
    // block. A form feed comes before every page except the first.
    do {
        if (!out.empty()) out += '\f';
        for (const auto& h : head) out += fit(h, chars_per_line) + "\n";
        for (size_t n = 0; n < room && i < body.size(); ++n, ++i) out += body[i] + "\n";
    } while (i < body.size());
    return out;
}

// Binary mode writes "\n" and '\f' byte for byte. A file that can't be opened also fails the
// stream, so it raises the same error.
void write_text_file(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("The file " + file.string() + " could not be written.");
}

// The PDF writer creates the file; the HTML layout decides the page content.
void write_pdf(const Report& r, const std::filesystem::path& file) {
    QPdfWriter writer(QString::fromStdString(file.string()));
    QTextDocument doc;
    doc.setHtml(QString::fromStdString(render_html(r)));
    doc.print(&writer);
}

// Words are split on whitespace with no quoting, so an argument can't contain a blank. For
// example, "lpr -P wide {file}" gives lpr, -P, wide, path, and "lp -d wide" gives lp, -d, wide,
// path.
std::vector<std::string> print_command(const std::filesystem::path& file) {
    std::vector<std::string> argv;
    const char* cmd = std::getenv("TARVEX_PRINT_COMMAND");
    std::istringstream words(cmd && *cmd ? cmd : "lp");
    bool placed = false;
    for (std::string w; words >> w;) {
        if (w == "{file}") {
            w = file.string();
            placed = true;
        }
        argv.push_back(w);
    }
    if (!placed) argv.push_back(file.string());
    return argv;
}

void print_text_file(const std::filesystem::path& file) {
    auto argv = print_command(file);
    std::vector<char*> args;
    // args points into the strings owned by argv, so argv must outlive the spawn. The nullptr ends
    // the list, as posix_spawnp requires.
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawnp returns the error number itself rather than setting errno, so rc is what
    // strerror decodes.
    if (rc != 0) throw std::runtime_error("The print command " + argv[0] + " could not be started: " + std::strerror(rc));
    // Reap the child when it ends; the caller goes on at once.
    std::thread([pid] { int st = 0; while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {} }).detach();
}

std::filesystem::path print_report_text(const Report& r, const std::filesystem::path& folder, int lines_per_page,
                                        int chars_per_line) {
    // Any earlier report.txt in the folder is replaced.
    auto file = folder / kTextReportFile;
    write_text_file(file, render_paginated_text(r, lines_per_page, chars_per_line));
    print_text_file(file);
    return file;
}

}  // namespace tarvex::platform
