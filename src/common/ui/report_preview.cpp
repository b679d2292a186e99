/*
 * Shows a rendered report in a read-only browser, with buttons to print it, save it as PDF or
 * text, and, when asked for, print it as paginated text. set_report keeps the report and renders
 * it to HTML for the view; Print uses that HTML document, while PDF, the text file and text
 * printing work from the stored report, the text output with the page size given by set_text_page.
 * Each button handler shows any failure over the preview. open creates a top-level preview that
 * deletes itself when closed.
 */
#include "common/ui/report_preview.h"

#include "common/ui/show_error.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tarvex::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

std::filesystem::path chosen(const QString& file) { return std::filesystem::path(file.toStdString()); }

}  // namespace

ReportPreview::ReportPreview(QWidget* parent, bool dos_print_button) : QWidget(parent) {
    setObjectName("ReportPreview");
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    // Captions pass through tr, and the & marks each button's shortcut letter.
    auto add = [&](const char* caption, const char* name, auto slot) {
        auto* b = new QPushButton(tr(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    add("&Print", "cmdPrint", &ReportPreview::ask_print);
    add("P&DF", "cmdPdf", &ReportPreview::ask_pdf);
    add("&Text", "cmdText", &ReportPreview::ask_text);
    if (dos_print_button) add("&Dos Print", "cmdDosPrint", &ReportPreview::dos_print);
    buttons->addStretch();
    layout->addLayout(buttons);
    view_ = new QTextBrowser(this);
    view_->setObjectName("CRViewer");
    view_->setReadOnly(true);
    layout->addWidget(view_);
}

// The report is kept because PDF and text output read it, not the HTML view.
void ReportPreview::set_report(platform::Report report) {
    report_ = std::move(report);
    view_->setHtml(q(platform::render_html(report_)));
    setWindowTitle(q(report_.title));
}

// Only text saving and text printing use this page size, so it must be set before they run.
void ReportPreview::set_text_page(int lines_per_page, int chars_per_line) {
    lines_per_page_ = lines_per_page;
    chars_per_line_ = chars_per_line;
}

void ReportPreview::save_pdf(const std::filesystem::path& file) const { platform::write_pdf(report_, file); }

void ReportPreview::save_text(const std::filesystem::path& file) const {
    platform::write_text_file(file, platform::render_paginated_text(report_, lines_per_page_, chars_per_line_));
}

// Printing uses the rendered HTML document, so it follows the preview and not the text page size.
void ReportPreview::print_to(QPrinter& printer) const { view_->document()->print(&printer); }

std::filesystem::path ReportPreview::print_text() const {
    return platform::print_report_text(report_, folder_, lines_per_page_, chars_per_line_);
}

void ReportPreview::ask_print() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // A cancelled print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        print_to(printer);
    } catch (...) {
        ShowCurrentError(this);
    }
}

void ReportPreview::ask_pdf() {
    // The suggested file lies in the program folder; an empty name means the operator cancelled.
    const QString file = QFileDialog::getSaveFileName(this, tr("Save as PDF"), q((folder_ / "report.pdf").string()),
                                                      tr("PDF files (*.pdf)"));
    if (file.isEmpty()) return;
    try {
        save_pdf(chosen(file));
    } catch (...) {
        ShowCurrentError(this);
    }
}

void ReportPreview::ask_text() {
    const QString file = QFileDialog::getSaveFileName(this, tr("Save as text"),
                                                      q((folder_ / platform::kTextReportFile).string()),
                                                      tr("Text files (*.txt)"));
    if (file.isEmpty()) return;
    try {
        save_text(chosen(file));
    } catch (...) {
        ShowCurrentError(this);
    }
}

bool ReportPreview::dos_print() {
    // The wait cursor is restored on both paths, before any error box appears; the result says
    // whether printing went through.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        print_text();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        ShowCurrentError(this);
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

ReportPreview* ReportPreview::open(QWidget* parent, platform::Report report,
                                   const std::filesystem::path& program_folder) {
    auto* preview = new ReportPreview(parent);
    // Qt::Window makes the preview a top-level window even with a parent; WA_DeleteOnClose frees
    // it on close, so the returned pointer is good only while it is open.
    preview->setWindowFlag(Qt::Window);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->set_program_folder(program_folder);
    preview->set_report(std::move(report));
    preview->resize(900, 600);
    preview->show();
    return preview;
}

}  // namespace tarvex::ui
