/*
 * Builds the three corporate-action windows: Symbol Close, which imports position files and shows
 * the booked rows for a trade date; the F&O factor adjustment; and the F&O symbol change. Each
 * constructor creates named controls, fills symbol and exchange lists from the session, lays them
 * out and wires buttons and keys. Each action slot gathers the fields into an input struct through
 * input() and hands it, with a BoxPrompter, to the contracts layer, and any thrown error becomes a
 * message box. FOSymbolChng reuses a single Symbol Close window while that window is alive and
 * opens it from its menu.
 */
#include "masters/ui/corp_action_windows.h"

#include "common/db/primitives.h"
#include "common/ui/box_prompter.h"
#include "common/ui/form_controls.h"
#include "common/ui/pick_list.h"
#include "common/ui/show_error.h"
#include "masters/contracts/corporate_actions/adjustment.h"
#include "masters/contracts/corporate_actions/symbol_close.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvex::ui {

namespace {

using masters::ui::q;
using masters::ui::text_of;

// These four operations are offered beside each adjustment factor, and the chosen text is passed
// on as that factor's operation.
const QStringList kOperations = {"Add", "Subtract", "Multiply", "Divide"};

QComboBox* operation_list(const char* name) {
    auto* c = named(new QComboBox, name);
    c->addItems(kOperations);
    // The list starts with no selection, so the operation stays blank until the user picks one;
    // FOSymbolChng sets its own defaults afterwards.
    c->setCurrentIndex(-1);
    return c;
}

// A date box: its text selected on entry, checked on leaving.
QLineEdit* date_box(const char* name, QWidget* window, const QString& text) {
    auto* e = code_box(name, window, text);
    QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
        // An empty box is skipped, so clearing a date and moving on never raises a validation
        // message.
        if (!e->text().trimmed().isEmpty()) ValidateDateTextBox(e);
    });
    return e;
}

// Fetches the contract symbols once and copies them into every given combo. Each combo is cleared
// first, so a refill replaces the old entries, and each ends with no current item, so a symbol has
// to be chosen explicitly.
void fill_symbols(Session& s, std::initializer_list<QComboBox*> combos) {
    auto symbols = contracts::ContractSymbols(s);
    for (auto* c : combos) {
        c->clear();
        for (const auto& sym : symbols) c->addItem(q(sym));
        c->setCurrentIndex(-1);
    }
}

// The Exit button and Escape both close the window, and F9 clicks the proceed button. The
// shortcuts are children of the window, so they are destroyed along with it.
void exit_keys(QWidget* w, QPushButton* proceed, QPushButton* exit) {
    QObject::connect(exit, &QPushButton::clicked, w, &QWidget::close);
    new QShortcut(QKeySequence(Qt::Key_Escape), w, [w] { w->close(); });
    new QShortcut(QKeySequence(Qt::Key_F9), w, [proceed] { proceed->click(); });
}

}  // namespace

// ---- Adjusment_Symbol ----

