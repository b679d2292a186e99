/*
 * Connects the shared combo, date, number and clearing helpers to Qt widgets. The item lists and
 * the text checks come from helpers that know no widgets; these functions read the widget, pass
 * its text through, and write back the result or show a message box.
 */
#include "common/ui/form_controls.h"

#include "common/exchange/exchange_lists.h"
#include "common/forms/form_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

namespace tarvex {

namespace {

void add_items(QComboBox* combo, const std::vector<std::string>& items) {
    for (const auto& i : items) combo->addItem(QString::fromStdString(i));
}

// The items are fetched before this runs, so a failing query throws before the clear and leaves
// the old items in place.
void replace_items(QComboBox* combo, const std::vector<std::string>& items) {
    combo->clear();
    add_items(combo, items);
}

}  // namespace

void FillExchangeCombo(Session& s, QComboBox* combo) { replace_items(combo, ExchangeComboItems(s)); }
void FillUserExchangeCombo(Session& s, QComboBox* combo) { replace_items(combo, UserExchangeComboItems(s)); }
// These add without clearing, so calling one twice lists its items twice.
void FillCommodityExchangeCombo(Session& s, QComboBox* combo) { add_items(combo, CommodityExchangeItems(s)); }
void FillBranchCombo(Session& s, QComboBox* combo) { add_items(combo, BranchComboItems(s)); }
void FillGroupClientCombo(Session& s, QComboBox* combo) { add_items(combo, GroupClientComboItems(s)); }
void FillSubBranchCombo(Session& s, QComboBox* combo) { add_items(combo, SubBranchComboItems(s)); }

bool ValidateDateTextBox(QLineEdit* box) {
    std::string text = box->text().toStdString();
    bool ok = ValidateDateText(text);
    // The text is written back even when invalid, since the check may have rewritten it.
    box->setText(QString::fromStdString(text));
    if (!ok) {
        QMessageBox::information(box->window(), QString(), "Invalid Date");
        box->selectAll();
        box->setFocus();
    }
    return ok;
}

bool ValidateNumberBox(QLineEdit* box) {
    // Surrounding spaces are ignored; on failure the box keeps its text and focus is not moved.
    if (IsNumberText(box->text().trimmed().toStdString())) return true;
    QMessageBox::information(box->window(), "Validate", "Invalid value!");
    return false;
}

void SelectAllText(QLineEdit* box) { box->selectAll(); }

void AutoCompleteCombo(QComboBox* combo) {
    QLineEdit* edit = combo->lineEdit();
    if (!edit || edit->text().isEmpty()) return;
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
    auto hit = AutoCompleteMatch(items, edit->text().toStdString());
    if (!hit) return;
    // The text after the cursor is the completed part; it is selected so further typing replaces
    // it.
    int start = edit->cursorPosition();
    QString full = combo->itemText(int(*hit));
    edit->setText(full);
    edit->setSelection(start, int(full.size()) - start);
}

void ClearFormControls(QWidget* window) {
    for (auto* e : window->findChildren<QLineEdit*>())
        e->setText(e->objectName() == "branchIND" ? "HO" : "");
    for (auto* c : window->findChildren<QCheckBox*>()) c->setChecked(false);
    // Each radio button is checked in turn; where buttons are exclusive, only the last one checked
    // stays on.
    for (auto* r : window->findChildren<QRadioButton*>()) r->setChecked(true);
}

void ClearTextBoxes(QWidget* window) {
    for (auto* e : window->findChildren<QLineEdit*>()) e->clear();
}

}  // namespace tarvex
