/*
 * Keeps the chosen codes in the order they were added and copies them into the sixteen fixed
 * slots. add checks for an empty code first, then a duplicate, then the fifteen-code cap, so a
 * repeated code is refused as a duplicate even when the list is full.
 */
#include "common/picklists/client_selection.h"

#include <algorithm>

namespace tarvex::picklists {

bool ClientSelection::add(std::string_view code, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (code.empty()) return refuse("No client code in this row.");
    if (std::find(codes_.begin(), codes_.end(), code) != codes_.end())
        return refuse("This client is already in the list.");
    if (codes_.size() >= kMaxCodes) return refuse("At most 15 clients can be chosen.");
    codes_.emplace_back(code);
    return true;
}

SelectedClients ClientSelection::selected_clients() const {
    SelectedClients out{};
    // codes_ grows only through add, which stops at kMaxCodes, so the copy fits and slot 15 always
    // stays empty.
    std::copy(codes_.begin(), codes_.end(), out.begin());
    return out;
}

}  // namespace tarvex::picklists
