// Rights besides the menus: the account groups a user may use in vouchers
// (VOUUSERFILE) and enter opening balances for (OPBALUSERFILE), the
// client-master field rights (CLNTSEC), and the company's data-lock
// settings. Every save is one transaction and checks the administrator right.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <array>
#include <string>
#include <vector>

namespace tarvex::users {

// --- account-group rights

enum class GroupRightsTable { Voucher, OpeningBalance };
const char* group_rights_table(GroupRightsTable t);

struct GroupRight {
    std::string code, description;
    bool ticked = false;
};
// Every main group (GROUPMAST without SUBGROUP), ticked when the user
// (upper-cased) has a row for its code.
std::vector<GroupRight> load_group_rights(Session& s, GroupRightsTable t, const std::string& user);
// Replaces the user's rows by the ticked groups. Returns the rows written.
int save_group_rights(Session& s, GroupRightsTable t, const std::string& user, const std::vector<GroupRight>& groups,
                      Prompter& p);

// --- client-master field rights

struct FieldRight {
    const char* code;    // shown in the grid
    const char* column;  // CLNTSEC column
};
const std::array<FieldRight, 24>& client_field_rights();
// Ticks of the user's row ("F" unticks; NULL or anything else ticks), or the
// defaults when the user has none.
std::array<bool, 24> load_field_rights(Session& s, const std::string& user);
void save_field_rights(Session& s, const std::string& user, const std::array<bool, 24>& ticks, Prompter& p);
// Copies the source's stored rights to one user, or to every other user of
// USERFILE with "ALL". Returns the rows written.
int copy_field_rights(Session& s, const std::string& from, const std::string& to, Prompter& p);

// --- data-lock parameters

struct DataLockParams {
    std::string lock_date;        // dd-mm-yyyy or ""
    std::string auto_update = "N";
    std::string lock_days = "5";
    bool found = false;           // both parameter rows exist
};
DataLockParams load_data_lock_params(Session& s);
bool save_data_lock_params(Session& s, const DataLockParams& d, Prompter& p);

}  // namespace tarvex::users
