/*
 * Four small master windows that read their form fields, call the contracts functions on the
 * shared Session, and write the results back into the widgets. contspec edits the B and R codes of
 * an index type, symbol and expiry. FrmInstrumentMaster edits the lot size of an instrument type.
 * SCRIPMAIN edits scrip details by code. RateEntry_New lists closing rates in a grid and writes
 * back the edited prices. Every database call sits in a try block that reports failures through
 * ShowCurrentError and leaves the window open. Saves and deletes hand a BoxPrompter to the
 * contracts layer for messages and confirmations.
 */
#include "masters/ui/contract_master_windows.h"

#include "common/db/primitives.h"
#include "common/ui/box_prompter.h"
#include "common/ui/form_controls.h"
#include "common/ui/pick_list.h"
#include "common/ui/show_error.h"
#include "masters/contracts/contract_masters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace tarvex::ui {

namespace {

using masters::ui::q;

std::string trimmed(const QLineEdit* e) { return e->text().trimmed().toStdString(); }

// Returns a layout with no parent. The caller must add it to a parent layout, which then owns it.
QHBoxLayout* row_of(std::initializer_list<QWidget*> widgets) {
    auto* h = new QHBoxLayout;
    for (auto* w : widgets) h->addWidget(w);
    return h;
}

// Clears the combo first, so refilling never duplicates entries. distinct is passed straight to
// InstrumentTypes.
void fill_instrument_types(Session& s, QComboBox* combo, bool distinct) {
    combo->clear();
    for (const auto& t : contracts::InstrumentTypes(s, distinct)) combo->addItem(q(t));
}

}  // namespace

// ---- contspec ----

contspec::contspec(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("contspec");
    setWindowTitle("Contract Specification");
    Combo1 = named(new QComboBox, "Combo1");
    Text1 = code_box("Text1", this);
    Text2 = code_box("Text2", this);
    Text3 = named(new QLineEdit, "Text3");
    Text3->setReadOnly(true);
    BCODE = code_box("BCODE", this);
    RCODE = code_box("RCODE", this);
    Command1 = named(new QPushButton("..."), "Command1");
    Command1->setToolTip("Instrument Help");
    Command2 = named(new QPushButton("Refresh"), "Command2");
    Command3 = named(new QPushButton("Exit"), "Command3");
    Command4 = named(new QPushButton("Delete"), "Command4");
    Command5 = named(new QPushButton("Save"), "Command5");
    try {
        // A failure here leaves Combo1 empty, but the rest of the window is still built.
        fill_instrument_types(s, Combo1, false);
    } catch (...) {
        ShowCurrentError(this);
    }

    auto* top = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    auto* ctt = menu->addAction("CONT CTT");
    top->setMenuBar(menu);
    auto* form = new QFormLayout;
    form->addRow("Index Type", row_of({Combo1, Command1}));
    form->addRow("Underlying Symbol", Text1);
    form->addRow("Expiry Date", Text2);
    form->addRow("Contract Name", Text3);
    form->addRow("B Code", BCODE);
    form->addRow("R Code", RCODE);
    top->addLayout(form);
    top->addLayout(row_of({Command5, Command4, Command2, Command3}));

    connect(Command1, &QPushButton::clicked, this, [this] {
        try {
            // The pick list is filtered by the index type currently in Combo1. Cancelling returns
            // with no field changed.
            auto r = PickListDialog::pick(this, s_, "inshelp", {{"conttype", Combo1->currentText().toStdString()}});
            if (!r) return;
            Text1->setText(q((*r)["V_Symbol"]));
            Text2->setText(q((*r)["v_expdate"]));
            // Loads the codes before the name is built, so B Code, R Code and Contract Name all
            // describe the picked symbol and expiry.
            getcontdata();
            Text3->setText(q(contracts::ContractSpecName(Combo1->currentText().toStdString(), trimmed(Text1),
                                                         trimmed(Text2))));
        } catch (...) {
            ShowCurrentError(this);
        }
    });
    connect(Text2, &QLineEdit::editingFinished, this, [this] {
        // Fetches only for a non-empty, valid expiry and a filled symbol. Otherwise the code boxes
        // keep their current text.
        if (Text2->text().trimmed().isEmpty() || !ValidateDateTextBox(Text2)) return;
        if (!Text1->text().trimmed().isEmpty()) getcontdata();
    });
    connect(Command5, &QPushButton::clicked, this, &contspec::Save);
    connect(Command4, &QPushButton::clicked, this, &contspec::Delete);
    connect(Command2, &QPushButton::clicked, this, &contspec::Refresh);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(ctt, &QAction::triggered, this, [this] { open_other_window(open_window, this, "ContCSTT"); });
}

