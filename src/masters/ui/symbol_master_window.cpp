/*
 * Edits the lot size and MTM percentage of a symbol under an instrument type. Leaving the symbol
 * box, or choosing from the pick list, looks the pair up through contracts::SymbolData and fills
 * the two value boxes. Save sends all four boxes to contracts::SaveSymbol and clears the symbol
 * and value boxes on success.
 */
#include "masters/ui/symbol_master_window.h"

#include "common/ui/box_prompter.h"
#include "common/ui/pick_list.h"
#include "common/ui/show_error.h"
#include "masters/contracts/contract_masters.h"
#include "masters/ui/contract_ui_support.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::ui {

using masters::ui::q;

SymbolMst::SymbolMst(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("SymbolMst");
    setWindowTitle("Symbol Master");
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Text1 = code_box("Text1", this);
    Command1 = named(new QPushButton("..."), "Command1");
    Text2 = named(new QLineEdit, "Text2");
    Text3 = named(new QLineEdit, "Text3");
    Command2 = named(new QPushButton("&Save"), "Command2");
    Command3 = named(new QPushButton("&Refresh"), "Command3");
    Command4 = named(new QPushButton("&Exit"), "Command4");
    try {
        for (const auto& t : contracts::InstrumentTypes(s, true)) Combo1->addItem(q(t));
    } catch (...) {
        ShowCurrentError(this);
    }
    // Starts with an empty Index text, so the user picks or types the type.
    Combo1->setCurrentText({});

    auto* form = new QFormLayout;
    auto* symbol = new QHBoxLayout;
    symbol->addWidget(Text1);
    symbol->addWidget(Command1);
    form->addRow("Index", Combo1);
    form->addRow("Symbol", symbol);
    form->addRow("Regular Lot", Text2);
    form->addRow("MTM %", Text3);
    auto* buttons = new QHBoxLayout;
    for (auto* b : {Command2, Command3, Command4}) buttons->addWidget(b);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);

    // Runs on Enter or when focus leaves; an empty symbol does no lookup and leaves the value
    // boxes as they were.
    connect(Text1, &QLineEdit::editingFinished, this, [this] {
        if (!Text1->text().isEmpty()) SymbolData(Combo1->currentText().toStdString(), Text1->text().toStdString());
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        // The pick list is filtered by the Index text as it stands. Its choice sets both boxes,
        // and the lookup is called directly because setText does not emit editingFinished.
        auto r = PickListDialog::pick(this, s_, "symbolhelp", {{"v_instype", Combo1->currentText().toStdString()}});
        if (!r) return;
        Combo1->setCurrentText(q((*r)["v_instype"]));
        Text1->setText(q((*r)["V_Symbol"]));
        SymbolData((*r)["v_instype"], (*r)["V_Symbol"]);
    });
    connect(Command2, &QPushButton::clicked, this, &SymbolMst::Save);
    connect(Command3, &QPushButton::clicked, this, &SymbolMst::Refresh);
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
}

void SymbolMst::SymbolData(const std::string& type, const std::string& symbol) {
    try {
        auto d = contracts::SymbolData(s_, type, symbol);
        // A pair with no stored row clears both value boxes, ready for a new entry.
        Text2->setText(d ? q(d->lotsize) : QString());
        Text3->setText(d ? q(d->mtmvalper) : QString());
    } catch (...) {
        ShowCurrentError(this);
    }
}

void SymbolMst::Save() {
    BoxPrompter p(this);
    try {
        // Refresh runs only when SaveSymbol reports success, so refused input stays on screen for
        // correction.
        if (contracts::SaveSymbol(s_,
                                  {Combo1->currentText().toStdString(), Text1->text().toStdString(),
                                   Text2->text().toStdString(), Text3->text().toStdString()},
                                  p))
            Refresh();
    } catch (...) {
        ShowCurrentError(this);
    }
}

// The Index is kept, so several symbols of one type can be entered one after another.
void SymbolMst::Refresh() {
    for (auto* e : {Text1, Text2, Text3}) e->clear();
}

}  // namespace tarvex::ui
