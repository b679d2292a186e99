// Users' passwords: how they are kept, checked and created.
//
// A password is stored as a salted slow hash (libsodium crypto_pwhash_str,
// Argon2id) of its key: the last eight characters as given, any character
// outside the scrambler's set standing for "nothing at this place". So a
// password of more than eight characters counts like its last eight, as it
// always has. Callers upper-case typed passwords first, as the boxes do.
// Comparisons, history and reuse checks all verify against hashes; a
// password is never stored, shown or logged in the clear.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <string>
#include <string_view>

namespace tarvex::users {

// The significant part of a password (see above).
std::string password_key(std::string_view password);
// A new salted hash of the password; an empty password has no hash ("").
std::string hash_password(std::string_view password);
// True when the password matches the stored hash. An empty password or an
// empty or unreadable stored value never matches.
bool verify_password(std::string_view password, std::string_view stored);
// True for a stored value that is already a hash.
bool is_password_hash(std::string_view stored);

// Data step of the schema upgrade: every USERFILE password still kept in the
// older scrambled form, or only in the clear column PASSWRD, becomes a hash;
// the clear column is emptied once its hash is stored. Runs in one
// transaction; a second run finds nothing to do.
void hash_stored_passwords(Session& s);

// True when `typed` (taken as it stands: case counts) has at most eight
// characters, all in the scrambler's set, and is the password of an
// administrator (RECORDID1 "00").
bool IsAdminPassword(Session& s, std::string_view typed);

// Creates an administrator (RECORDID1 "00") with the password given, for the
// installation tool. Does nothing when a user of that id (upper-cased)
// exists. Returns true when the user was created.
bool create_admin_user(Session& s, const std::string& user_id, const std::string& password);

// Upper case of a text (ASCII letters only), as the password and id boxes
// turn typed keys.
std::string upper(std::string_view text);

}  // namespace tarvex::users
