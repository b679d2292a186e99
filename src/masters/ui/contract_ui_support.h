// Small helpers of the contract and corporate-action windows: named
// controls, code boxes (upper case as typed, Enter moves on), the exchange
// list of the task windows, and the hook through which a window opens a
// window of another area.
#pragma once

#include "common/session.h"
#include "masters/ui/params_prompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>

#include <functional>
#include <string>

namespace tarvex::ui {

template <typename T>
T* named(T* w, const char* name) {
    w->setObjectName(name);
    return w;
}

// A box for codes and dates: letters upper case as typed, Enter moves on.
QLineEdit* code_box(const char* name, QWidget* window, const QString& text = {});

// FillExchangeCombo when BSE F&O is enabled, then "NFO", then the main
// window's exchange as the text.
void fill_task_exchange_combo(Session& s, QComboBox* combo, const QString& main_exchange);

// Opens a window of another area by its menu name; unset, says that the
// window is not available yet.
using WindowOpener = std::function<void(QWidget* from, const std::string& window)>;
void open_other_window(const WindowOpener& opener, QWidget* from, const std::string& window);

}  // namespace tarvex::ui
