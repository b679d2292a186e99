// Every pick list of the system as a configuration of the one component,
// under the window name its callers open.
#pragma once

#include "common/picklists/pick_list.h"

#include <string_view>
#include <vector>

namespace tarvex::picklists {

const std::vector<PickListConfig>& all_pick_lists();
// The contract and symbol lists (contract_lists.cpp), found by pick_list too.
std::vector<PickListConfig> contract_pick_lists();
// The list of that window name; an unknown name raises std::out_of_range.
const PickListConfig& pick_list(std::string_view window);

// The schemas of the commodity and currency segments' links, from the
// registry system.dbmast (rows with SEP_DB "Y" of the keys "COM" and "NCUR";
// the first such row of each). A missing registry or row leaves the segment
// out. The head-office schema stays the sign-on owner's.
SegmentSchemas registered_segment_schemas(Session& s);

// The client lists show 50 rows at a time, 5000 for the firms that asked.
int client_list_limit(const Session& s);

}  // namespace tarvex::picklists
