/*
 * Carries out the user maintenance window's work against the session's USERFILE, CAPMNUFILE,
 * MNUFILE, FOMNUFILE, PARA and GROUPMAST tables, each named through Session::table. Saving,
 * deleting and changing the data lock date first pass require_administrator. Saving and deleting
 * each run their statements inside one db::Transaction, and commit is reached only after every
 * statement in it has run. Login names are compared with upper() on both sides, so lookups,
 * updates and deletes ignore case, while an insert stores the name upper-cased. Typed day counts
 * go through leading_number before they are stored or subtracted.
 */
#include "users/user_maintenance.h"

#include "common/db/primitives.h"
#include "users/menu_rights.h"
#include "users/passwords.h"

#include <chrono>

namespace tarvex::users {

// Skips leading spaces only, then reads digits while the value so far is below 100000, so "  12ab"
// gives 12 and "1234567" stops at 123456; "", "abc" and "-5" give 0 because no digit is read.
long leading_number(const std::string& text) {
    long v = 0;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && v < 100000; ++i, any = true) v = v * 10 + (text[i] - '0');
    return any ? v : 0;
}

// Only unlock_days differs from the UserFields defaults, so a reset shows "0" there and "N"/"ALL"
// in the two lists.
UserFields reset_user_fields() {
    UserFields f;
    f.unlock_days = "0";
    return f;
}

// Returns nullopt when no USERFILE row matches; the number columns come back as text so they fill
// the text boxes as they are.
std::optional<UserFields> lookup_user(Session& s, const std::string& login_name) {
    auto res = s.db().exec("SELECT USERNAME, MULTILOGIN, MACHINEIP, ACTIVEEXCH, FOUNLOCKDAYS::text,"
                           " UNLOCKVOU::text, GRPCODE FROM " + s.table("USERFILE") +
                               " WHERE upper(USERID) = upper($1)",
                           {login_name});
    auto r = res.optional_row();
    if (!r) return std::nullopt;
    UserFields f;
    f.user_name = (*r)[0].text();
    // "N" and "ALL" are passed to as<> as the fallback values for these two columns.
    f.multi_login = (*r)[1].as<std::string>("N");
    f.ip_address = (*r)[2].text();
    f.active_exch = (*r)[3].as<std::string>("ALL");
    f.unlock_days = (*r)[4].text();
    f.voucher_unlock_days = (*r)[5].text();
    // GRPCODE "ALL" becomes all_groups with an empty group; this is the mapping save_user writes
    // back.
    const std::string grp = (*r)[6].text();
    f.all_groups = grp == "ALL";
    f.group = f.all_groups ? "" : grp;
    return f;
}

bool save_user(Session& s, const std::string& login_name, const UserFields& f, Prompter& p) {
    // The administrator check comes before the empty-name check, so a non-administrator is refused
    // even with no name typed.
    if (!require_administrator(s, p)) return false;
    if (login_name.empty()) {
        p.message("Incomplete Detail.");
        return false;
    }
    auto& con = s.db();
    const std::string t = s.table("USERFILE");
    // An empty voucher unlock text makes a new row take a null UNLOCKVOU and an empty GRPCODE, and
    // skips the menu right set below.
    const bool voucher_days = !f.voucher_unlock_days.empty();
    const std::string grpcode = f.all_groups ? "ALL" : f.group;
    // The password is upper-cased before hashing, so passwords typed in either case give the same
    // hash.
    const std::string hash = f.password.empty() ? "" : hash_password(upper(f.password));
    db::Transaction tx(con);
    // FOR UPDATE locks the matching row until commit, so the existence test and the write that
    // follows act on the same row.
    const bool exists = con.exec("SELECT 1 FROM " + t + " WHERE upper(USERID) = upper($1) FOR UPDATE", {login_name})
                            .size() > 0;
    if (!exists) {
        // New users get branch 'HO', record '01', today's creation date and an upper-cased
        // MACHINEIP. SECURITYFO and SECURITY start as 1000 and 1800 characters: lpad fills with
        // 'N' in front of the single space.
        con.exec("INSERT INTO " + t + " (USERID, PASSWRD1, USERNAME, MULTILOGIN, ACTIVEEXCH, MACHINEIP, FOUNLOCKDAYS,"
                 " UNLOCKVOU, GRPCODE, BRANCHID, RECORDID1, SECURITYFO, SECURITY, USER_CREATE_DATE)"
                 " VALUES (upper($1), $2, $3, $4, $5, upper($6), $7, $8, $9, 'HO', '01',"
                 " lpad(' ', 1000, 'N'), lpad(' ', 1800, 'N'), current_date)",
                 {login_name, hash, f.user_name, f.multi_login, f.active_exch, f.ip_address,
                  leading_number(f.unlock_days), voucher_days ? db::Param(leading_number(f.voucher_unlock_days)) : db::Param(),
                  voucher_days ? grpcode : ""});
    } else {
        // Unlike the insert, the update always writes UNLOCKVOU as a number (0 for an empty text)
        // and writes GRPCODE whatever the voucher days are.
        con.exec("UPDATE " + t + " SET USERNAME = $2, MULTILOGIN = $3, ACTIVEEXCH = $4, MACHINEIP = $5,"
                 " FOUNLOCKDAYS = $6, UNLOCKVOU = $7, GRPCODE = $8, PASSWRD1 = COALESCE($9, PASSWRD1)"
                 " WHERE upper(USERID) = upper($1)",
                 {login_name, f.user_name, f.multi_login, f.active_exch, f.ip_address, leading_number(f.unlock_days),
                  leading_number(f.voucher_unlock_days), grpcode, hash});
    }
    // Runs in the same transaction as the user write; if the user has no 'Account Group Transfer'
    // row in CAPMNUFILE, nothing changes.
    if (voucher_days)
        con.exec("UPDATE " + s.table("CAPMNUFILE") + " SET SECTYPE = '111'"
                 " WHERE upper(USERID) = upper($1) AND MNUNAME = 'Account Group Transfer'",
                 {login_name});
    tx.commit();
    if (!exists) p.show(MsgKind::Message, "User Created Successfully.");
    else p.message("User Detail Updated Successfully");
    return true;
}

