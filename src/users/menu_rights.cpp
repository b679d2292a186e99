/*
 * Maps the menu control list to menu-rights rows in one of two tables, chosen by NewSecurity: "N"
 * selects FOMNUFILE, and any other value selects FOMNUFILENEW. menu_ids gives each top-level
 * caption its letter and the items under it two-digit positions. seed inserts the missing rows for
 * the signed-on user with default rights strings. ApplyMenuRights reads the rights user's rows
 * back into an enabled flag per control, and may_administer reads the same table for the
 * "&Security" caption. The two schemes keep the lock flag at opposite ends of SECTYPE.
 */
#include "users/menu_rights.h"

#include "users/passwords.h"

#include <fmt/format.h>

#include <set>

namespace tarvex::users {

namespace {

// The letter given to a top-level caption, and which schemes count it as top level. 'L' goes to
// "&About" in the older scheme and to "&Clearing Margin" in the newer one.
struct TopLetter {
    const char* caption;
    char letter;
    bool older, newer;
};

constexpr TopLetter kTopLetters[] = {
    {"&Masters", 'A', true, true},   {"&Process", 'B', true, true},  {"Financial", 'C', true, true},
    {"&Bills", 'D', true, true},     {"Delivery", 'E', true, true},  {"M&IS", 'F', true, true},
    {"&Voucher", 'G', true, true},   {"&Margins", 'H', true, true},  {"&Reports", 'I', true, true},
    {"&Utilities", 'J', true, true}, {"E&xit", 'K', true, true},     {"&About", 'L', true, false},
    {"&Clearing Margin", 'L', false, true},
};

const TopLetter* top_letter(const std::string& caption, RightsScheme scheme) {
    for (auto& t : kTopLetters)
        if (caption == t.caption && (scheme == RightsScheme::Older ? t.older : t.newer)) return &t;
    return nullptr;
}

std::string json_text(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') out += '\\', out += char(c);
        else if (c < 0x20) out += fmt::format("\\u{:04x}", c);
        else out += char(c);
    }
    return out + "\"";
}

// Default rights string of a new row.
std::string default_rights(RightsScheme scheme, bool admin, const std::string& caption) {
    // Read through locks_menu: the older scheme checks the last character, so the administrator's
    // "000" is open and everyone else's "111" is locked. The newer scheme checks the first
    // character, so "01111" is open and "10000" is locked.
    if (scheme == RightsScheme::Older) return admin ? "000" : "111";
    if (admin || caption == "E&xit" || caption == "&Clearing Margin") return "01111";
    return "10000";
}

int seed(Session& s, const std::vector<MenuControl>& menu, RightsScheme scheme) {
    // The administrator is the login with record id "00".
    const bool admin = s.login.LoginRecordId == "00";
    const auto ids = menu_ids(menu, scheme);
    // One row per caption: the first control of a caption gives its id.
    std::string rows = "[";
    std::set<std::string> seen;
    for (size_t i = 0; i < menu.size(); ++i) {
        // Duplicate captions are skipped, but i still advances, so each row's ord and id stay tied
        // to its menu position.
        if (!seen.insert(menu[i].caption).second) continue;
        bool top = top_letter(menu[i].caption, scheme) != nullptr;
        rows += fmt::format("{}{{\"id\":{},\"name\":{},\"sec\":\"{}\",\"type\":\"{}\",\"ord\":{}}}",
                            rows.size() > 1 ? "," : "", json_text(ids[i]), json_text(menu[i].caption),
                            default_rights(scheme, admin, menu[i].caption), top ? "1" : "0", i);
    }
    rows += "]";
    const std::string t = s.table(rights_table(scheme));
    std::string sql;
    if (scheme == RightsScheme::Older)
        // Older scheme: the user's rows are matched and written with the id
        // exactly as stored.
        sql = "INSERT INTO " + t + " (MNUID, MNUNAME, USERID, SECTYPE)"
              " SELECT m.id, m.name, $2::text, m.sec FROM jsonb_to_recordset($1::jsonb)"
              " AS m(id text, name text, sec text, type text, ord int)"
              " WHERE NOT EXISTS (SELECT 1 FROM " + t + " f WHERE f.MNUNAME = m.name AND f.USERID = $2::text)"
              " ORDER BY m.ord";
    else
        sql = "INSERT INTO " + t + " (MNUID, MNUNAME, USERID, SECTYPE, MNUTYPE)"
              " SELECT m.id, m.name, upper($2::text), m.sec, m.type FROM jsonb_to_recordset($1::jsonb)"
              " AS m(id text, name text, sec text, type text, ord int)"
              " WHERE NOT EXISTS (SELECT 1 FROM " + t + " f WHERE f.MNUNAME = m.name"
              " AND upper(f.USERID) = upper($2::text)) ORDER BY m.ord";
    // Only captions without a row are inserted, so running it again adds just the new captions.
    // The return value is the number of rows inserted.
    return int(s.db().exec(sql, {rows, s.login.LoginUserId}).affected());
}

}  // namespace

