/*
 * Builds the expense windows. Expense Master edits and lists the expense heads EXP-01 to EXP-20.
 * Expense Schedule edits per-client expense rows in a grid and opens new date-range periods. MCX
 * Enable starts the commodity segments after an access password check. Each window passes its
 * control texts to params calls and shows thrown errors through ShowCurrentError. In the schedule
 * grid, a hidden row id separates saved rows from new ones, and that id decides whether Delete
 * drops a row at once or marks it X for SaveSchedule.
 */
#include "masters/ui/expense_windows.h"

#include "common/db/primitives.h"
#include "common/ui/show_error.h"
#include "masters/params/commodity_segments.h"
#include "masters/params/expenses.h"
#include "common/lookups/master_lookups.h"
#include "masters/ui/params_prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvex::masters::ui {

namespace {

QLineEdit* line(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    return e;
}

// The caption also serves as the tool tip.
QPushButton* button(const char* name, const char* tip) {
    auto* b = new QPushButton(tip);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

// A cell that was never set has no item, and it reads as an empty string, so callers can treat it
// as blank text.
QString cell(QTableWidget* g, int r, int c) {
    auto* it = g->item(r, c);
    return it ? it->text() : QString();
}

// Each call puts a new item into the cell, replacing whatever was there.
void set_cell(QTableWidget* g, int r, int c, const std::string& t) { g->setItem(r, c, new QTableWidgetItem(q(t))); }

}  // namespace

Exp_Mst::Exp_Mst(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("Exp_Mst");
    setWindowTitle("Expense Master");
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->addAction("Expense Schedule", this, [this] {
        // Each click opens a new, independent schedule window that deletes itself when closed.
        auto* w = new Exp_Sch(s_);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    });
    menu->addAction("Expense Posting", this, [this] {
        // open_expense_posting is a hook; if it is unset, this menu item does nothing.
        if (open_expense_posting) open_expense_posting();
    });
    outer->setMenuBar(menu);
    auto* g = new QGridLayout;
    Combo1 = new QComboBox;
    Combo1->setObjectName("Combo1");
    // A leading blank entry lets the form start with no head chosen. Codes are zero-padded to two
    // digits, so 7 becomes EXP-07.
    Combo1->addItem("");
    for (int i = 1; i <= 20; ++i) Combo1->addItem(QString("EXP-%1").arg(i, 2, 10, QChar('0')));
    Combo2 = new QComboBox;
    Combo2->setObjectName("Combo2");
    Combo2->addItems({"Monthly", "Quaterly", "Yearly"});
    Combo3 = new QComboBox;
    Combo3->setObjectName("Combo3");
    Combo3->addItems({"Y", "N"});
    Text1 = line("Text1");
    Text2 = line("Text2");
    Text3 = line("Text3");
    Text4 = line("Text4");
    // Text4, the amount, is left out of this loop, so it is not upper-cased and Enter does not
    // move on from it.
    for (auto* e : {Text1, Text2, Text3}) {
        upper_as_typed(e);
        enter_moves_on(e, this);
    }
    auto* Command1 = button("Command1", "Client Help");
    // The control account box and its help button share one grid cell through this margin-free
    // container.
    auto* control_ac = new QWidget;
    auto* control_row = new QHBoxLayout(control_ac);
    control_row->setContentsMargins(0, 0, 0, 0);
    control_row->addWidget(Text2);
    control_row->addWidget(Command1);
    const std::pair<const char*, QWidget*> rows[] = {{"Expense Type", Combo1}, {"Charge Type", Combo2},
                                                     {"Expense Name", Text1},  {"Control A/C", control_ac},
                                                     {"Financial Narr", Text3}, {"Service Tax", Combo3},
                                                     {"Expense(Rs)", Text4}};
    int r = 0;
    for (auto [label, w] : rows) {
        g->addWidget(new QLabel(label), r, 0);
        g->addWidget(w, r++, 1);
    }
    outer->addLayout(g);
    auto* buttons = new QHBoxLayout;
    auto* Command2 = button("Command2", "Save/Update");
    auto* Command3 = button("Command3", "Delete");
    auto* Command4 = button("Command4", "Refresh");
    auto* Command5 = button("Command5", "Exit");
    for (auto* b : {Command2, Command3, Command4, Command5}) buttons->addWidget(b);
    outer->addLayout(buttons);
    // The grid starts with one row; showdata then sets one row per head plus a blank row.
    Grid1 = new QTableWidget(1, 7);
    Grid1->setObjectName("Grid1");
    Grid1->setHorizontalHeaderLabels(
        {"Expense Type", "Expense Duration", "Exp Name", "Exp Control A/c", "Exp Narr", "Exp S.Tax", "Exp Amount"});
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outer->addWidget(Grid1);

    // The client picked from the help list is written into the control account box.
    connect(Command1, &QPushButton::clicked, this, [this] { pick_client_into(this, s_, Text2); });
    connect(Command2, &QPushButton::clicked, this, &Exp_Mst::Save);
    connect(Command3, &QPushButton::clicked, this, [this] {
        BoxPrompter p(this);
        try {
            // Deletes the head selected in Combo1 and then reloads the list. If the delete throws,
            // the reload is skipped.
            params::DeleteExpenseHead(s_, text_of(Combo1), p);
            showdata();
        } catch (...) {
            tarvex::ui::ShowCurrentError(this);
        }
    });
    connect(Command4, &QPushButton::clicked, this, [this] {
        // Refresh clears the four text boxes and resets service tax to Y, but leaves the expense
        // type and charge type as they are.
        Combo3->setCurrentText("Y");
        for (auto* e : {Text1, Text2, Text3, Text4}) e->clear();
    });
    connect(Command5, &QPushButton::clicked, this, &QWidget::close);
    // activated fires only on a user choice, so setting Combo1 in code never loads a head.
    connect(Combo1, &QComboBox::activated, this, &Exp_Mst::showdata_1);
    showdata();
}

void Exp_Mst::showdata() {
    try {
        auto heads = params::ListExpenseHeads(s_);
        Grid1->clearContents();
        Grid1->setRowCount(int(heads.size()) + 1);  // always one empty row at the end
        for (int i = 0; i < int(heads.size()); ++i) {
            const auto& h = heads[i];
            // The fields are listed in the same order as the seven header labels.
            const std::string* cols[] = {&h.EXPNO, &h.EXPDURATION, &h.EXPNAME, &h.EXPCONTROLNO,
                                         &h.EXPNARRATION, &h.EXPSTAX, &h.EXPAMT};
            for (int c = 0; c < 7; ++c) set_cell(Grid1, i, c, *cols[c]);
        }
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

void Exp_Mst::showdata_1() {
    try {
        auto h = params::LoadExpenseHead(s_, text_of(Combo1));
        // When no stored head is found, only the amount is cleared; name, account and narration
        // keep their previous text.
        if (!h) {
            Text4->clear();
            return;
        }
        // On these non-editable combos, setCurrentText selects a matching item. A stored value
        // that is not in the list leaves the current selection unchanged.
        Combo2->setCurrentText(q(h->EXPDURATION));
        Text1->setText(q(h->EXPNAME));
        Text2->setText(q(h->EXPCONTROLNO));
        Text3->setText(q(h->EXPNARRATION));
        Text4->setText(q(h->EXPAMT));
        Combo3->setCurrentText(q(h->EXPSTAX));
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

void Exp_Mst::Save() {
    BoxPrompter p(this);
    try {
        // Fields are passed positionally in the grid's column order, and the list is reloaded only
        // when SaveExpenseHead returns true.
        if (params::SaveExpenseHead(s_, {text_of(Combo1), text_of(Combo2), text_of(Text1), text_of(Text2),
                                         text_of(Text3), text_of(Combo3), text_of(Text4)},
                                    p))
            showdata();
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

Exp_Sch::Exp_Sch(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("Exp_Sch");
    setWindowTitle("Expense Schedule");
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Text1 = line("Text1");
    upper_as_typed(Text1);
    enter_moves_on(Text1, this);
    Text2 = line("Text2");
    // Read-only, because it shows the party name looked up for the code in Text1.
    Text2->setReadOnly(true);
    auto* Command1 = button("Command1", "Client Help");
    top->addWidget(new QLabel("Client Code"));
    top->addWidget(Text1);
    top->addWidget(Command1);
    top->addWidget(Text2);
    auto* Command2 = button("Command2", "Save/Update");
    auto* Command8 = button("Command8", "Delete");
    auto* Command5 = button("Command5", "Exit");
    auto* Command6 = button("Command6", "Show All");
    for (auto* b : {Command2, Command8, Command5, Command6}) top->addWidget(b);
    outer->addLayout(top);

    // The grid starts with ten rows. Column 7 is hidden and holds the row id that separates stored
    // rows from new ones.
    Grid1 = new QTableWidget(10, 8);
    Grid1->setObjectName("Grid1");
    Grid1->setHorizontalHeaderLabels({"Clientcd", "Expense Type", "Exp No", "Date From", "Date To", "Amount",
                                      "Exp S.Tax", ""});
    Grid1->setColumnHidden(7, true);
    outer->addWidget(Grid1);

    auto* frame = new QGridLayout;
    Text3 = line("Text3");
    Combo5 = new QComboBox;
    Combo5->setObjectName("Combo5");
    auto* Command7 = button("Command7", "New Slab");
    Text9 = line("Text9");
    Text8 = line("Text8");
    // Both period dates stay disabled until New Slab is accepted.
    Text9->setEnabled(false);
    Text8->setEnabled(false);
    Combo1 = new QComboBox;
    Combo1->setObjectName("Combo1");
    Combo1->addItems({"Y", "N"});
    auto* Command3 = button("Command3", "Save/Update");
    auto* Command4 = button("Command4", "Exit");
    frame->addWidget(new QLabel("Client Code"), 0, 0);
    frame->addWidget(Text3, 0, 1);
    frame->addWidget(new QLabel("Date Range"), 1, 0);
    frame->addWidget(Combo5, 1, 1);
    frame->addWidget(Command7, 1, 2);
    frame->addWidget(Text9, 2, 1);
    frame->addWidget(Text8, 2, 2);
    frame->addWidget(new QLabel("Brok. Type"), 3, 0);
    frame->addWidget(Combo1, 3, 1);
    frame->addWidget(Command3, 4, 1);
    frame->addWidget(Command4, 4, 2);
    outer->addLayout(frame);
    // The period list starts with only kDefaultPeriod, until a grid row is clicked and showdata_1
    // loads that client's periods.
    Combo5->addItem(q(std::string(params::kDefaultPeriod)));

    connect(Command6, &QPushButton::clicked, this, &Exp_Sch::showdata);
    // The pick list fills the box and the name; "Show All" loads the grid.
    connect(Command1, &QPushButton::clicked, this, [this] {
        pick_client_into(this, s_, Text1);
        try {
            // If the pick leaves the code empty, the name is cleared too.
            Text2->setText(q(Text1->text().isEmpty() ? std::string() : GetPartyName(s_, text_of(Text1))));
        } catch (...) {
            tarvex::ui::ShowCurrentError(this);
        }
    });
    // F3 in the client column picks the client of the active row.
    connect(new QShortcut(QKeySequence(Qt::Key_F3), Grid1, nullptr, nullptr, Qt::WidgetWithChildrenShortcut),
            &QShortcut::activated, this, [this] {
                int r = Grid1->currentRow();
                if (r < 0 || Grid1->currentColumn() != 0) return;
                auto chosen = tarvex::ui::PickListDialog::pick(this, s_, "clienthelp");
                // A cancelled pick clears the client cell instead of keeping its old value.
                set_cell(Grid1, r, 0, chosen ? (*chosen)["client"] : std::string());
            });
    connect(Command2, &QPushButton::clicked, this, &Exp_Sch::Save);
    connect(Command5, &QPushButton::clicked, this, &QWidget::close);
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
    connect(Command8, &QPushButton::clicked, this, [this] {
        int r = Grid1->currentRow();
        if (r < 0) return;
        // A row with no row id was never saved, so it is removed at once. A saved row is only
        // marked X in its row header, and Save sends that mark as marked.
        if (cell(Grid1, r, 7).isEmpty()) Grid1->removeRow(r);
        else Grid1->setVerticalHeaderItem(r, new QTableWidgetItem("X"));
    });
    connect(Text1, &QLineEdit::editingFinished, this, [this] {
        std::string code = text_of(Text1);
        if (code.empty()) return;
        try {
            // A code is accepted if it exists as either a pending or an existing party; the name
            // is then shown and the grid reloaded for that client.
            if (PendingPartyExists(s_, code) || PartyExists(s_, code)) {
                Text2->setText(q(GetPartyName(s_, code)));
                showdata();
            } else {
                BoxPrompter(this).validate("Invalid Client Code!");
                // Focus is handed back on the next event-loop turn, after the focus change that
                // ended editing has been processed.
                QTimer::singleShot(0, Text1, [this] { Text1->setFocus(); });
            }
        } catch (...) {
            tarvex::ui::ShowCurrentError(this);
        }
    });
    connect(Grid1, &QTableWidget::currentCellChanged, this, [this](int, int, int prow, int pcol) {
        // Acting on the previous cell means a client or expense type takes effect once the user
        // moves off it.
        if (prow >= 0) cell_left(prow, pcol);
    });
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int row, int) {
        // Clicking a row copies its client into the lower frame and loads that client's periods.
        Text3->setText(cell(Grid1, row, 0));
        showdata_1();
    });
    connect(Command7, &QPushButton::clicked, this, [this] {
        BoxPrompter p(this);
        try {
            // A new slab is allowed only when IsLatestPeriod approves the selected period;
            // otherwise the dates stay disabled.
            if (!params::IsLatestPeriod(s_, text_of(Text3), text_of(Combo5), p)) return;
            Text9->setEnabled(true);
            Text9->setText(q(format_date(GetServerDate(s_))));
            // Only the start date is enabled. The end date is filled with a fixed value and stays
            // disabled.
            Text8->setText("31-12-2050");
        } catch (...) {
            tarvex::ui::ShowCurrentError(this);
        }
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        // Saving a period requires New Slab first, because Text9 is enabled only there.
        if (!Text9->isEnabled()) return;
        BoxPrompter p(this);
        try {
            params::OpenNewPeriod(s_, {text_of(Text3), text_of(Combo5), text_of(Text9), text_of(Text8), text_of(Combo1)},
                                  p);
        } catch (...) {
            tarvex::ui::ShowCurrentError(this);
        }
    });
}

void Exp_Sch::cell_left(int row, int col) {
    // Leaving a filled client cell in the second-to-last row appends a row, keeping one spare row
    // below. For example, with 10 rows, leaving row 8 adds row 10.
    if (col == 0 && row == Grid1->rowCount() - 2 && !cell(Grid1, row, 0).isEmpty())
        Grid1->insertRow(Grid1->rowCount());
    // Only the expense type column (column 1) looks up defaults; other columns stop here.
    if (col != 1) return;
    std::string code = cell(Grid1, row, 1).toStdString();
    if (code.empty()) {
        // Clearing the expense type blanks columns 2 to 6 of that row.
        for (int c = 2; c <= 6; ++c) set_cell(Grid1, row, c, "");
        return;
    }
    try {
        auto d = params::HeadDefaults(s_, code);
        if (!d) {
            // For an unknown type, only the expense number is cleared, and any earlier dates and
            // amounts stay.
            set_cell(Grid1, row, 2, "");
            return;
        }
        set_cell(Grid1, row, 2, d->EXPNO);
        set_cell(Grid1, row, 3, d->DATEFROM);
        set_cell(Grid1, row, 4, d->DATETO);
        set_cell(Grid1, row, 5, d->CHARGES);
        set_cell(Grid1, row, 6, d->STAXFLAG);
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

void Exp_Sch::showdata() {
    try {
        // Loads the schedule for the client in Text1, which also serves the Show All button.
        auto rows = params::LoadSchedule(s_, text_of(Text1));
        Grid1->clearContents();
        // The grid gets at least ten rows, otherwise one more than the data: 4 rows give 10, and
        // 12 give 13.
        Grid1->setRowCount(std::max(10, int(rows.size()) + 1));
        // Blank row headers clear any X marks left by earlier deletes.
        for (int r = 0; r < Grid1->rowCount(); ++r) Grid1->setVerticalHeaderItem(r, new QTableWidgetItem(""));
        for (int i = 0; i < int(rows.size()); ++i) {
            const auto& x = rows[i];
            const std::string* cols[] = {&x.CLIENTCD, &x.EXPTYPE, &x.EXPNO,    &x.DATEFROM,
                                         &x.DATETO,   &x.CHARGES, &x.STAXFLAG, &x.row_id};
            for (int c = 0; c < 8; ++c) set_cell(Grid1, i, c, *cols[c]);
        }
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

void Exp_Sch::showdata_1() {
    try {
        Combo5->clear();
        for (const auto& period : params::SchedulePeriods(s_, text_of(Text3))) Combo5->addItem(q(period));
        // Selects the last period returned. With none, the index is -1 and nothing is selected.
        Combo5->setCurrentIndex(Combo5->count() - 1);
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

void Exp_Sch::Save() {
    std::vector<params::ScheduleRow> rows;
    // Every grid row is sent, blank ones included, with all eight cells and its delete mark, and
    // SaveSchedule receives the full list.
    for (int r = 0; r < Grid1->rowCount(); ++r) {
        params::ScheduleRow x;
        std::string* cols[] = {&x.CLIENTCD, &x.EXPTYPE, &x.EXPNO,    &x.DATEFROM,
                               &x.DATETO,   &x.CHARGES, &x.STAXFLAG, &x.row_id};
        for (int c = 0; c < 8; ++c) *cols[c] = cell(Grid1, r, c).toStdString();
        auto* mark = Grid1->verticalHeaderItem(r);
        x.marked = mark && mark->text() == "X";
        rows.push_back(std::move(x));
    }
    BoxPrompter p(this);
    try {
        params::SaveSchedule(s_, rows, p);
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

Mcx_Enable::Mcx_Enable(Session& s, std::string access_password, QWidget* parent)
    : QWidget(parent), s_(s), access_password_(std::move(access_password)) {
    setObjectName("Mcx_Enable");
    setWindowTitle("MCX Enable");
    auto* g = new QGridLayout(this);
    auto* Label1 = new QLabel("Mcx Enable Pwd");
    Label1->setObjectName("Label1");
    Text1 = line("Text1");
    Text1->setEchoMode(QLineEdit::Password);
    Command1 = button("Command1", "Start");
    // Start stays disabled until an entered password passes AccessPasswordMatches.
    Command1->setEnabled(false);
    auto* Command2 = button("Command2", "Exit");
    g->addWidget(Label1, 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(Command1, 1, 0);
    g->addWidget(Command2, 1, 1);
    connect(Text1, &QLineEdit::editingFinished, this, [this] {
        // This handler only enables Start; a later entry that does not match leaves Start as it
        // is.
        if (params::AccessPasswordMatches(text_of(Text1), access_password_)) Command1->setEnabled(true);
    });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Command1, &QPushButton::clicked, this, [this] {
        BoxPrompter p(this);
        try {
            // After a successful enable, Start is disabled again, and it comes back only when a
            // matching password is entered once more.
            if (params::EnableCommoditySegments(s_, text_of(Text1), access_password_, p)) Command1->setEnabled(false);
        } catch (...) {
            tarvex::ui::ShowCurrentError(this);
        }
    });
}

}  // namespace tarvex::masters::ui