// Looks up the codes for the current index type, trimmed symbol and trimmed expiry. The boxes are
// overwritten only when codes are found, so earlier text stays when there is no match.
void contspec::getcontdata() {
    try {
        if (auto codes = contracts::GetContractCodes(s_, Combo1->currentText().toStdString(), trimmed(Text1),
                                                     trimmed(Text2))) {
            BCODE->setText(q(codes->bcode));
            RCODE->setText(q(codes->rcode));
        }
    } catch (...) {
        ShowCurrentError(this);
    }
}

void contspec::Save() {
    BoxPrompter p(this);
    try {
        // Symbol and expiry are trimmed, but the B and R codes are sent as typed.
        contracts::SaveContractCodes(s_,
                                     {Combo1->currentText().toStdString(), trimmed(Text1), trimmed(Text2),
                                      BCODE->text().toStdString(), RCODE->text().toStdString()},
                                     p);
        // Clears the form after any call that returns without throwing. The return value of
        // SaveContractCodes is not checked here.
        Refresh();
    } catch (...) {
        ShowCurrentError(this);
    }
}

void contspec::Delete() {
    // Does nothing unless both symbol and expiry are filled. No confirmation is asked here, and
    // the index type is not passed, so the delete is keyed on symbol and expiry alone.
    if (trimmed(Text1).empty() || trimmed(Text2).empty()) return;
    try {
        contracts::DeleteSymbolExpiry(s_, trimmed(Text1), trimmed(Text2));
        Refresh();
    } catch (...) {
        ShowCurrentError(this);
    }
}

void contspec::Refresh() {
    // Combo1 keeps its selection, so the next entry starts with the same index type.
    for (auto* e : {Text1, Text2, Text3, BCODE, RCODE}) e->clear();
}

// ---- FrmInstrumentMaster ----

FrmInstrumentMaster::FrmInstrumentMaster(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("FrmInstrumentMaster");
    setWindowTitle("Instrument Master ");
    Text1 = code_box("Text1", this);
    // The instrument type is capped at 10 characters.
    Text1->setMaxLength(10);
    Text2 = named(new QLineEdit, "Text2");
    Text2->setMaxLength(4);
    // Allows digits only, up to 4 of them. The lot size is therefore 0 to 9999 or empty.
    Text2->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), Text2));
    masters::ui::enter_moves_on(Text2, this);
    Command1 = named(new QPushButton("&Save (F9)"), "Command1");
    Command2 = named(new QPushButton("E&xit (Esc)"), "Command2");

    auto* top = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    auto* option = menu->addMenu("Option");
    auto* m_save = option->addAction("Save");
    m_save->setObjectName("m_save");
    m_save->setShortcut(Qt::Key_F9);
    auto* m_exit = option->addAction("Exit");
    m_exit->setObjectName("m_exit");
    top->setMenuBar(menu);
    auto* form = new QFormLayout;
    form->addRow("Instrument Type", Text1);
    form->addRow("Lot Size", Text2);
    top->addLayout(form);
    top->addLayout(row_of({Command1, Command2}));

    connect(Text1, &QLineEdit::editingFinished, this, [this] {
        if (Text1->text().isEmpty()) return;
        try {
            // value_or("") blanks the lot size when the type has none, so an old value cannot be
            // saved under a new type.
            Text2->setText(q(contracts::InstrumentLotSize(s_, Text1->text().toStdString()).value_or("")));
        } catch (...) {
            ShowCurrentError(this);
        }
    });
    connect(Command1, &QPushButton::clicked, this, &FrmInstrumentMaster::Save);
    connect(m_save, &QAction::triggered, this, &FrmInstrumentMaster::Save);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(m_exit, &QAction::triggered, this, &QWidget::close);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });
}

void FrmInstrumentMaster::Save() {
    BoxPrompter p(this);
    try {
        if (!contracts::SaveInstrument(s_, Text1->text().toStdString(), Text2->text().toStdString(), p))
            (trimmed(Text1).empty() ? Text1 : Text2)->setFocus();
    } catch (...) {
        ShowCurrentError(this);
    }
}