RightsScheme scheme_of(const std::string& NewSecurity) {
    return NewSecurity == "N" ? RightsScheme::Older : RightsScheme::Newer;
}

const char* rights_table(RightsScheme scheme) {
    return scheme == RightsScheme::Older ? "FOMNUFILE" : "FOMNUFILENEW";
}

// For example, "&Masters" followed by two items gives "A", "A01", "A02". Items before any top
// caption get an empty letter, such as "01".
std::vector<std::string> menu_ids(const std::vector<MenuControl>& menu, RightsScheme scheme) {
    std::vector<std::string> ids;
    std::string letter;
    int position = 0;
    for (auto& m : menu) {
        if (auto* t = top_letter(m.caption, scheme)) {
            letter = std::string(1, t->letter);
            position = 1;
            ids.push_back(letter);
        } else {
            ids.push_back(fmt::format("{}{:02}", letter, position));
            ++position;
        }
    }
    return ids;
}

int SeedMenuRights(Session& s, const std::vector<MenuControl>& menu) { return seed(s, menu, RightsScheme::Older); }
int SeedMenuRightsNew(Session& s, const std::vector<MenuControl>& menu) {
    return seed(s, menu, RightsScheme::Newer);
}

std::string rights_user(const SignedOnUser& u) {
    // A non-empty group setting takes the place of the login id, so the user reads the group's
    // rights.
    return upper(u.UserGroupSec.empty() ? u.LoginUserId : u.UserGroupSec);
}

bool locks_menu(RightsScheme scheme, const std::string& sectype) {
    // An empty SECTYPE never locks.
    if (sectype.empty()) return false;
    return (scheme == RightsScheme::Newer ? sectype.front() : sectype.back()) == '1';
}

std::map<std::string, bool> ApplyMenuRights(Session& s, const std::vector<MenuControl>& menu) {
    const RightsScheme scheme = scheme_of(s.login.NewSecurity);
    std::map<std::string, std::string> by_caption;
    // upper(USERID) is compared with rights_user, which is already upper-cased.
    for (auto r : s.db().exec("SELECT MNUNAME, SECTYPE FROM " + s.table(rights_table(scheme)) +
                                  " WHERE upper(USERID) = $1",
                              {rights_user(s.login)}))
        by_caption[r[0].text()] = r[1].text();
    std::map<std::string, bool> enabled;
    for (auto& m : menu) {
        auto it = by_caption.find(m.caption);
        // A caption without a row leaves its controls disabled. The map is keyed by control, so
        // controls that share a caption share one result.
        enabled[m.control] = it != by_caption.end() && !locks_menu(scheme, it->second);
    }
    return enabled;
}

const std::vector<std::string>& head_office_controls() {
    static const std::vector<std::string> c = {
        "m_brmaint",      "m_acheadmst",   "m_bankdetail",   "m_staxmaster",     "m_holiday",
        "m_ps03imp",      "m_ps03Match",   "m_sttcal",       "stt_sm",           "m_sttpost_bank",
        "poscar",         "m_post_oprem",  "m_posting_exas", "m_stamppost",      "m_brokpost_cust",
        "m_fohtmlcontnote", "fin_sm5",     "m_combillsFO",   "m_fosumm",         "menu_voucher",
        "m_margpost",     "m_frmRisk",     "m_mtmimp",       "m_ExpoMgnPer",     "m_span",
        "m_spanper",      "m_expomgnpost", "m_spancal",      "m_daysummfrm",     "m_daybookfrm",
        "m_sttannexfofrm", "m_fostampreg", "m_lotsizeupd",   "m_foadjustment",   "m_TradeExp",
        "m_finexport",    "util_sm1",      "MnuSecuriy",
    };
    return c;
}

}  // namespace tarvex::users

namespace tarvex::users {

// Needs a signed-on session. Record "00" always passes; anyone else needs at least one "&Security"
// row, and none of those rows may be locked.
bool may_administer(Session& s) {
    if (!s.login.signed_on) return false;
    if (s.login.LoginRecordId == "00") return true;
    const RightsScheme scheme = scheme_of(s.login.NewSecurity);
    auto rows = s.db().exec("SELECT SECTYPE FROM " + s.table(rights_table(scheme)) +
                                " WHERE upper(USERID) = $1 AND MNUNAME = '&Security'",
                            {rights_user(s.login)});
    if (rows.empty()) return false;
    for (auto r : rows)
        if (locks_menu(scheme, r[0].text())) return false;
    return true;
}

bool require_administrator(Session& s, Prompter& p) {
    if (may_administer(s)) return true;
    p.validate("You are not allowed to administer users and rights.");
    return false;
}

}  // namespace tarvex::users
