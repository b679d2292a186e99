// The task windows built so far, registered by the names the menus use.
#pragma once

#include "app/menu_table.h"

namespace tarvex::app {

void register_all_windows(WindowRegistry& reg);

}  // namespace tarvex::app