Adjusment_Symbol::Adjusment_Symbol(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("Adjusment_Symbol");
    setWindowTitle("Symbol Close");
    Combo2 = named(new QComboBox, "Combo2");
    // SHORT and ACTUAL are the import types, and the chosen text is passed on unchanged as
    // import_type.
    Combo2->addItems({"SHORT", "ACTUAL"});
    Text4 = code_box("Text4", this);
    Command5 = named(new QPushButton("..."), "Command5");
    Combo1 = named(new QComboBox, "Combo1");
    // The exchange box is editable, so a value other than NFO or BFO can be typed and is passed on
    // as typed.
    Combo1->setEditable(true);
    Combo1->addItems({"NFO", "BFO"});
    // Trade date starts from today(), while the two F&O windows seed their dates from
    // GetServerDate.
    Text1 = date_box("Text1", this, q(format_date(today())));
    Text3 = named(new QLineEdit, "Text3");
    Command1 = named(new QPushButton("..."), "Command1");
    Text5 = named(new QLineEdit, "Text5");
    Command6 = named(new QPushButton("..."), "Command6");
    Text6 = date_box("Text6", this, {});
    Command3 = named(new QPushButton("Import"), "Command3");
    Command2 = named(new QPushButton("Show"), "Command2");
    Command4 = named(new QPushButton("Exit(Esc)"), "Command4");
    // The grid has ten read-only columns, in the same order in which showdata writes each row's
    // fields.
    Grid1 = named(new QTableWidget(0, 10), "Grid1");
    Grid1->setHorizontalHeaderLabels({"Position Date", "Code", "TRSTATUS", "Instrument Type", "Symbol", "Expiry date",
                                      "Strike Price", "Option Type", "Quantity", "Price"});
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* form = new QGridLayout;
    auto row_with = [](QWidget* a, QWidget* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(b);
        return h;
    };
    form->addWidget(new QLabel("Import Type"), 0, 0);
    form->addWidget(Combo2, 0, 1);
    form->addWidget(new QLabel("SYMBOL"), 1, 0);
    form->addLayout(row_with(Text4, Command5), 1, 1);
    form->addWidget(Combo1, 1, 2);
    form->addWidget(new QLabel("Trade Date"), 2, 0);
    form->addWidget(Text1, 2, 1);
    form->addWidget(new QLabel("Existing Name"), 2, 2);
    form->addLayout(row_with(Text3, Command1), 2, 3);
    form->addWidget(new QLabel("Rate Date"), 3, 0);
    form->addWidget(Text6, 3, 1);
    form->addWidget(new QLabel("Adjusted"), 3, 2);
    form->addLayout(row_with(Text5, Command6), 3, 3);
    auto* buttons = new QVBoxLayout;
    for (auto* b : {Command3, Command2, Command4}) buttons->addWidget(b);
    // The three buttons are stacked in a column at the right that spans all four form rows.
    form->addLayout(buttons, 0, 4, 4, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(Grid1);

    // Both file buttons share this lambda. A cancelled dialog returns an empty path and leaves the
    // box unchanged.
    auto file_dialog = [this](QLineEdit* box) {
        auto path = QFileDialog::getOpenFileName(this, "Open File To Import", {}, "Csv Files (*.csv);;All Files (*.*)");
        if (!path.isEmpty()) box->setText(path);
    };
    connect(Command1, &QPushButton::clicked, this, [this, file_dialog] { file_dialog(Text3); });
    connect(Command6, &QPushButton::clicked, this, [this, file_dialog] { file_dialog(Text5); });
    connect(Command5, &QPushButton::clicked, this, [this] {
        // A cancelled pick list gives no result and leaves the symbol as it was; otherwise the
        // chosen row's V_Symbol field is used.
        if (auto r = PickListDialog::pick(this, s_, "symbolhelp")) Text4->setText(q((*r)["V_Symbol"]));
    });
    connect(Command3, &QPushButton::clicked, this, &Adjusment_Symbol::Import);
    connect(Command2, &QPushButton::clicked, this, &Adjusment_Symbol::showdata);
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });
}

// Dates and the symbol are sent as trimmed text rather than parsed dates; the remaining fields go
// through text_of.
contracts::SymbolCloseInput Adjusment_Symbol::input() const {
    return {.import_type = text_of(Combo2),
            .symbol = Text4->text().trimmed().toStdString(),
            .exchange = text_of(Combo1),
            .trade_date = Text1->text().trimmed().toStdString(),
            .existing_file = text_of(Text3),
            .adjusted_file = text_of(Text5),
            .rate_date = Text6->text().trimmed().toStdString()};
}

void Adjusment_Symbol::Import() {
    BoxPrompter p(this);
    // The wait cursor is set before the try and cleared after the catch. That way it is reset
    // whether the import finishes, reports not done, or throws.
    setCursor(Qt::WaitCursor);
    try {
        auto r = contracts::SymbolCloseImport(s_, input(), p);
        // When the import did not finish, focus moves to the first blank key field, checking trade
        // date before symbol. If both are filled, focus stays where it was.
        if (!r.done) {
            if (Text1->text().trimmed().isEmpty()) Text1->setFocus();
            else if (Text4->text().trimmed().isEmpty()) Text4->setFocus();
        }
    } catch (...) {
        ShowCurrentError(this);
    }
    unsetCursor();
}

