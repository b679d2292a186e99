/*
 * Keeps passwords as libsodium Argon2id hash strings made from a key of at most eight characters,
 * and turns older stored forms into such hashes. hash_password and verify_password both build that
 * key with password_key, so a check matches only when the caller upper-cases the same way as when
 * the hash was made. The library is started once per process, on the first hash or check. The
 * upgrade step, the administrator check and the administrator creation all work on USERFILE's
 * PASSWRD1 through these two functions.
 */
#include "users/passwords.h"

#include "users/scrambler.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace tarvex::users {

namespace {

// sodium_init returns a negative value only on failure. The static local runs it once, and every
// later call throws again if that first start failed.
void ensure_sodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("The password library could not be started.");
}

}  // namespace

std::string upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return out;
}

std::string password_key(std::string_view password) {
    // Only the last eight characters are kept: "PASSWORD12" (ten characters) gives "SSWORD12".
    std::string key(password.size() > 8 ? password.substr(password.size() - 8) : password);
    // Characters outside the scrambler's set, lowercase letters among them, all become \x01, so
    // such characters do not differ from one another in the key.
    for (char& c : key)
        if (!in_scrambler_set(c)) c = '\x01';
    return key;
}

bool is_password_hash(std::string_view stored) { return stored.starts_with("$argon2"); }

std::string hash_password(std::string_view password) {
    // An empty password yields "", which is_password_hash rejects, so it can never be verified.
    if (password.empty()) return {};
    ensure_sodium();
    std::string key = password_key(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, key.data(), key.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Not enough memory to protect the password.");
    sodium_memzero(key.data(), key.size());
    return out;
}

bool verify_password(std::string_view password, std::string_view stored) {
    if (password.empty() || !is_password_hash(stored)) return false;
    ensure_sodium();
    std::string key = password_key(password);
    // crypto_pwhash_str_verify needs a NUL-terminated string, which a string_view does not
    // promise, hence the copy.
    std::string hash(stored);
    bool ok = crypto_pwhash_str_verify(hash.c_str(), key.data(), key.size()) == 0;
    sodium_memzero(key.data(), key.size());
    return ok;
}

void hash_stored_passwords(Session& s) {
    auto& con = s.db();
    const std::string t = s.table("USERFILE");
    // Picks rows whose PASSWRD1 is not yet a hash or whose clear column still holds something.
    // After a full run neither holds, so a rerun returns at the emptiness check.
    auto rows = con.exec("SELECT USERID, PASSWRD1, PASSWRD FROM " + t +
                         " WHERE PASSWRD1 NOT LIKE '$argon2%' OR PASSWRD IS NOT NULL");
    if (rows.empty()) return;
    struct Change {
        std::string id, hash;
    };
    std::vector<Change> changes;
    // Hashes are computed before the transaction opens, since each one is slow, so the transaction
    // holds only the updates. An existing hash is written back unchanged so that the clear column
    // still gets emptied. A scrambled value is unscrambled first. Otherwise the clear column is
    // upper-cased and hashed.
    for (auto r : rows) {
        std::string p1 = r[1].text(), clear = r[2].text();
        std::string hash;
        if (is_password_hash(p1)) hash = p1;
        else if (!p1.empty()) hash = hash_password(UnscramblePassword(p1));
        else hash = hash_password(upper(clear));
        changes.push_back({r[0].text(), hash});
    }
    db::Transaction tx(con);
    for (auto& c : changes)
        con.exec("UPDATE " + t + " SET PASSWRD1 = $2, PASSWRD = NULL WHERE USERID = $1", {c.id, c.hash});
    tx.commit();
}

bool IsAdminPassword(Session& s, std::string_view typed) {
    // Rejects before any query: an empty or over-long text, or one with any character outside the
    // set (a lowercase letter, for one), can never be accepted.
    if (typed.empty() || typed.size() > 8) return false;
    if (!std::all_of(typed.begin(), typed.end(), in_scrambler_set)) return false;
    auto rows = s.db().exec("SELECT PASSWRD1 FROM " + s.table("USERFILE") + " WHERE RECORDID1 = '00'");
    // The password of any administrator row is accepted; rows are tried until one verifies.
    for (auto r : rows)
        if (verify_password(typed, r[0].text())) return true;
    return false;
}

bool create_admin_user(Session& s, const std::string& user_id, const std::string& password) {
    std::string id = upper(user_id);
    if (id.empty()) throw std::invalid_argument("The administrator needs a user id.");
    std::string hash = hash_password(upper(password));
    if (hash.empty()) throw std::invalid_argument("The administrator needs a password.");
    // The insert and the existence check are one statement. So creating "admin" when "ADMIN"
    // exists adds nothing and returns false.
    auto r = s.db().exec("INSERT INTO " + s.table("USERFILE") +
                             " (USERID, USERNAME, PASSWRD1, RECORDID1, BRANCHID, MULTILOGIN, ACTIVEEXCH,"
                             " USER_CREATE_DATE, USER_LASTPASS_CHNGDATE)"
                             " SELECT $1::text, 'Administrator', $2, '00', 'HO', 'N', 'ALL', current_date,"
                             " LOCALTIMESTAMP(0)"
                             " WHERE NOT EXISTS (SELECT 1 FROM " + s.table("USERFILE") +
                             " WHERE upper(USERID) = $1::text)",
                         {id, hash});
    return r.affected() == 1;
}

}  // namespace tarvex::users
