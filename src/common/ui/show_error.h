// The one reporter of failures in windows: operations raise, windows call
// ShowError. The message and title follow classify_error; the technical
// detail (statement, SQLSTATE) goes to the log, never to the message box.
#pragma once

#include <exception>

class QWidget;

namespace tarvex::ui {

void ShowError(QWidget* parent, const std::exception& e);
// For a catch (...) block.
void ShowCurrentError(QWidget* parent);

}  // namespace tarvex::ui
