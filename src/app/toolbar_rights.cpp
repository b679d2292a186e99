/*
 * Turns the signed-on user's menu-rights rows into on/off states for the ten toolbar buttons.
 * ToolBar_Setting reads the rows and returns the states, indexed 0 to 9. apply_toolbar_rights then
 * sets the actions, numbered 1 to 10, from those states and keeps unavailable buttons off.
 */
#include "app/toolbar_rights.h"

#include "common/firm_variants.h"
#include "users/menu_rights.h"

#include <QAction>
#include <QVariant>

#include <string>

namespace tarvex::app {

namespace {

bool like_prefix(const std::string& s, const std::string& p) { return s.starts_with(p); }
bool like_contains(const std::string& s, const std::string& p) { return s.find(p) != std::string::npos; }

}  // namespace

ToolbarStates ToolBar_Setting(Session& s) {
    ToolbarStates states;
    // For this login no rows are read, so every state stays nullopt and apply_toolbar_rights
    // leaves all ten buttons enabled.
    if (s.login.LoginRecordId == "00") return states;
    const bool older = users::scheme_of(s.login.NewSecurity) == users::RightsScheme::Older;
    const bool batch = FirmVariants(s.company.CompanyName).is(Variant::BatchProcessingButton);
    // The row names each button follows, in button order.
    const std::array<std::string, 10> names = {
        "Client Master",
        older && batch ? "Batch Processing" : "Contract Specification",
        older ? "Client Financial Ledger" : "Financial Ledger",
        "Voucher Entry",
        "Debtor-Creditor List",
        "",  // button 6: a name ending in "Portfolio Report"
        "Clientwise Net Position",
        "Trade Confirmation",
        "Daily MTM Bills",
        "Query Builder",
    };
    // Builds the text[] literal for $2, skipping button 6's empty name, e.g. {"Client
    // Master","Contract Specification",...}.
    std::string list = "{";
    for (auto& n : names) {
        if (n.empty()) continue;
        if (list.size() > 1) list += ',';
        list += '"' + n + '"';
    }
    list += '}';
    auto rows = s.db().exec("SELECT MNUNAME, SECTYPE FROM " + s.table(users::rights_table(older ? users::RightsScheme::Older
                                                                                                 : users::RightsScheme::Newer)) +
                                " WHERE upper(USERID) = $1 AND (MNUNAME = ANY($2::text[])"
                                " OR MNUNAME LIKE '%Portfolio Report')",
                            {users::rights_user(s.login), list});
    // Position of the deciding character in SECTYPE. With "110", the older scheme reads '0' at
    // index 2 and enables the button, while the newer scheme reads '1' at index 0 and disables it.
    // A SECTYPE too short for the index disables the button.
    const size_t flag = older ? 2 : 0;
    for (auto r : rows) {
        const std::string name = r[0].text(), sectype = r[1].text();
        const bool on = sectype.size() > flag && sectype[flag] == '0';
        for (int b = 0; b < 10; ++b) {
            bool match;
            // Buttons 4 and 6 match by prefix and substring; the others need the exact name. If
            // several rows match one button, the last row read decides.
            if (b == 3) match = like_prefix(name, older ? "Voucher Entry" : "Voucher");
            else if (b == 5) match = like_contains(name, older ? "Portfolio Report" : "Portfolio");
            else match = name == names[b];
            if (match) states[b] = on;
        }
    }
    return states;
}

void apply_toolbar_rights(const std::function<QAction*(int)>& button, const ToolbarStates& states) {
    for (int b = 1; b <= 10; ++b)
        if (QAction* a = button(b)) {
            // A button whose window is not built yet stays disabled.
            const QVariant available = a->property("tarvex_available");
            // A missing state counts as enabled. A tarvex_available property set to false keeps
            // the button off whatever the right says.
            a->setEnabled(states[b - 1].value_or(true) && (!available.isValid() || available.toBool()));
        }
}

}  // namespace tarvex::app
