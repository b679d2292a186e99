// A user replacing their own password under the password policy: 5 to 8
// characters with a digit and a capital letter, confirmed, and in some firms
// none of the last three passwords again (checked against the stored
// hashes of the history). The change and its history row are one
// transaction.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <string>

namespace tarvex::users {

struct PasswordChangeInput {
    std::string user_id;
    std::string old_password, new_password, confirm_password;  // as typed
    std::string ip;  // the workstation for the history; the signed-on one when empty
};

struct PasswordChangeResult {
    bool changed = false;
    bool clear_password_boxes = false;  // after a mismatch or a wrong old password
};

PasswordChangeResult change_password(Session& s, const PasswordChangeInput& in, Prompter& p);

}  // namespace tarvex::users
