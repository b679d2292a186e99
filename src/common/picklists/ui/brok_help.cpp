/*
 * Builds the BrokHelp window on PickListDialog, adding a View/Report option pair, "&Show" and
 * "&Dos Print" buttons, and a report viewer placed under the grid. "&Show" swaps the grid and the
 * viewer, filling the viewer from BrokReport for the session or refilling the grid. `pick` runs
 * the dialog modally and returns the chosen row's result only when the dialog was accepted.
 */
#include "common/picklists/ui/brok_help.h"

#include "common/picklists/brok_report.h"
#include "common/picklists/configurations.h"
#include "common/ui/report_preview.h"
#include "common/ui/show_error.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvex::ui {

BrokHelp::BrokHelp(Session& s, QWidget* parent) : PickListDialog(s, picklists::pick_list("BrokHelp"), {}, {}, parent) {
    auto* frame = new QGroupBox(this);
    frame->setObjectName("Frame1");
    auto* options = new QHBoxLayout(frame);
    view_ = new QRadioButton("View", frame);
    view_->setObjectName("Option1");
    report_ = new QRadioButton("Report", frame);
    report_->setObjectName("Option2");
    view_->setChecked(true);
    options->addWidget(view_);
    options->addWidget(report_);

    auto* show = new QPushButton("&Show", this);
    show->setObjectName("cmdShow");
    dos_print_ = new QPushButton("&Dos Print", this);
    dos_print_->setObjectName("cmdDosPrint");
    dos_print_->setEnabled(false);
    // Neither button becomes the default when focused, leaving Enter to the list.
    for (auto* b : {show, dos_print_}) b->setAutoDefault(false);
    connect(show, &QPushButton::clicked, this, &BrokHelp::show_clicked);
    connect(dos_print_, &QPushButton::clicked, this, &BrokHelp::dos_print);
    // The option frame goes first; each button is inserted just before the row's last widget.
    buttons_->insertWidget(0, frame);
    buttons_->insertWidget(buttons_->count() - 1, show);
    buttons_->insertWidget(buttons_->count() - 1, dos_print_);

    viewer_ = new ReportPreview(this, false);
    viewer_->set_program_folder(s.program_folder);
    viewer_->hide();
    auto* main = static_cast<QVBoxLayout*>(layout());
    // The viewer sits right after the grid, so it takes the grid's place when shown.
    main->insertWidget(main->indexOf(grid()) + 1, viewer_);
}

bool BrokHelp::report_shown() const { return !viewer_->isHidden(); }

void BrokHelp::show_clicked() {
    if (report_->isChecked()) {
        grid()->hide();
        viewer_->show();
        ShowBrok();
        // Once enabled it stays enabled; returning to the grid does not disable it.
        dos_print_->setEnabled(true);
    } else {
        viewer_->hide();
        grid()->show();
        refill();
    }
}

void BrokHelp::ShowBrok() {
    try {
        viewer_->set_report(picklists::BrokReport(s_));
    } catch (...) {
        ShowCurrentError(this);
    }
}

void BrokHelp::keyPressEvent(QKeyEvent* event) {
    // Esc is swallowed here and never reaches the base dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    PickListDialog::keyPressEvent(event);
}

bool BrokHelp::dos_print() { return viewer_->dos_print(); }

std::optional<picklists::PickResult> BrokHelp::pick(QWidget* parent, Session& s) {
    BrokHelp dialog(s, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosen();
}

}  // namespace tarvex::ui