void Adjusment_Symbol::showdata() {
    try {
        // Parsing and the query both run before the grid is touched, so an exception from either
        // lands in the catch and leaves the previous listing on screen.
        auto rows = contracts::ShowSymbolClose(s_, ParseDate(Text1->text().trimmed().toStdString()));
        // The row count follows the result size. A shorter result trims an older, longer listing,
        // and an empty result leaves no rows.
        Grid1->setRowCount(int(rows.size()));
        for (int i = 0; i < int(rows.size()); ++i) {
            const auto& r = rows[size_t(i)];
            int c = 0;
            // This pointer list fixes the column order and has to match the ten header labels,
            // with c running from 0 to 9.
            for (const std::string* v : {&r.pdate, &r.code, &r.filetype, &r.instr_type, &r.symbol, &r.expdate,
                                         &r.strikeprice, &r.opttype, &r.qty, &r.price})
                Grid1->setItem(i, c++, new QTableWidgetItem(q(*v)));
        }
        Grid1->resizeColumnsToContents();
    } catch (...) {
        ShowCurrentError(this);
    }
}

// ---- FOAdjustment ----

FOAdjustment::FOAdjustment(Session& s, const QString& main_exchange, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("FOAdjustment");
    setWindowTitle("Adjustment on F&O COntracts");
    Combo4 = named(new QComboBox, "Combo4");
    // The server date is read once and seeds both dates. Effective date is that day and ex date is
    // the next calendar day, so the last day of a month rolls over to the 1st of the next.
    const db::Date server = GetServerDate(s);
    Text1 = date_box("Text1", this, q(format_date(server)));
    Text2 = date_box("Text2", this, q(format_date(db::Date{std::chrono::sys_days(server) + std::chrono::days(1)})));
    Text3 = named(new QLineEdit, "Text3");
    Combo1 = operation_list("Combo1");
    Text4 = named(new QLineEdit, "Text4");
    Combo2 = operation_list("Combo2");
    Text5 = named(new QLineEdit, "Text5");
    // The instrument list is filled by fill_symbols below. The three combos after it hold the
    // expiry chosen for each new lot size, and FillExpiries fills them.
    Combo3 = named(new QComboBox, "Combo3");
    Text6 = named(new QLineEdit, "Text6");
    Combo5 = named(new QComboBox, "Combo5");
    Text7 = named(new QLineEdit, "Text7");
    Combo6 = named(new QComboBox, "Combo6");
    Text8 = named(new QLineEdit, "Text8");
    Combo7 = named(new QComboBox, "Combo7");
    Check2 = named(new QCheckBox("Custodian Trades Only"), "Check2");
    Check1 = named(new QCheckBox("Cancel Transfer"), "Check1");
    Command1 = named(new QPushButton("Proceed(F9)"), "Command1");
    Command2 = named(new QPushButton("Exit(Esc)"), "Command2");

    // Filling the symbols clears Combo3 and leaves no item selected. currentTextChanged is
    // connected only later, so no expiry lookup runs during construction.
    fill_symbols(s, {Combo3});
    fill_task_exchange_combo(s, Combo4, main_exchange);

    auto* form = new QFormLayout(this);
    auto pair = [](QWidget* a, QWidget* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(b);
        return h;
    };
    form->addRow("Exchange", Combo4);
    form->addRow("Adjustment Effective Date", Text1);
    form->addRow("Adjustment EX Date(B/F Sauda)", Text2);
    form->addRow("Adjustment Factor of Strike/Clos Price", pair(Text3, Combo1));
    form->addRow("Adjustment Factor of Qty", pair(Text4, Combo2));
    form->addRow("Old Lot Size", Text5);
    form->addRow("Instrument Name", Combo3);
    form->addRow("New Lot Size", pair(Text6, Combo5));
    form->addRow("New Lot Size 2", pair(Text7, Combo6));
    form->addRow("New Lot Size 3", pair(Text8, Combo7));
    form->addRow(Check2);
    form->addRow(Check1);
    form->addRow(pair(Command1, Command2));

    // Changing the instrument refills all three expiry lists. Picking in the first or second list
    // refills only the lists after it, so earlier picks stay. Because activated fires only on user
    // choice, the programmatic refills do not trigger one another.
    connect(Combo3, &QComboBox::currentTextChanged, this, [this] { FillExpiries(0); });
    connect(Combo5, &QComboBox::activated, this, [this] { FillExpiries(1); });
    connect(Combo6, &QComboBox::activated, this, [this] { FillExpiries(2); });
    connect(Command1, &QPushButton::clicked, this, &FOAdjustment::Proceed);
    exit_keys(this, Command1, Command2);
}

