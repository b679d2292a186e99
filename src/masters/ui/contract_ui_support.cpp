/*
 * Builds shared pieces of the contract and corporate-action windows: upper-casing code boxes whose
 * Enter moves focus on, the task exchange list, and the fallback used when no window opener is
 * set.
 */
#include "masters/ui/contract_ui_support.h"

#include "common/exchange/exchange_lists.h"
#include "common/ui/form_controls.h"

namespace tarvex::ui {

QLineEdit* code_box(const char* name, QWidget* window, const QString& text) {
    auto* e = named(new QLineEdit(text), name);
    masters::ui::upper_as_typed(e);
    masters::ui::enter_moves_on(e, window);
    return e;
}

void fill_task_exchange_combo(Session& s, QComboBox* combo, const QString& main_exchange) {
    combo->clear();
    if (!GetBseFoExchange(s).empty()) FillExchangeCombo(s, combo);
    combo->addItem("NFO");
    // An empty main exchange falls back to NFO, which is always in the list.
    combo->setCurrentText(main_exchange.isEmpty() ? "NFO" : main_exchange);
}

void open_other_window(const WindowOpener& opener, QWidget* from, const std::string& window) {
    if (opener) opener(from, window);
    else QMessageBox::information(from, "Message", "Not available yet");
}

}  // namespace tarvex::ui
