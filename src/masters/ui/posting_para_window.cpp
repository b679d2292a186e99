/*
 * Edits two kinds of per-exchange settings in dialogs. Posting_Para shows Y/N flags described by
 * kFlags, which pairs each combo with a PostingParams member, so showdata and Save copy all flags
 * in one loop each way. It also holds a pro code, client type, clearing house and dates. Its Save
 * button is enabled only after the administrator's password has been typed, and that password is
 * passed with the save. Tax_Detail edits one tax head chosen by exchange and tax type: load fills
 * the boxes from LoadTaxHead, and Save sends them to SaveTaxHead.
 */
#include "masters/ui/posting_para_window.h"

#include "common/ui/show_error.h"
#include "common/lookups/master_lookups.h"
#include "users/passwords.h"
#include "masters/ui/params_prompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace tarvex::masters::ui {

namespace {

// "Y" is the first item, so each flag shows Y until a row is loaded.
QComboBox* yn_list(const char* name) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->addItems({"Y", "N"});
    return c;
}

QLineEdit* line(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    return e;
}

// Unlike the expiry window, an empty box is also passed to ValidateDateTextBox on leaving.
void check_date_on_leave(QLineEdit* e, QWidget* parent) {
    QObject::connect(e, &QLineEdit::editingFinished, parent, [e] { ValidateDateTextBox(e); });
}

// member points at a std::string field of PostingParams, so row.*member reads and in.*member
// writes the same field for a given combo. For example, "Combo1" maps to BROKONINTEXAS.
struct FlagBox {
    const char* control;
    const char* caption;
    std::string params::PostingParams::*member;
};

// Nine flag combos. Combo5 is the exchange and is not in this table.
const FlagBox kFlags[] = {
    {"Combo1", "Brok in Interim EX/AS", &params::PostingParams::BROKONINTEXAS},
    {"Combo2", "Trxn Charges in Interim EX/AS", &params::PostingParams::NSETAXONINTEXAS},
    {"Combo3", "Stampduty in Interim EX/AS", &params::PostingParams::STAMPONINTEXAS},
    {"Combo4", "Stampduty from TAX MASTER", &params::PostingParams::FOSTAMPINTAXMST},
    {"Combo6", "TAX2 on StrikePrice", &params::PostingParams::TAX2ONSTK},
    {"Combo7", "TAX2 on FUTEXP From Partymst", &params::PostingParams::TAX2ONFUTEXP},
    {"Combo8", "Ignore Partymst Y/N Flag For Taxes", &params::PostingParams::IGN_PARTY_TAXES_FO},
    {"Combo9", "Trnx Tax From Tax Master", &params::PostingParams::TRNX_TAXMST},
    {"Combo10", "ES/AS trade From Position File", &params::PostingParams::ESAS_POS},
};

}  // namespace