// Rebuilds each list from `from` onward using the symbol's expiries, leaving out any date that is
// current in an earlier list, so one expiry cannot be picked twice. Example: with expiries A, B
// and C and A picked first, FillExpiries(1) gives B and C to the second list. The third list also
// gets B and C, because the second was just reset to no selection. Picking B there then runs
// FillExpiries(2), which leaves only C in the third.
void FOAdjustment::FillExpiries(int from) {
    try {
        // With no instrument there is nothing to look up, and the lists keep their current
        // contents.
        if (Combo3->currentText().isEmpty()) return;
        // Expiries are looked up against the effective date in Text1. Editing that date does not
        // refresh the lists by itself; they refresh only when the instrument or an earlier expiry
        // changes.
        auto expiries = contracts::SymbolExpiries(s_, text_of(Combo3), ParseDate(Text1->text().trimmed().toStdString()));
        QComboBox* lists[] = {Combo5, Combo6, Combo7};
        for (int i = from; i < 3; ++i) {
            lists[i]->clear();
            for (const auto& d : expiries) {
                const QString e = q(format_date(d));
                bool taken = false;
                for (int k = 0; k < i; ++k) taken = taken || lists[k]->currentText() == e;
                if (!taken) lists[i]->addItem(e);
            }
            // Each rebuilt list starts unselected, so it excludes nothing from the lists after it
            // until the user picks a date.
            lists[i]->setCurrentIndex(-1);
        }
    } catch (...) {
        ShowCurrentError(this);
    }
}

contracts::AdjustmentInput FOAdjustment::input() const {
    contracts::AdjustmentInput in{.exchange = text_of(Combo4),
                                  .effective_date = Text1->text().trimmed().toStdString(),
                                  .ex_date = Text2->text().trimmed().toStdString(),
                                  .price_factor = text_of(Text3),
                                  .price_op = text_of(Combo1),
                                  .qty_factor = text_of(Text4),
                                  .qty_op = text_of(Combo2),
                                  .old_lot = text_of(Text5),
                                  .symbol = text_of(Combo3),
                                  .custodian = Check2->isChecked(),
                                  .cancel = Check1->isChecked()};
    // The three new lot rows pair each lot size box with its expiry list, in screen order.
    in.new_lots = {{{text_of(Text6), text_of(Combo5)}, {text_of(Text7), text_of(Combo6)}, {text_of(Text8), text_of(Combo7)}}};
    return in;
}

void FOAdjustment::Proceed() {
    BoxPrompter p(this);
    // The cursor is handled as in Import: set before the try and cleared after the catch on every
    // path.
    setCursor(Qt::WaitCursor);
    try {
        // The result is not inspected here, and only a thrown error is shown by this window.
        contracts::AdjustContracts(s_, input(), p);
    } catch (...) {
        ShowCurrentError(this);
    }
    unsetCursor();
}

// ---- FOSymbolChng ----

