// Menu rights: one row per user and menu caption in the table of the scheme
// in force (FOMNUFILE, older: three flags, lock last; FOMNUFILENEW, newer:
// five flags, lock first). Captions, "&" marks included, are the keys:
// entries that share a caption share one right.
//
// Seeding adds the rows the signed-on user lacks, with the defaults of the
// user's type, in one statement; applying reads the rights user's rows once
// and decides every control's enabled state from them.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <map>
#include <string>
#include <vector>

namespace tarvex::users {

// A menu control of the main window, in menu order (depth first).
struct MenuControl {
    std::string caption;
    std::string control;
};

enum class RightsScheme { Older, Newer };
// "N" selects the older scheme; anything else, empty included, the newer.
RightsScheme scheme_of(const std::string& NewSecurity);
const char* rights_table(RightsScheme scheme);

// The menu id each control gets: a top-level caption its letter, any other
// control the current letter and its position (two digits at least). The
// result runs parallel to `menu`.
std::vector<std::string> menu_ids(const std::vector<MenuControl>& menu, RightsScheme scheme);

// Adds the rows of the signed-on user (s.login) that are missing, one per
// caption (the first control of a caption gives its id). Returns the number
// of rows added. Existing rows are never changed.
int SeedMenuRights(Session& s, const std::vector<MenuControl>& menu);
int SeedMenuRightsNew(Session& s, const std::vector<MenuControl>& menu);

// The rights user: UserGroupSec when set, else LoginUserId, upper-cased.
std::string rights_user(const SignedOnUser& u);

// The enabled state of every control, by control name, from the rights
// user's rows in the scheme of s.login.NewSecurity. A control whose caption
// has no row for the rights user is disabled.
std::map<std::string, bool> ApplyMenuRights(Session& s, const std::vector<MenuControl>& menu);

// Whether a stored rights string locks its entry in a scheme.
bool locks_menu(RightsScheme scheme, const std::string& sectype);

// Controls that a branch installation hides, and the toolbar button with them.
const std::vector<std::string>& head_office_controls();
constexpr int kHeadOfficeToolbarButton = 8;

}  // namespace tarvex::users

namespace tarvex::users {

// The right to administer users and rights: an administrator, or a user
// whose "&Security" right in the scheme in force is unlocked. The rights
// editors, the user window and their operations check it themselves.
bool may_administer(Session& s);
// Shows "You are not allowed to administer users and rights." and returns
// false when the signed-on user lacks the right.
bool require_administrator(Session& s, Prompter& p);

}  // namespace tarvex::users
