// Toolbar button rights: after each sign-on the ten buttons follow the rights
// user's menu-rights rows of the scheme in force. Every button is first set
// enabled, so nothing of the previous user's state carries over; then each
// button named by a row is enabled exactly when the deciding flag is "0".
// The administrator's buttons are left enabled.
#pragma once

#include "common/session.h"

#include <array>
#include <functional>
#include <optional>

class QAction;

namespace tarvex::app {

// State of buttons 1..10 (index 0..9): nullopt when no row names the button.
using ToolbarStates = std::array<std::optional<bool>, 10>;

ToolbarStates ToolBar_Setting(Session& s);

// Resets every button to enabled, then applies the states. `button` gives
// the action of button n (1..10), or nullptr.
void apply_toolbar_rights(const std::function<QAction*(int)>& button, const ToolbarStates& states);

}  // namespace tarvex::app