FOSymbolChng::FOSymbolChng(Session& s, const QString& main_exchange, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("FOSymbolChng");
    setWindowTitle("F&O Symbol Change");
    Combo5 = named(new QComboBox, "Combo5");
    const db::Date server = GetServerDate(s);
    Text1 = date_box("Text1", this, q(format_date(server)));
    Combo3 = named(new QComboBox, "Combo3");
    Text2 = date_box("Text2", this, q(format_date(db::Date{std::chrono::sys_days(server) + std::chrono::days(1)})));
    Combo4 = named(new QComboBox, "Combo4");
    // Factors default to 1, with Multiply for price and Divide for quantity. Proceeding without
    // edits therefore leaves prices and quantities as they are (p×1, q÷1).
    Text3 = named(new QLineEdit("1"), "Text3");
    Combo1 = operation_list("Combo1");
    Combo1->setCurrentText("Multiply");
    Text4 = named(new QLineEdit("1"), "Text4");
    Combo2 = operation_list("Combo2");
    Combo2->setCurrentText("Divide");
    Check2 = named(new QCheckBox("Custodian Trades"), "Check2");
    Check1 = named(new QCheckBox("Cancel Transfer"), "Check1");
    Command1 = named(new QPushButton("Proceed(F9)"), "Command1");
    Command2 = named(new QPushButton("Exit(Esc)"), "Command2");

    // The old-symbol and new-symbol lists are filled from one fetched symbol list.
    fill_symbols(s, {Combo3, Combo4});
    fill_task_exchange_combo(s, Combo5, main_exchange);

    auto* top = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    // The menu's single action opens the Symbol Close window through OpenSymbolClose.
    auto* adjustfile = menu->addAction("Adjustment Symbol File");
    adjustfile->setObjectName("adjustfile");
    top->setMenuBar(menu);
    auto* form = new QFormLayout;
    auto pair = [](QWidget* a, QWidget* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(b);
        return h;
    };
    form->addRow("Exchange", Combo5);
    // Effective date is paired with the old symbol and ex date with the new symbol, matching the
    // fields in input().
    form->addRow("Adjustment Effective Date", pair(Text1, Combo3));
    form->addRow("Adjustment EX Date(B/F Sauda)", pair(Text2, Combo4));
    form->addRow("Adjustment Factor of Strike/Clos Price", pair(Text3, Combo1));
    form->addRow("Adjustment Factor of Qty", pair(Text4, Combo2));
    form->addRow(Check2);
    form->addRow(Check1);
    form->addRow(pair(Command1, Command2));
    top->addLayout(form);

    connect(adjustfile, &QAction::triggered, this, &FOSymbolChng::OpenSymbolClose);
    connect(Command1, &QPushButton::clicked, this, &FOSymbolChng::Proceed);
    exit_keys(this, Command1, Command2);
}

contracts::SymbolChangeInput FOSymbolChng::input() const {
    return {.exchange = text_of(Combo5),
            .effective_date = Text1->text().trimmed().toStdString(),
            .old_symbol = text_of(Combo3),
            .ex_date = Text2->text().trimmed().toStdString(),
            .new_symbol = text_of(Combo4),
            .price_factor = text_of(Text3),
            .price_op = text_of(Combo1),
            .qty_factor = text_of(Text4),
            .qty_op = text_of(Combo2),
            .custodian = Check2->isChecked(),
            .cancel = Check1->isChecked()};
}

void FOSymbolChng::Proceed() {
    BoxPrompter p(this);
    setCursor(Qt::WaitCursor);
    try {
        auto r = contracts::ChangeSymbol(s_, input(), p);
        // When the change did not finish but both symbols are chosen, focus returns to the
        // effective date. If either symbol is missing, focus stays where it was.
        if (!r.done && !text_of(Combo3).empty() && !text_of(Combo4).empty()) Text1->setFocus();
    } catch (...) {
        ShowCurrentError(this);
    }
    unsetCursor();
}

void FOSymbolChng::OpenSymbolClose() {
    // symbol_close_ is a QPointer, so it reads as null once the window has closed and deleted
    // itself, and a fresh window is built. While the window is alive, it is only shown again and
    // raised.
    if (!symbol_close_) {
        // The window is created without a parent, so it opens as its own top-level window rather
        // than inside this form.
        symbol_close_ = new Adjusment_Symbol(s_);
        symbol_close_->setAttribute(Qt::WA_DeleteOnClose);
    }
    symbol_close_->show();
    symbol_close_->raise();
}

}  // namespace tarvex::ui
