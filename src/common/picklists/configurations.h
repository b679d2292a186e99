// Every pick list of the system as a configuration of the one component,
// under the window name its callers open.
#pragma once

#include "common/picklists/pick_list.h"

#include <string_view>
#include <vector>

namespace tarvex::picklists {

const std::vector<PickListConfig>& all_pick_lists();
// The list of that window name; an unknown name raises std::out_of_range.
const PickListConfig& pick_list(std::string_view window);

// The client lists show 50 rows at a time, 5000 for the firms that asked.
int client_list_limit(const Session& s);

}  // namespace tarvex::picklists