// ---- SCRIPMAIN ----

SCRIPMAIN::SCRIPMAIN(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("SCRIPMAIN");
    setWindowTitle("Scrip Maintenance Detail ( F & O Segment)");
    Text1 = code_box("Text1", this);
    Text2 = named(new QLineEdit, "Text2");
    Text3 = named(new QLineEdit, "Text3");
    Text4 = named(new QLineEdit, "Text4");
    // Series is capped at 2 characters.
    Text4->setMaxLength(2);
    Text5 = named(new QLineEdit, "Text5");
    Text6 = named(new QLineEdit, "Text6");
    Command1 = named(new QPushButton("F4"), "Command1");
    Command2 = named(new QPushButton("Save"), "Command2");
    Command3 = named(new QPushButton("Delete"), "Command3");
    Command5 = named(new QPushButton("Clear"), "Command5");
    Command4 = named(new QPushButton("Exit"), "Command4");

    auto* top = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    auto* options = menu->addMenu("&Options");
    auto* m_schelp = options->addAction("Scrip Help");
    m_schelp->setObjectName("m_schelp");
    m_schelp->setShortcut(Qt::Key_F4);
    auto* m_var_imp = menu->addAction("Var Margin Import");
    m_var_imp->setObjectName("m_var_imp");
    top->setMenuBar(menu);
    auto* form = new QFormLayout;
    form->addRow("Scrip Code", row_of({Text1, Command1, Text2}));
    form->addRow("Symbol", Text3);
    form->addRow("Series", Text4);
    form->addRow("ISIN Code", Text5);
    form->addRow("Variance %", Text6);
    top->addLayout(form);
    top->addLayout(row_of({Command2, Command3, Command5, Command4}));

    // Leaving the code box loads that scrip, or blanks the other fields when none is found.
    connect(Text1, &QLineEdit::editingFinished, this, &SCRIPMAIN::showscrip);
    connect(Command1, &QPushButton::clicked, this, &SCRIPMAIN::ScripHelp);
    connect(m_schelp, &QAction::triggered, this, &SCRIPMAIN::ScripHelp);
    connect(Command2, &QPushButton::clicked, this, &SCRIPMAIN::Save);
    connect(Command3, &QPushButton::clicked, this, &SCRIPMAIN::Delete);
    connect(Command5, &QPushButton::clicked, this, &SCRIPMAIN::Clear);
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
    connect(m_var_imp, &QAction::triggered, this, [this] { open_other_window(open_window, this, "varimp"); });
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });
    // Starts with every field empty.
    Clear();
}

void SCRIPMAIN::showscrip() {
    try {
        auto sc = contracts::ShowScrip(s_, Text1->text().toStdString());
        // When no scrip matches, all five fields are cleared, so nothing from the previous scrip
        // stays on screen.
        Text2->setText(sc ? q(sc->name) : QString());
        Text3->setText(sc ? q(sc->symbol) : QString());
        Text4->setText(sc ? q(sc->series) : QString());
        Text5->setText(sc ? q(sc->isin) : QString());
        Text6->setText(sc ? q(sc->variance) : QString());
    } catch (...) {
        ShowCurrentError(this);
    }
}

void SCRIPMAIN::ScripHelp() {
    auto r = PickListDialog::pick(this, s_, "frmscriphelp");
    // A cancelled pick clears the code, and showscrip still runs with it.
    Text1->setText(r ? q((*r)["s_code"]) : QString());
    showscrip();
}

void SCRIPMAIN::Save() {
    BoxPrompter p(this);
    try {
        contracts::Scrip sc{Text1->text().toStdString(), Text2->text().toStdString(), Text3->text().toStdString(),
                            Text4->text().toStdString(), Text5->text().toStdString(), Text6->text().toStdString()};
        // Clears the form only when SaveScrip reports success, so a refused save keeps the typed
        // data for correction.
        if (contracts::SaveScrip(s_, sc, p)) Clear();
    } catch (...) {
        ShowCurrentError(this);
    }
}

void SCRIPMAIN::Delete() {
    BoxPrompter p(this);
    try {
        if (contracts::DeleteScrip(s_, Text1->text().toStdString(), p)) Clear();
    } catch (...) {
        ShowCurrentError(this);
    }
}

void SCRIPMAIN::Clear() {
    for (auto* e : {Text1, Text2, Text3, Text4, Text5, Text6}) e->clear();
}

// ---- RateEntry_New ----

