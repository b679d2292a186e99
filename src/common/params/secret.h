// Secrets the database keeps for the program (the mail-server password) are
// stored protected: encrypted with libsodium's secretbox under a key held
// outside the database. The key is read from the environment variable
// TARVEX_SECRET_KEY (64 hex digits) or from the file it names in
// TARVEX_SECRET_KEY_FILE, else from ~/.config/tarvex/secret.key; the file
// must be readable by its owner only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvex {

// The protected form: "enc1:" and the base64 of nonce and ciphertext.
// Raises when no key is configured.
std::string protect_secret(std::string_view plain);
bool is_protected(std::string_view stored);
// The plain text of a protected value; a value not in the protected form is
// returned unchanged. Raises when the key is missing or the value was not
// protected with this key.
std::string unprotect_secret(std::string_view stored);

}  // namespace tarvex
