/*
 * Checks a new password against the policy, checks the old one against the stored hash, then
 * replaces the hash and writes a history row. The checks run in a fixed order, and the first
 * failure shows its message and returns with changed false. The order is: blanks, length, a digit
 * and a capital, confirmation, then reuse. The old password is tried against every USERFILE row of
 * the id, compared without case. The row that accepts it fixes both the exact id and the hash that
 * the update must still find.
 */
#include "users/password_change.h"

#include "common/firm_variants.h"
#include "users/passwords.h"

#include <algorithm>

namespace tarvex::users {

namespace {

// ChkLastPass: false when the new password is one of the user's last three.
bool ChkLastPass(Session& s, const std::string& user_id, const std::string& new_upper) {
    // Firms without the reuse ban skip the history query, and any new password passes.
    if (!FirmVariants(s.company.CompanyName).is(Variant::PasswordReuseBan)) return true;
    // Only the three newest history rows count, so a password set four changes ago passes this
    // check again.
    auto rows = s.db().exec("SELECT NEWPASS FROM " + s.table("USERPASSHISTORY") +
                                " WHERE upper(USRID) = upper($1) ORDER BY CHANGEDATE DESC LIMIT 3",
                            {user_id});
    // Each stored value is a salted hash, so the new password has to be verified against each one
    // rather than compared as text.
    for (auto r : rows)
        if (verify_password(new_upper, r[0].text())) return false;
    return true;
}

}  // namespace

PasswordChangeResult change_password(Session& s, const PasswordChangeInput& in, Prompter& p) {
    PasswordChangeResult result;
    const std::string& np = in.new_password;
    if (np.empty() || in.confirm_password.empty()) {
        p.validate("Password Cannot be Blank");
        return result;
    }
    if (np.size() < 5 || np.size() > 8) {
        p.validate("Password Length must be greater than 5 and less than 8");
        return result;
    }
    // Only ASCII digits and capitals count, and the check runs on the text as typed, before
    // upper-casing. "ABC12" passes; "abc12" fails for want of a capital.
    auto has = [&](char lo, char hi) { return std::any_of(np.begin(), np.end(), [&](char c) { return c >= lo && c <= hi; }); };
    if (!has('0', '9') || !has('A', 'Z')) {
        p.validate("Password must be AlphaNumeric");
        return result;
    }
    if (np != in.confirm_password) {
        p.message("Both Password Not Same.");
        result.clear_password_boxes = true;
        return result;
    }
    // From here on the password is upper-cased, as the stored and history hashes were made from
    // upper-cased text.
    const std::string new_upper = upper(np);
    if (!ChkLastPass(s, in.user_id, new_upper)) {
        p.show(MsgKind::Message, "This Password is not compatable as per Password Policy! Please select other password");
        return result;
    }
    auto& con = s.db();
    const std::string t = s.table("USERFILE");
    std::string user, stored;
    {
        auto rows = con.exec("SELECT USERID, PASSWRD1 FROM " + t + " WHERE upper(USERID) = upper($1)", {in.user_id});
        for (auto r : rows)
            if (verify_password(upper(in.old_password), r[1].text())) {
                user = r[0].text();
                stored = r[1].text();
                break;
            }
    }
    const std::string new_hash = user.empty() ? std::string() : hash_password(new_upper);
    bool done = false;
    if (!user.empty()) {
        db::Transaction tx(con);
        // The stored hash read above must still be there: a change made
        // meanwhile elsewhere wins and this one is refused.
        done = con.exec("UPDATE " + t + " SET PASSWRD1 = $3, USER_LASTPASS_CHNGDATE = LOCALTIMESTAMP(0)"
                        " WHERE USERID = $1 AND PASSWRD1 = $2",
                        {user, stored, new_hash})
                   .affected() == 1;
        // The history row and the commit follow only an update that hit exactly one row, so
        // neither write is kept without the other.
        if (done) {
            con.exec("INSERT INTO " + s.table("USERPASSHISTORY") + " (USRID, CHANGEDATE, OLDPASS, NEWPASS, IP)"
                     " VALUES (upper($1), LOCALTIMESTAMP(0), $2, $3, $4)",
                     {in.user_id, stored, new_hash, in.ip.empty() ? s.login.WorkstationIp : in.ip});
            tx.commit();
        }
    }
    // Reached both when no row accepted the old password and when the update no longer found the
    // hash it read; both cases show the same message.
    if (!done) {
        p.message("Password Change Not Successfully, Provide Correct Detail");
        result.clear_password_boxes = true;
        return result;
    }
    p.message("Password Change Successfully.");
    result.changed = true;
    return result;
}

}  // namespace tarvex::users
