/*
 * Reads the sign-on key file in a fixed order. The first line is Base64-decoded, then unscrambled
 * position by position, then cut into fixed-width fields. Any failure raises KeyFileError. Two
 * helpers then test whether a record fits this workstation and find the database list row it
 * names.
 */
#include "startup/key_file.h"

#include "users/passwords.h"
#include "users/scrambler.h"

#include <fmt/format.h>

#include <fstream>

namespace tarvex::startup {

namespace {

// Trims spaces only; a field of all spaces gives an empty string.
std::string trim(std::string_view s) {
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

// A start past the end gives an empty field, and a short record gives a shorter one.
std::string field(std::string_view r, size_t from, size_t width) {
    return from < r.size() ? std::string(r.substr(from, width)) : std::string();
}

int base64_value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

// Length is checked before padding is stripped, so an '=' anywhere else fails as an illegal
// character. Example: 8 characters ending in "==" leave 6, so out_len is 6·3/4 = 4 bytes. The last
// group's missing values count as zero, and bytes past out_len are dropped.
std::string DecodeBase64Text(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() % 4 != 0) throw KeyFileError("Length of Base64 encoded input string is not a multiple of 4.");
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    const size_t out_len = text.size() * 3 / 4;
    std::string out;
    for (size_t i = 0; i < text.size(); i += 4) {
        int v[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < 4 && i + k < text.size(); ++k) {
            v[k] = base64_value(static_cast<unsigned char>(text[i + k]));
            if (v[k] < 0) throw KeyFileError("Illegal character in Base64 encoded data.");
        }
        // Packs four 6-bit values into three bytes: the six bits of v0 with the top two bits of
        // v1, then the low four of v1 with the top four of v2, then the low two of v2 with v3.
        const char bytes[3] = {char(v[0] * 4 + v[1] / 16), char((v[1] % 16) * 16 + v[2] / 4), char((v[2] % 4) * 64 + v[3])};
        for (char b : bytes)
            if (out.size() < out_len) out += b;
    }
    return out;
}

std::string UnscrambleAutoLogin(std::string_view record) {
    std::string out;
    for (size_t i = 0; i < record.size(); ++i) {
        // Even indices (the 1st, 3rd, … character) use table 1 and odd indices use table 2. An
        // empty result means the character can't be read, and the error gives its 1-based
        // position.
        std::string c = users::UnscrambleChar(record[i], i % 2 == 0 ? 1 : 2);
        if (c.empty())
            throw KeyFileError(fmt::format("The key file is damaged: character {} of its record can't be read.", i + 1));
        out += c;
    }
    return out;
}

KeyFileRecord parse_key_record(std::string_view r) {
    // Field widths are 20, 10, 10, 10 and 20. The password is not trimmed, so its spaces are kept.
    return {trim(field(r, 0, 20)), trim(field(r, 20, 10)), trim(field(r, 30, 10)), trim(field(r, 40, 10)),
            field(r, 50, 20)};
}

KeyFileRecord read_key_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw KeyFileError("The key file " + path.string() + " can't be read.");
    std::string line;
    std::getline(in, line);
    // The file is read in binary mode, so a Windows line ending's '\r' is removed by hand.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) throw KeyFileError("The key file " + path.string() + " is empty.");
    return parse_key_record(UnscrambleAutoLogin(DecodeBase64Text(line)));
}

// user_id is not checked. The address must equal local_ip exactly.
bool key_record_usable(const KeyFileRecord& r, const std::string& local_ip) {
    if (r.database.empty() || r.machine_address.empty() || r.owner.empty() || r.password.empty()) return false;
    return r.machine_address == local_ip;
}

std::optional<size_t> find_key_file_row(const KeyFileRecord& r, const std::vector<DbListRow>& rows) {
    std::optional<size_t> found;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string owner = users::upper(trim(rows[i].owner));
        if (owner.empty()) owner = "SYSADM";
        // Every row is scanned and a later match overwrites an earlier one, so the last match
        // wins. Only the row's owner is trimmed.
        if (owner == users::upper(r.owner) && users::upper(rows[i].database) == users::upper(r.database)) found = i;
    }
    return found;
}

}  // namespace tarvex::startup
