// The user maintenance window's work: look a user up, save (create or
// change) a user, delete one, and change the company's data lock date.
// Passwords are stored only as hashes; an administrator right is required.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvex::users {

struct UserFields {
    std::string user_name;
    std::string password;        // typed; never filled from the database
    std::string multi_login = "N";
    std::string ip_address;      // MACHINEIP
    std::string active_exch = "ALL";
    std::string unlock_days;     // FOUNLOCKDAYS as text ("0" on reset)
    std::string voucher_unlock_days;  // UNLOCKVOU as text
    std::string group;           // GRPCODE unless "ALL"
    bool all_groups = false;     // GRPCODE = "ALL"
};

// The fields of a stored user (matched upper-cased), or nullopt.
std::optional<UserFields> lookup_user(Session& s, const std::string& login_name);
// The reset values of the window.
UserFields reset_user_fields();

// Saves the user: inserts a new one ("User Created Successfully.") or
// updates the existing one ("User Detail Updated Successfully"). One
// transaction. Returns false when refused.
bool save_user(Session& s, const std::string& login_name, const UserFields& f, Prompter& p);
// Asks "Are you sure to delete this user?", then deletes the user and the
// user's older menu rights in one transaction ("User deleted.").
bool delete_user(Session& s, const std::string& login_name, Prompter& p);

// PARA.FODATELOCKNEW as dd-mm-yyyy, "" when unset.
std::string read_data_lock_date(Session& s);
// Sets the lock date (dd-mm-yyyy), or clears it after "Are You Sure to
// remove Data Lock Date" when the text is empty.
bool change_data_lock_date(Session& s, const std::string& date_text, Prompter& p);
// The user's lock date: the lock date less the leading number of the unlock
// days text; "" when the lock date is empty.
std::string user_lock_date(const std::string& lock_date_text, const std::string& unlock_days_text);

// The group pick: the descriptions of the sub-groups of GROUPMAST, and the
// description of the main group whose code the sub-group so described has
// ("" when there is none; the first main group by code when several match).
std::vector<std::string> sub_group_descriptions(Session& s);
std::string main_group_description(Session& s, const std::string& sub_group_description);

// The leading whole number of a text, 0 when it begins with none.
long leading_number(const std::string& text);

}  // namespace tarvex::users
