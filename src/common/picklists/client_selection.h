// The codes chosen in the multi-client pick list and the SelectedClients
// slots it hands back. The report query builders read all sixteen slots and
// turn every non-empty one into a client-code filter; the pick list fills
// at most fifteen, from slot 0, and never the same code twice.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::picklists {

using SelectedClients = std::array<std::string, 16>;

class ClientSelection {
public:
    static constexpr size_t kMaxCodes = 15;

    // Adds a code; refuses an empty code, one already chosen and a sixteenth,
    // with the reason in `why`.
    bool add(std::string_view code, std::string* why = nullptr);
    void clear() { codes_.clear(); }
    const std::vector<std::string>& codes() const { return codes_; }
    // The slots for "Finish": the codes in their order from slot 0, the rest
    // empty.
    SelectedClients selected_clients() const;

private:
    std::vector<std::string> codes_;
};

}  // namespace tarvex::picklists