bool delete_user(Session& s, const std::string& login_name, Prompter& p) {
    if (!require_administrator(s, p)) return false;
    if (!p.confirm("Are you sure to delete this user?")) return false;
    auto& con = s.db();
    db::Transaction tx(con);
    con.exec("DELETE FROM " + s.table("USERFILE") + " WHERE upper(USERID) = upper($1)", {login_name});
    // The older menu rights are deleted only where those tables exist, inside the same transaction
    // as the USERFILE delete.
    for (const char* t : {"MNUFILE", "FOMNUFILE"})
        if (CheckTableExists(s, t))
            con.exec("DELETE FROM " + s.table(t) + " WHERE upper(USERID) = upper($1)", {login_name});
    tx.commit();
    p.message("User deleted.");
    return true;
}

// Takes whichever PARA row LIMIT 1 returns; no row and a null date both give "".
std::string read_data_lock_date(Session& s) {
    auto res = s.db().exec("SELECT FODATELOCKNEW FROM " + s.table("PARA") + " LIMIT 1");
    auto r = res.optional_row();
    if (!r || (*r)[0].is_null()) return {};
    return format_date((*r)[0].as<db::Date>());
}

bool change_data_lock_date(Session& s, const std::string& date_text, Prompter& p) {
    if (!require_administrator(s, p)) return false;
    if (date_text.empty()) {
        if (!p.confirm("Are You Sure to remove Data Lock Date")) return false;
        // With no WHERE clause, this statement and the one below set every PARA row.
        s.db().exec("UPDATE " + s.table("PARA") + " SET FODATELOCKNEW = NULL");
    } else {
        s.db().exec("UPDATE " + s.table("PARA") + " SET FODATELOCKNEW = $1", {ParseDate(date_text)});
    }
    p.message("Data Lock Date Changed Successfully");
    return true;
}

std::string user_lock_date(const std::string& lock_date_text, const std::string& unlock_days_text) {
    if (lock_date_text.empty()) return {};
    db::Date d = ParseDate(lock_date_text);
    // The subtraction is done in whole days on sys_days, so it crosses month and year ends; unlock
    // days text without a leading number subtracts 0 and returns the lock date itself.
    return format_date(std::chrono::sys_days(d) - std::chrono::days(leading_number(unlock_days_text)));
}

std::vector<std::string> sub_group_descriptions(Session& s) {
    std::vector<std::string> out;
    // Only rows that have both a SUBGROUP and a description are listed, each description once, in
    // sorted order.
    for (auto r : s.db().exec("SELECT DISTINCT GROUPDES FROM " + s.table("GROUPMAST") +
                              " WHERE SUBGROUP IS NOT NULL AND GROUPDES IS NOT NULL ORDER BY 1"))
        out.push_back(r[0].text());
    return out;
}

std::string main_group_description(Session& s, const std::string& sub_group_description) {
    const std::string t = s.table("GROUPMAST");
    // A self-join. Main rows (SUBGROUP null) that share GROUPCD with a sub-group row of the given
    // description are ordered by code, and the first is taken.
    auto res = s.db().exec("SELECT m.GROUPDES FROM " + t + " m JOIN " + t +
                               " sub ON sub.GROUPCD = m.GROUPCD AND sub.SUBGROUP IS NOT NULL"
                               " WHERE m.SUBGROUP IS NULL AND sub.GROUPDES = $1 ORDER BY m.GROUPCD LIMIT 1",
                           {sub_group_description});
    auto r = res.optional_row();
    return r ? (*r)[0].text() : std::string();
}

}  // namespace tarvex::users
