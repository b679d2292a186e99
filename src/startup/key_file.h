// The automatic sign-on key file "Key.txt" of the program folder: its first
// line is Base64 text of a record scrambled per position (position table 1
// at odd, 2 at even positions). The record holds, in fixed widths, the
// machine address (20), the database (10), the schema owner (10), the user id
// (10) and the password (20).
//
// A record with a character the scrambler cannot read is rejected whole, so
// a damaged file never yields fields shifted into one another.
#pragma once

#include "startup/startup.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::startup {

// A key file that can't be used; its text is shown as it stands.
struct KeyFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Base64 (RFC 4648) to bytes. Raises KeyFileError with
// "Length of Base64 encoded input string is not a multiple of 4." or
// "Illegal character in Base64 encoded data.".
std::string DecodeBase64Text(std::string_view text);
// Per-position unscrambling; raises KeyFileError on a character outside the
// scrambler's set.
std::string UnscrambleAutoLogin(std::string_view record);

struct KeyFileRecord {
    std::string machine_address, database, owner, user_id, password;
};
KeyFileRecord parse_key_record(std::string_view record);
// Reads and decodes the first line of the file (KeyFileError when it can't
// be read or is empty).
KeyFileRecord read_key_file(const std::filesystem::path& path);

// Whether the record may be used on this workstation: database, machine
// address, owner and password set, and the address equal to `local_ip`.
bool key_record_usable(const KeyFileRecord& r, const std::string& local_ip);

// The row the record names: the last whose owner ("DB User" trimmed and
// upper-cased, "SYSADM" when empty) and upper-cased database equal the
// record's; nullopt when none does.
std::optional<size_t> find_key_file_row(const KeyFileRecord& r, const std::vector<tarvex::DbListRow>& rows);

}  // namespace tarvex::startup