Posting_Para::Posting_Para(Session& s, const std::string& current_exchange, QWidget* parent)
    : QDialog(parent), s_(s) {
    setObjectName("Posting_Para");
    setWindowTitle("Posting Parameters");
    auto* form = new QFormLayout(this);
    Combo5 = new QComboBox;
    Combo5->setObjectName("Combo5");
    form->addRow("Exchange", Combo5);
    for (const auto& f : kFlags) {
        // flags_ keys each combo by its control name for the load and save loops.
        flags_[f.control] = yn_list(f.control);
        form->addRow(f.caption, flags_[f.control]);
    }
    Text2 = line("Text2");
    Text2->setMaxLength(10);
    upper_as_typed(Text2);
    enter_moves_on(Text2, this);
    form->addRow("Pro COde for ES/AS Record", Text2);
    Option1 = new QRadioButton("ClientCode");
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("ShortCode");
    Option2->setObjectName("Option2");
    auto* type_row = new QHBoxLayout;
    type_row->addWidget(Option1);
    type_row->addWidget(Option2);
    form->addRow("Client Type", type_row);
    Combo11 = new QComboBox;
    Combo11->setObjectName("Combo11");
    Combo11->addItems({"NFO", "BFO", "MFO"});
    form->addRow("CLEARING HOUSE", Combo11);
    Text3 = line("Text3");
    form->addRow("CLEARING HOUSE START DATE", Text3);
    Text4 = line("Text4");
    Text5 = line("Text5");
    auto* bank_row = new QHBoxLayout;
    bank_row->addWidget(Text4);
    bank_row->addWidget(Text5);
    form->addRow("BankNifty Trxn Tx Applied Date", bank_row);
    for (auto* e : {Text3, Text4, Text5}) check_date_on_leave(e, this);
    Text1 = line("Text1");
    Text1->setEchoMode(QLineEdit::Password);
    form->addRow("Admin Pass.", Text1);
    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton("Save");
    Command1->setObjectName("Command1");
    Command1->setEnabled(false);
    auto* Command2 = new QPushButton("Exit(Esc)");
    Command2->setObjectName("Command2");
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    form->addRow(buttons);

    // The gate: Save stays enabled once the administrator's password was typed.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The password is checked at each keystroke until it matches. Once Save is enabled, later
        // edits are not checked, and gate_password_ keeps the text that matched.
        if (Command1->isEnabled()) return;
        try {
            if (users::IsAdminPassword(s_, t.toStdString())) {
                gate_password_ = t.toStdString();
                Command1->setEnabled(true);
            }
        } catch (...) {
            tarvex::ui::ShowCurrentError(this);
        }
    });
    connect(Command1, &QPushButton::clicked, this, &Posting_Para::Save);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing another exchange reloads the boxes.
    connect(Combo5, &QComboBox::activated, this, &Posting_Para::showdata);

    try {
        fill_exchanges_then_nfo(s_, Combo5);
        Combo5->setCurrentText(q(current_exchange.empty() ? "NFO" : current_exchange));
        showdata();
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

void Posting_Para::showdata() {
    try {
        auto row = params::LoadPostingParams(s_, text_of(Combo5));
        if (!row) return;  // no row: the boxes keep what they show
        // A stored value other than Y or N matches no item, so that combo keeps its previous
        // choice.
        for (const auto& f : kFlags) flags_[f.control]->setCurrentText(q((*row).*f.member));
        Text2->setText(q(row->ESAS_PRO));
        (row->client_code ? Option1 : Option2)->setChecked(true);
        Combo11->setCurrentText(q(row->CL_HOUSE_FO));
        Text3->setText(q(row->CL_STARTDATE_FO));
        Text4->setText(q(row->BANKNIFTY_STARTDATE));
        Text5->setText(q(row->BANKNIFTY_ENDDATE));
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

void Posting_Para::Save() {
    params::PostingParams in;
    for (const auto& f : kFlags) in.*f.member = text_of(flags_[f.control]);
    in.ESAS_PRO = text_of(Text2);
    // If neither radio is checked, this gives false, the same as ShortCode.
    in.client_code = Option1->isChecked();
    in.CL_HOUSE_FO = text_of(Combo11);
    in.CL_STARTDATE_FO = text_of(Text3);
    in.BANKNIFTY_STARTDATE = text_of(Text4);
    in.BANKNIFTY_ENDDATE = text_of(Text5);
    BoxPrompter p(this);
    try {
        // Save is reachable only after the gate, so gate_password_ holds the matched text here.
        params::SavePostingParams(s_, text_of(Combo5), in, gate_password_, p);
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

// Builds the tax head form, fills the exchange list from TaxHeadExchanges, and ends with Refresh,
// which selects FO and TAX1 and loads them.
Tax_Detail::Tax_Detail(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("Tax_Detail");
    setWindowTitle("Tax Detail");
    auto* form = new QFormLayout(this);
    Combo1 = new QComboBox;
    Combo1->setObjectName("Combo1");
    for (const auto& t : params::kTaxTypes) Combo1->addItem(q(t));
    Combo2 = new QComboBox;
    Combo2->setObjectName("Combo2");
    Text1 = line("Text1");
    Text1->setMaxLength(15);
    Text2 = line("Text2");
    Text2->setMaxLength(10);
    Text3 = line("Text3");
    Text3->setMaxLength(10);
    // Only Narration and Control A/c turn to upper case and move on with Enter. Text3 does
    // neither.
    for (auto* e : {Text1, Text2}) {
        upper_as_typed(e);
        enter_moves_on(e, this);
    }
    auto* Command4 = new QPushButton("F3");
    Command4->setObjectName("Command4");
    Combo3 = yn_list("Combo3");
    Combo4 = yn_list("Combo4");
    Combo5 = yn_list("Combo5");
    form->addRow("Tax Type", Combo1);
    form->addRow("Exchange", Combo2);
    form->addRow("Narration", Text1);
    auto* ac_row = new QHBoxLayout;
    ac_row->addWidget(Text2);
    ac_row->addWidget(Command4);
    form->addRow("Control A/c", ac_row);
    form->addRow("STAX Control A/c", Text3);
    form->addRow("Round Off", Combo3);
    form->addRow("On Expiry", Combo4);
    form->addRow("GST", Combo5);
    auto* buttons = new QHBoxLayout;
    auto* Command1 = new QPushButton("SAVE(F9)");
    Command1->setObjectName("Command1");
    auto* Command3 = new QPushButton("Refresh(F2)");
    Command3->setObjectName("Command3");
    auto* Command2 = new QPushButton("EXIT(ESC)");
    Command2->setObjectName("Command2");
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    form->addRow(buttons);
    auto* menu = new QMenuBar(this);
    auto* options = menu->addMenu("&Options");
    // F3 and the Command4 button both open the client pick list. Leaving the list without a choice
    // empties Text2.
    options->addAction("Client Help", QKeySequence(Qt::Key_F3), this, [this] { pick_client_into(this, s_, Text2); });
    options->addAction("Save", QKeySequence(Qt::Key_F9), this, &Tax_Detail::Save);
    options->addAction("Refresh", QKeySequence(Qt::Key_F2), this, &Tax_Detail::Refresh);
    options->addAction("Exit", this, &QDialog::reject);
    form->setMenuBar(menu);
    connect(Command4, &QPushButton::clicked, this, [this] { pick_client_into(this, s_, Text2); });
    connect(Command1, &QPushButton::clicked, this, &Tax_Detail::Save);
    connect(Command3, &QPushButton::clicked, this, &Tax_Detail::Refresh);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Combo1, &QComboBox::activated, this, &Tax_Detail::load);
    // A non-empty code that PartyExists rejects shows "Invalid Code" and takes focus back once the
    // current focus change ends.
    connect(Text2, &QLineEdit::editingFinished, this, [this] {
        if (Text2->text().isEmpty()) return;
        try {
            if (!PartyExists(s_, text_of(Text2))) {
                BoxPrompter(this).validate("Invalid Code");
                QTimer::singleShot(0, Text2, [this] { Text2->setFocus(); });
            }
        } catch (...) {
            tarvex::ui::ShowCurrentError(this);
        }
    });
    try {
        for (const auto& e : params::TaxHeadExchanges(s_)) Combo2->addItem(q(e));
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
    Refresh();
}

void Tax_Detail::load() {
    try {
        // The head is read by exchange and tax type. Only a tax type choice or Refresh reloads it,
        // because changing Combo2 is not connected to load.
        auto h = params::LoadTaxHead(s_, text_of(Combo2), text_of(Combo1));
        Text1->setText(q(h.NARRATION));
        Text2->setText(q(h.CONTROLAC));
        Text3->setText(q(h.STAX_CONTROLAC_TAX3));
        Combo3->setCurrentText(q(h.ROUNDOFF));
        Combo4->setCurrentText(q(h.ONEXP));
        Combo5->setCurrentText(q(h.GST));
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

void Tax_Detail::Refresh() {
    // If "FO" is not among the exchanges, this fixed list keeps its current choice, and load uses
    // that exchange.
    Combo2->setCurrentText("FO");
    Combo1->setCurrentText("TAX1");
    load();
}

void Tax_Detail::Save() {
    params::TaxHead h{.EXCHANGE = text_of(Combo2), .TAXTYPE = text_of(Combo1), .NARRATION = text_of(Text1),
                      .CONTROLAC = text_of(Text2), .STAX_CONTROLAC_TAX3 = text_of(Text3),
                      .ROUNDOFF = text_of(Combo3), .ONEXP = text_of(Combo4), .GST = text_of(Combo5)};
    BoxPrompter p(this);
    std::string focus;
    try {
        // On success, Refresh returns the form to FO and TAX1. On refusal, focus goes to the child
        // widget whose object name SaveTaxHead put in focus, for example "Text2".
        if (params::SaveTaxHead(s_, h, p, &focus)) Refresh();
        else if (auto* w = findChild<QWidget*>(q(focus))) w->setFocus();
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

}  // namespace tarvex::masters::ui
