/*
 * Shows the holiday calendar for editing, with a pick list of the stored holidays. HolidayHelp
 * loads every holiday from params::ListHolidays into a read-only grid. Clicking the first column
 * of a row stores that row's date and reason and accepts the dialog. Holiday edits one holiday by
 * exchange, date and reason: leaving the date box validates it and looks up the stored reason, and
 * the "..." button fills both boxes from HolidayHelp. Save, Delete and Import pass the box texts
 * to the params functions with a BoxPrompter.
 */
#include "masters/ui/holiday_window.h"

#include "common/db/primitives.h"
#include "common/ui/show_error.h"
#include "masters/params/holidays.h"
#include "common/forms/form_helpers.h"
#include "masters/ui/params_prompter.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::masters::ui {

HolidayHelp::HolidayHelp(Session& s, QWidget* parent) : QDialog(parent) {
    setObjectName("HolidayHelp");
    setWindowTitle("Holiday Help");
    auto* layout = new QVBoxLayout(this);
    Grid1 = new QTableWidget(0, 4);
    Grid1->setObjectName("Grid1");
    Grid1->setHorizontalHeaderLabels({" ", "Date", "Reason", "Exchange"});
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    // The narrow blank first column is the click target that picks a row.
    int widths[] = {20, 100, 200, 100};
    for (int c = 0; c < 4; ++c) Grid1->setColumnWidth(c, widths[c]);
    layout->addWidget(Grid1);
    auto* Command1 = new QToolButton;
    Command1->setObjectName("Command1");
    Command1->setText("X");
    Command1->setToolTip("Close");
    layout->addWidget(Command1);
    connect(Command1, &QToolButton::clicked, this, &QDialog::reject);
    // If loading fails, the error is shown and the dialog still opens with an empty grid.
    try {
        auto rows = params::ListHolidays(s);
        Grid1->setRowCount(int(rows.size()));
        for (int i = 0; i < int(rows.size()); ++i) {
            Grid1->setItem(i, 0, new QTableWidgetItem(""));
            Grid1->setItem(i, 1, new QTableWidgetItem(q(rows[i].date_text)));
            Grid1->setItem(i, 2, new QTableWidgetItem(q(rows[i].reason)));
            Grid1->setItem(i, 3, new QTableWidgetItem(q(rows[i].exchange)));
        }
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int row, int col) {
        // Only a click in column 0 picks. Closing with X leaves v_hdate empty, which the caller
        // reads as no choice.
        if (col != 0) return;
        // Every row has items in all four columns because the loop above set them, so item() is
        // not null here.
        v_hdate = Grid1->item(row, 1)->text().toStdString();
        v_reason = Grid1->item(row, 2)->text().toStdString();
        accept();
    });
}

