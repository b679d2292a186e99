/*
 * Reads and writes the menu-rights rows of both schemes for the editors. The older scheme works on
 * FOMNUFILE by caption: the tree comes from one-letter and three-character ids, and flags are
 * read, stored and copied caption by caption. The newer scheme works on FOMNUFILENEW by id and
 * type: a main menu's rows are loaded into RightsRow values, edited in the grid, and saved
 * together as one JSON array. Every writing function calls require_administrator before touching
 * the database, and none creates rows; they only change SECTYPE in rows that exist.
 */
#include "users/rights_editors.h"

#include "users/menu_rights.h"

#include <fmt/format.h>

namespace tarvex::users {

std::string strip_ampersands(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // A doubled "&" stands for one shown "&", and a single one is dropped: "Save && &Exit"
            // becomes "Save & Exit".
            if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

std::string OlderFlags::sectype() const {
    // Full lock wins over the other two flags and always gives "001". Otherwise the string is
    // edit/del/add then view/print then "0", so edit only gives "100".
    if (full_lock) return "001";
    return fmt::format("{}{}0", edit_del_add ? '1' : '0', view_print ? '1' : '0');
}

std::vector<std::string> older_rights_users(Session& s) {
    std::vector<std::string> out;
    for (auto r : s.db().exec("SELECT DISTINCT USERID FROM " + s.table("FOMNUFILE") + " WHERE USERID IS NOT NULL ORDER BY 1"))
        out.push_back(r[0].text());
    return out;
}

std::vector<OlderMenuNode> older_rights_tree(Session& s) {
    std::vector<OlderMenuNode> tree;
    std::map<std::string, size_t> by_letter;
    const std::string t = s.table("FOMNUFILE");
    for (auto r : s.db().exec("SELECT DISTINCT MNUID, MNUNAME FROM " + t + " WHERE length(MNUID) = 1 ORDER BY 1, 2")) {
        // A letter seen with two captions gets two nodes, but emplace keeps the first, so all its
        // items go under that one.
        by_letter.emplace(r[0].text(), tree.size());
        tree.push_back({r[1].text(), {}});
    }
    // Items are grouped by letter and caption and ordered by their smallest id, which keeps menu
    // order when a caption appears under several ids. An item whose letter has no main menu is
    // dropped.
    for (auto r : s.db().exec("SELECT DISTINCT substr(MNUID, 1, 1), MNUNAME, min(MNUID) FROM " + t +
                              " WHERE length(MNUID) = 3 GROUP BY 1, 2 ORDER BY 3, 2")) {
        auto it = by_letter.find(r[0].text());
        if (it != by_letter.end()) tree[it->second].items.push_back(r[1].text());
    }
    return tree;
}

std::optional<OlderFlags> read_older_flags(Session& s, const std::string& user, const std::string& caption) {
    auto res = s.db().exec("SELECT SECTYPE FROM " + s.table("FOMNUFILE") + " WHERE MNUNAME = $1 AND USERID = $2 LIMIT 1",
                           {caption, user});
    auto r = res.optional_row();
    if (!r || (*r)[0].is_null()) return std::nullopt;
    const std::string sec = (*r)[0].text();
    // Positions past the string's end read as off, so "1" gives edit/del/add only.
    auto at = [&](size_t i) { return i < sec.size() && sec[i] == '1'; };
    return OlderFlags{at(0), at(1), at(2)};
}

int store_older_flags(Session& s, const std::string& user, const std::string& caption, OlderFlags f, Prompter& p) {
    if (!require_administrator(s, p)) return 0;
    // An empty or all-blank user id stops here, before any update.
    if (user.find_first_not_of(' ') == std::string::npos) {
        p.message("Select User");
        return 0;
    }
    // Every row of that user and caption is updated, since entries that share a caption share one
    // right; 0 means no such row existed.
    return int(s.db()
                   .exec("UPDATE " + s.table("FOMNUFILE") + " SET SECTYPE = $3 WHERE MNUNAME = $1 AND USERID = $2",
                         {caption, user, f.sectype()})
                   .affected());
}

int copy_older_rights(Session& s, const std::string& from, const std::string& to, Prompter& p) {
    if (!require_administrator(s, p)) return 0;
    if (!p.confirm("Are you sure to copy security?")) return 0;
    const std::string t = s.table("FOMNUFILE");
    // DISTINCT ON takes one source row per caption. Target captions the source lacks keep their
    // flags, and user ids are matched exactly, unlike in the newer scheme.
    int n = int(s.db()
                    .exec("UPDATE " + t + " AS d SET SECTYPE = src.SECTYPE FROM (SELECT DISTINCT ON (MNUNAME) MNUNAME,"
                          " SECTYPE FROM " + t + " WHERE USERID = $1 ORDER BY MNUNAME) src"
                          " WHERE d.USERID = $2 AND d.MNUNAME = src.MNUNAME",
                          {from, to})
                    .affected());
    p.message(fmt::format("Security coped successfully.\n{} rights changed.", n));
    return n;
}

std::vector<std::string> newer_rights_users(Session& s) {
    std::vector<std::string> out;
    for (auto r : s.db().exec("SELECT USERID FROM " + s.table("USERFILE") + " WHERE USERID IS NOT NULL ORDER BY 1"))
        out.push_back(r[0].text());
    return out;
}

std::string MainMenu::entry() const { return id + "-" + strip_ampersands(caption); }

std::vector<MainMenu> newer_main_menus(Session& s) {
    std::vector<MainMenu> out;
    // MNUTYPE "1" marks main-menu rows.
    for (auto r : s.db().exec("SELECT DISTINCT MNUID, MNUNAME FROM " + s.table("FOMNUFILENEW") +
                              " WHERE MNUTYPE = '1' ORDER BY 1, 2"))
        out.push_back({r[0].text(), r[1].text()});
    return out;
}

std::vector<RightsRow> load_newer_rights(Session& s, const std::string& user, const std::string& main_id) {
    std::vector<RightsRow> out;
    // An empty id would make the pattern "%" and load every row of the user, so nothing is
    // returned instead.
    if (main_id.empty()) return out;
    for (auto r : s.db().exec("SELECT MNUID, MNUNAME, MNUTYPE, SECTYPE FROM " + s.table("FOMNUFILENEW") +
                                  " WHERE upper(USERID) = upper($1) AND MNUID LIKE $2 || '%'"
                                  " ORDER BY length(MNUID), MNUID, MNUNAME",
                              {user, main_id})) {
        RightsRow row{r[0].text(), r[1].text(), r[2].text()};
        const std::string sec = r[3].text();
        // Flags become exactly five characters of "0" or "1": "1" gives "10000", and "1x1" gives
        // "10100".
        for (size_t i = 0; i < 5; ++i) row.flags[i] = i < sec.size() && sec[i] == '1' ? '1' : '0';
        out.push_back(row);
    }
    return out;
}

namespace {

// Builds a JSON array of {id, type, sec} objects, escaping only quotes and backslashes, so the
// whole grid reaches the server as one parameter. Captions are left out because the save matches
// by id and type.
std::string rows_json(const std::vector<RightsRow>& rows) {
    std::string j = "[";
    for (auto& r : rows) {
        auto q = [](const std::string& v) {
            std::string o = "\"";
            for (char c : v) {
                if (c == '"' || c == '\\') o += '\\';
                o += c;
            }
            return o + "\"";
        };
        // The comma is added once the array holds more than its opening bracket.
        j += fmt::format("{}{{\"id\":{},\"type\":{},\"sec\":{}}}", j.size() > 1 ? "," : "", q(r.MNUID), q(r.MNUTYPE),
                         q(r.flags));
    }
    return j + "]";
}

}  // namespace

int save_newer_rights(Session& s, const std::string& user, const std::vector<RightsRow>& rows, Prompter& p) {
    if (!require_administrator(s, p)) return 0;
    if (user.empty()) {
        p.validate("User ID is Mandatory !");
        return 0;
    }
    db::Transaction tx(s.db());
    // One UPDATE joins the user's rows with the array's records, and IS NOT DISTINCT FROM lets
    // equal nulls match. The count includes rows whose flags were already the same.
    int n = int(s.db()
                    .exec("UPDATE " + s.table("FOMNUFILENEW") + " AS f SET SECTYPE = g.sec"
                          " FROM jsonb_to_recordset($2::jsonb) AS g(id text, type text, sec text)"
                          " WHERE upper(f.USERID) = upper($1) AND f.MNUID = g.id AND f.MNUTYPE IS NOT DISTINCT FROM g.type",
                          {user, rows_json(rows)})
                    .affected());
    tx.commit();
    p.message(fmt::format("Security Settings Successfully Saved\n{} rights changed.", n));
    return n;
}

int lock_for_all_users(Session& s, const RightsRow& row, Prompter& p) {
    if (!require_administrator(s, p)) return 0;
    if (!p.confirm("Are You Sure to Lock this option for All Users")) return 0;
    int n = int(s.db()
                    .exec("UPDATE " + s.table("FOMNUFILENEW") + " SET SECTYPE = '1' || substr(COALESCE(SECTYPE, ''), 2)"
                          " WHERE MNUID = $1 AND MNUTYPE IS NOT DISTINCT FROM $2",
                          {row.MNUID, row.MNUTYPE})
                    .affected());
    p.message(fmt::format("Security Settings Successfully Saved\n{} rights changed.", n));
    return n;
}

int save_for_all_users(Session& s, const RightsRow& row, Prompter& p) {
    if (!require_administrator(s, p)) return 0;
    if (!p.confirm("Are You Sure to save current setting for All Users")) return 0;
    int n = int(s.db()
                    .exec("UPDATE " + s.table("FOMNUFILENEW") + " SET SECTYPE = $3"
                          " WHERE MNUID = $1 AND MNUTYPE IS NOT DISTINCT FROM $2",
                          {row.MNUID, row.MNUTYPE, row.flags})
                    .affected());
    p.message(fmt::format("Security Settings Successfully Saved\n{} rights changed.", n));
    return n;
}

int copy_newer_rights(Session& s, const std::string& from, const std::string& to, Prompter& p) {
    if (!require_administrator(s, p)) return 0;
    if (!p.confirm("Are you sure to copy security?")) return 0;
    // The question comes before the id check, so empty ids are reported only after a yes.
    if (from.empty() || to.empty()) {
        p.validate("Both userid's are Mandatory!");
        return 0;
    }
    const std::string t = s.table("FOMNUFILENEW");
    int n = int(s.db()
                    .exec("UPDATE " + t + " AS d SET SECTYPE = src.SECTYPE FROM (SELECT DISTINCT ON (MNUNAME) MNUNAME,"
                          " SECTYPE FROM " + t + " WHERE upper(USERID) = upper($1) AND MNUNAME <> '&Security'"
                          " ORDER BY MNUNAME) src WHERE upper(d.USERID) = upper($2) AND d.MNUNAME = src.MNUNAME",
                          {from, to})
                    .affected());
    p.message(fmt::format("Security copied successfully.\n{} rights changed.", n));
    return n;
}

}  // namespace tarvex::users
