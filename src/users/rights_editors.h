// The work of the two menu-rights editors. Each save, "for all users"
// action and copy is one transaction and reports what it changed; each
// checks the administrator right first.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvex::users {

// --- older scheme (FOMNUFILE, three flags: edit/del/add, view/print, full lock)

struct OlderMenuNode {
    std::string caption;
    std::vector<std::string> items;  // captions of the items under it
};
std::vector<std::string> older_rights_users(Session& s);
// Main menus (one-letter ids) with their items (ids of letter + two characters).
std::vector<OlderMenuNode> older_rights_tree(Session& s);

struct OlderFlags {
    bool edit_del_add = false, view_print = false, full_lock = false;
    std::string sectype() const;
};
// The user's flags of one caption (user id compared exactly); nullopt when
// there is no row or no rights string.
std::optional<OlderFlags> read_older_flags(Session& s, const std::string& user, const std::string& caption);
// SECUPDATE: stores the flags ("Full Lock" clears the other two) in the
// existing row. Returns the rows changed.
int store_older_flags(Session& s, const std::string& user, const std::string& caption, OlderFlags f, Prompter& p);
// Copies the source user's flags onto the target's rows of the same
// captions, after "Are you sure to copy security?".
int copy_older_rights(Session& s, const std::string& from, const std::string& to, Prompter& p);

// --- newer scheme (FOMNUFILENEW, five flags: full lock, view, add, edit, delete)

std::vector<std::string> newer_rights_users(Session& s);  // USERFILE ids
struct MainMenu {
    std::string id, caption;
    std::string entry() const;  // "A-Masters": id, "-", caption without "&"
};
std::vector<MainMenu> newer_main_menus(Session& s);

struct RightsRow {
    std::string MNUID, MNUNAME, MNUTYPE;
    std::string flags = "00000";  // each "0" or "1"
};
// The user's rows (upper-cased) of one main menu, ordered by id.
std::vector<RightsRow> load_newer_rights(Session& s, const std::string& user, const std::string& main_id);
// Saves the grid's flags into the user's rows by id and type, in one
// transaction; "Security Settings Successfully Saved". Returns rows changed.
int save_newer_rights(Session& s, const std::string& user, const std::vector<RightsRow>& rows, Prompter& p);
// Pop-up actions on one row for every user, each after its question.
int lock_for_all_users(Session& s, const RightsRow& row, Prompter& p);
int save_for_all_users(Session& s, const RightsRow& row, Prompter& p);
// Copies every flag but the "&Security" row's, after the question.
int copy_newer_rights(Session& s, const std::string& from, const std::string& to, Prompter& p);

// The menu caption without its "&" marks ("&&" shows one "&").
std::string strip_ampersands(const std::string& caption);

}  // namespace tarvex::users