Holiday::Holiday(Session& s, const std::string& current_exchange, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("Holiday");
    setWindowTitle("Holiday Calender");
    auto* g = new QGridLayout(this);
    Combo1 = new QComboBox;
    Combo1->setObjectName("Combo1");
    // Editable, so an exchange that is not in the list can be typed or shown.
    Combo1->setEditable(true);
    Text2 = new QLineEdit;
    Text2->setObjectName("Text2");
    auto* Command5 = new QToolButton;
    Command5->setObjectName("Command5");
    Command5->setText("...");
    Text1 = new QPlainTextEdit;
    Text1->setObjectName("Text1");
    g->addWidget(new QLabel("Exchange"), 0, 0);
    g->addWidget(Combo1, 0, 1);
    g->addWidget(new QLabel("Date"), 1, 0);
    g->addWidget(Text2, 1, 1);
    g->addWidget(Command5, 1, 2);
    g->addWidget(new QLabel("Holiday For"), 2, 0);
    g->addWidget(Text1, 2, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    auto add_button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    auto* Command1 = add_button("Command1", "&Save");
    auto* Command4 = add_button("Command4", "&Refresh");
    auto* Command3 = add_button("Command3", "&Delete");
    auto* Command2 = add_button("Command2", "&Exit");
    g->addLayout(buttons, 3, 0, 1, 3);
    Text3 = new QLineEdit;
    Text3->setObjectName("Text3");
    auto* Command7 = new QToolButton;
    Command7->setObjectName("Command7");
    Command7->setText("...");
    auto* Command6 = new QPushButton("IMPORT");
    Command6->setObjectName("Command6");
    g->addWidget(new QLabel("File Name"), 4, 0);
    g->addWidget(Text3, 4, 1);
    g->addWidget(Command7, 4, 2);
    g->addWidget(Command6, 5, 1);

    connect(Command1, &QPushButton::clicked, this, &Holiday::Save);
    connect(Command4, &QPushButton::clicked, this, &Holiday::REF);
    connect(Command3, &QPushButton::clicked, this, &Holiday::Delete);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    connect(Command6, &QPushButton::clicked, this, &Holiday::Import);
    connect(Command7, &QToolButton::clicked, this, [this] {
        QString f = QFileDialog::getOpenFileName(this, {}, {}, "Csv File (*.csv)");
        if (!f.isEmpty()) Text3->setText(f);
    });
    connect(Command5, &QToolButton::clicked, this, [this] {
        HolidayHelp help(s_, this);
        help.exec();
        // An empty date means the list was closed without a choice, and the boxes keep what they
        // hold.
        if (!help.v_hdate.empty()) {
            Text2->setText(q(help.v_hdate));
            Text1->setPlainText(q(help.v_reason));
        }
    });
    connect(Text2, &QLineEdit::editingFinished, this, &Holiday::date_left);

    // The date box starts at today.
    back_to_today();
    try {
        // Further exchanges are listed only when GetBseFoExchange returns a name. "NSE" and "BSE"
        // are then appended. An exchange missing from the list still shows, because the combo is
        // editable.
        if (!GetBseFoExchange(s_).empty()) FillExchangeCombo(s_, Combo1);  // "NFO" is not added here
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
    Combo1->addItem("NSE");
    Combo1->addItem("BSE");
    Combo1->setCurrentText(q(current_exchange));
    Text2->setFocus();
}

// Clears only the reason. The date and exchange stay as they are.
void Holiday::REF() { Text1->clear(); }

void Holiday::back_to_today() { Text2->setText(q(format_date(today()))); }

// Leaving an empty date box does nothing. An invalid date shows a message and takes focus back. A
// valid date looks up its reason for the current exchange: a found reason is shown, and otherwise
// the reason box is cleared.
void Holiday::date_left() {
    std::string text = text_of(Text2);
    if (text.empty()) return;
    if (!ValidateDateText(text)) {
        BoxPrompter(this).validate("Invalid Date!");
        // The refocus is deferred to the event loop so that it happens after the focus change that
        // raised editingFinished has finished.
        QTimer::singleShot(0, Text2, [this] { Text2->setFocus(); });
        return;
    }
    Text2->setText(q(text));
    try {
        auto reason = params::HolidayReason(s_, text, text_of(Combo1));
        if (reason) Text1->setPlainText(q(*reason));
        else REF();
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

void Holiday::Save() {
    BoxPrompter p(this);
    try {
        // The holiday is passed as date, reason and exchange. Only a true result clears the reason
        // and puts the date back to today, so a refused save keeps the typed values.
        if (params::SaveHoliday(s_, {text_of(Text2), Text1->toPlainText().toStdString(), text_of(Combo1)}, p)) {
            REF();
            back_to_today();
        }
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

void Holiday::Delete() {
    BoxPrompter p(this);
    try {
        // The result of DeleteHoliday is not checked, so the form resets after any delete that
        // does not throw.
        params::DeleteHoliday(s_, {text_of(Text2), Text1->toPlainText().toStdString(), text_of(Combo1)}, p);
        REF();
        back_to_today();
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

void Holiday::Import() {
    BoxPrompter p(this);
    try {
        params::ImportHolidayFile(s_, text_of(Text3), text_of(Combo1), p);
        // After an import attempt with no file name, focus goes to the file box so the user can
        // choose one.
        if (Text3->text().isEmpty()) Text3->setFocus();
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

}  // namespace tarvex::masters::ui