RateEntry_New::RateEntry_New(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("RateEntry_New");
    setWindowTitle("Closing Rate Entry");
    // Trade Date starts at today's date.
    Text2 = code_box("Text2", this, q(format_date(today())));
    Combo1 = named(new QComboBox, "Combo1");
    Text1 = code_box("Text1", this);
    Command4 = named(new QPushButton("..."), "Command4");
    Check1 = named(new QCheckBox("Remove Closing Price"), "Check1");
    Command1 = named(new QPushButton("&Show"), "Command1");
    Command2 = named(new QPushButton("&Update"), "Command2");
    Command3 = named(new QPushButton("&Exit"), "Command3");
    Grid1 = named(new QTableWidget(0, 5), "Grid1");
    Grid1->setHorizontalHeaderLabels({"Symbol", "Expirydate", "ClosPrice", "Type", "Stk.Price"});
    try {
        fill_instrument_types(s, Combo1, false);
        // Leaves no index selected at first, so currentText and the filter's index start empty.
        Combo1->setCurrentIndex(-1);
    } catch (...) {
        ShowCurrentError(this);
    }

    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow("Trade Date", Text2);
    form->addRow("Index", Combo1);
    form->addRow("Symbol", row_of({Text1, Command4}));
    form->addRow(Check1);
    top->addLayout(form);
    top->addLayout(row_of({Command1, Command2, Command3}));
    top->addWidget(Grid1);

    connect(Text2, &QLineEdit::editingFinished, this, [this] { ValidateDateTextBox(Text2); });
    // Fires on every change, typed or set by the pick list below, so each keystroke reloads the
    // grid.
    connect(Text1, &QLineEdit::textChanged, this, &RateEntry_New::Show);
    connect(Command4, &QPushButton::clicked, this, [this] {
        if (auto r = PickListDialog::pick(this, s_, "symbolhelp")) Text1->setText(q((*r)["V_Symbol"]));
    });
    connect(Command1, &QPushButton::clicked, this, &RateEntry_New::Show);
    connect(Command2, &QPushButton::clicked, this, &RateEntry_New::Update);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
}

contracts::RateEntryFilter RateEntry_New::filter() const {
    return {.date = ParseDate(Text2->text().trimmed().toStdString()),
            .index = Combo1->currentText().toStdString(),
            .symbol = Text1->text().trimmed().toStdString()};
}

void RateEntry_New::Show() {
    BoxPrompter p(this);
    try {
        shown_ = contracts::ShowClosingRates(s_, filter(), Check1->isChecked(), p);
        // Unticks Remove Closing Price after each use, so the removal applies to one Show only and
        // is not repeated by later keystrokes.
        Check1->setChecked(false);
        Grid1->setRowCount(int(shown_.size()));
        static const char* kMon[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        for (int i = 0; i < int(shown_.size()); ++i) {
            const auto& r = shown_[size_t(i)];
            // Formats the expiry as day-month-year: day 5 of month 3 gives "05-Mar-" followed by
            // the year padded to four digits. The month is 1-based, hence the -1 into kMon.
            const std::string expiry = fmt::format("{:02d}-{}-{:04d}", unsigned(r.expiry.day()),
                                                   kMon[unsigned(r.expiry.month()) - 1], int(r.expiry.year()));
            const std::string cells[] = {r.symbol, expiry, r.closprice, r.optiontype, r.strikeprice};
            for (int c = 0; c < 5; ++c) {
                auto* item = new QTableWidgetItem(q(cells[c]));
                // Only the ClosPrice column (2) is editable.
                if (c != 2) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                Grid1->setItem(i, c, item);
            }
        }
    } catch (...) {
        ShowCurrentError(this);
    }
}

void RateEntry_New::Update() {
    BoxPrompter p(this);
    try {
        // Works on a copy of shown_ and takes each row's price from column 2. The loop stops at
        // the shorter of shown_ and the grid, and a row with no item keeps the price that was
        // shown. The grid is not reloaded afterwards.
        auto rows = shown_;
        for (int i = 0; i < int(rows.size()) && i < Grid1->rowCount(); ++i)
            if (auto* item = Grid1->item(i, 2)) rows[size_t(i)].closprice = item->text().toStdString();
        contracts::UpdateClosingRates(s_, filter(), rows, p);
    } catch (...) {
        ShowCurrentError(this);
    }
}

}  // namespace tarvex::ui
