/*
 * Signs a user on to an already connected company database, signs off, and builds the status-bar
 * notice and window captions. SignOn finds the user row, then runs every later check and write
 * inside one transaction: claim the workstation mark, restriction, lock, sign-on dates, password
 * age, menu rights at a head office, the session log, and the database links and exchange
 * settings. It commits only after all of these, and only then writes the signed-on user and
 * SoftType into the session. SignOff clears the mark and logs the logout, then always forgets the
 * user and the connection. The anonymous-namespace helpers supply the local clock, the session-log
 * insert and the fetched user row.
 */
#include "startup/signon.h"

#include "common/db/primitives.h"
#include "common/firm_variants.h"
#include "users/passwords.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netdb.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

namespace tarvex::startup {

namespace {

// Uses the workstation's clock rather than the database server's. tm_year counts from 1900 and
// tm_mon from 0, so tm_mon 0 becomes month 1.
db::DateTime workstation_now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {db::Date{std::chrono::year(tm.tm_year + 1900), std::chrono::month(unsigned(tm.tm_mon + 1)),
                     std::chrono::day(unsigned(tm.tm_mday))},
            tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// SignOn and SignOff both call this inside their open transaction, so the row commits or rolls
// back with their other writes. The database upper-cases the user id and stamps the server's
// LOCALTIMESTAMP to whole seconds.
void log_session(Session& s, const std::string& action, const std::string& user_id, const Workstation& w) {
    s.db().exec("INSERT INTO " + s.table("SESSION_INFO") +
                    " (USERID, ACTION, ACTION_TIME, MACHINEIP, SOFTWARE, MACHINENAME)"
                    " VALUES (upper($1), $2, LOCALTIMESTAMP(0), $3, 'TARVEX', $4)",
                {user_id, action, w.ip, w.name});
}

// The USERFILE columns needed after the password check, all as text; the password hash itself is
// not kept.
struct UserRow {
    std::string USERID, MULTILOGIN, MACHINEIP, USER_DEF_IP, USER_LOCK_FLAG, RECORDID1, CONTRA_ENABLE, GROUPSEC;
};

}  // namespace

Workstation current_workstation() {
    Workstation w;
    char host[256] = {};
    // Passing one byte less than the buffer keeps the final zero byte, so the name stays
    // terminated even if gethostname truncates it.
    if (gethostname(host, sizeof host - 1) == 0) w.name = host;
    addrinfo hints{}, *res = nullptr;
    hints.ai_family = AF_INET;
    // Only the first IPv4 result is used. A failed gethostname leaves the name empty and skips the
    // lookup altogether.
    if (!w.name.empty() && getaddrinfo(w.name.c_str(), nullptr, &hints, &res) == 0 && res) {
        char buf[INET_ADDRSTRLEN] = {};
        auto* a = reinterpret_cast<sockaddr_in*>(res->ai_addr);
        if (inet_ntop(AF_INET, &a->sin_addr, buf, sizeof buf)) w.ip = buf;
        freeaddrinfo(res);
    }
    // With no resolved address the ip falls back to loopback, so mark() always has an address part
    // even when the name is empty.
    if (w.ip.empty()) w.ip = "127.0.0.1";
    return w;
}

std::string read_soft_type(Session& s) {
    auto res = s.db().exec("SELECT SOFT_TYPE FROM " + s.table("PARA") + " LIMIT 1");
    auto r = res.optional_row();
    std::string v = r ? (*r)[0].text() : "";
    // A missing PARA row and an empty value both give "BR". Only an explicit "MAIN" makes a head
    // office in SignOn.
    return v.empty() ? "BR" : v;
}

SignOnResult SignOn(Session& s, const SignOnInput& in, const std::vector<users::MenuControl>& menu, Prompter& p) {
    auto& con = s.db();
    const std::string users = s.table("USERFILE");
    SignOnResult result;

    // 1-2: the user id and password. The id is matched as typed against the
    // upper-cased stored id; the password against the stored hash.
    std::optional<UserRow> user;
    // Several rows may share the upper-cased id. The first one whose stored hash accepts the
    // password wins; if none does, the id and password are refused together.
    for (auto r : con.exec("SELECT USERID, PASSWRD1, MULTILOGIN, MACHINEIP, USER_DEF_IP, USER_LOCK_FLAG,"
                           " RECORDID1, CONTRA_ENABLE, GROUPSEC FROM " + users + " WHERE upper(USERID) = $1",
                           {in.user_id})) {
        if (!users::verify_password(in.password, r["PASSWRD1"].text())) continue;
        user = UserRow{r["USERID"].text(),   r["MULTILOGIN"].text(),     r["MACHINEIP"].text(),
                       r["USER_DEF_IP"].text(), r["USER_LOCK_FLAG"].text(), r["RECORDID1"].text(),
                       r["CONTRA_ENABLE"].text(), r["GROUPSEC"].text()};
        break;
    }
    if (!user) {
        p.validate("Invalid User Id or Password!");
        // Returns before any transaction is opened, with outcome still at its default
        // InvalidCredentials, so the window stays open for another try.
        return result;
    }
    const FirmVariants firm(s.company.CompanyName);
    const Workstation& w = in.workstation;
    // An empty MULTILOGIN counts as "N", matching the COALESCE in the claiming UPDATE.
    const bool one_workstation = user->MULTILOGIN.empty() || user->MULTILOGIN == "N";

    db::Transaction tx(con);
    // 3: claim the workstation mark. The row lock of the UPDATE makes a
    // second workstation wait for this sign-on and then find the mark taken.
    if (one_workstation) {
        // One row is affected when the mark is empty or already this workstation's own host(ip). A
        // re-sign-on from the same machine therefore passes, while a mark left by another machine
        // gives 0 rows.
        auto claimed = con.exec("UPDATE " + users + " SET MACHINEIP = $2 WHERE USERID = $1"
                                " AND COALESCE(MULTILOGIN, 'N') = 'N' AND COALESCE(MACHINEIP, '') IN ('', $2)",
                                {user->USERID, w.mark()});
        if (claimed.affected() == 0) {
            tx.rollback();
            p.message("Multiple Login Not Allowed for this user!");
            result.outcome = SignOnOutcome::MultipleLogin;
            return result;
        }
    }
    // 4: workstation restriction.
    if (!user->USER_DEF_IP.empty() && user->USER_DEF_IP != w.ip) {
        // Rolling back also releases the mark claimed in step 3, so a refused machine does not
        // block the user elsewhere.
        tx.rollback();
        p.message("This User is Restricted on your Machine! Please contact to Admin ");
        result.outcome = SignOnOutcome::RestrictedMachine;
        return result;
    }
    // 5: the database context of the session.
    if (firm.is(Variant::SetDbContextUser))
        con.exec("SELECT set_config('tarvex.user_name', $1, false)", {user->USERID});
    // 6: lock.
    if (user->USER_LOCK_FLAG == "Y") {
        tx.rollback();
        p.message("This User is Lock ");
        result.outcome = SignOnOutcome::Locked;
        return result;
    }
    const db::DateTime now = workstation_now();
    // The last sign-on is stamped with the workstation clock, while the SESSION_INFO row written
    // later uses the server's time.
    con.exec("UPDATE " + users + " SET USER_LASTLOGIN_DATE = $2 WHERE upper(USERID) = $1", {in.user_id, now});
    // 7: the age of a password never changed counts from now.
    con.exec("UPDATE " + users + " SET USER_LASTPASS_CHNGDATE = $2 WHERE upper(USERID) = $1"
             " AND USER_LASTPASS_CHNGDATE IS NULL",
             {in.user_id, now});
    // 8: password age.
    auto age_res = con.exec("SELECT COALESCE((SELECT PASSEXPDAYS FROM " + s.table("PARA") + " LIMIT 1), 0),"
                        " COALESCE((SELECT current_date - USER_LASTPASS_CHNGDATE::date FROM " + users +
                            " WHERE USERID = $1), 0)",
                        {user->USERID});
    auto age = age_res.one_row();
    // exp_days is 0 when PARA has no row or PASSEXPDAYS is null. days is the number of whole days
    // since the last change; a password never changed was just stamped, so it gives 0.
    const long long exp_days = age[0].as<long long>(), days = age[1].as<long long>();
    // A zero expiry turns the check off. Otherwise, for example, exp_days 90 and a change 90 days
    // ago give 90 >= 90, and the password has expired.
    if (exp_days != 0 && days >= exp_days) {
        // The sign-on time stays written; the mark goes back to what it was.
        if (one_workstation)
            con.exec("UPDATE " + users + " SET MACHINEIP = $2 WHERE USERID = $1", {user->USERID, user->MACHINEIP});
        // Commits rather than rolls back, so the sign-on and change-date stamps stay, while the
        // mark goes back to the value read before the claim.
        tx.commit();
        p.message("Password Pass Expied Must Change");
        result.outcome = SignOnOutcome::PasswordExpired;
        result.expired_user_id = users::upper(in.user_id);
        return result;
    }

    // 9: the signed-on user.
    SignedOnUser u;
    u.LoginUserId = user->USERID;
    // An empty RECORDID1 defaults to "01", and only an explicit "00" makes an admin, so the
    // default user is not one.
    u.LoginRecordId = user->RECORDID1.empty() ? "01" : user->RECORDID1;
    u.IsAdminUser = user->RECORDID1 == "00";
    u.UserContraEnable = user->CONTRA_ENABLE.empty() ? "Y" : user->CONTRA_ENABLE;
    u.UserGroupSec = user->GROUPSEC;
    u.TypedUserId = in.user_id;
    u.WorkstationIp = w.ip;
    u.WorkstationName = w.name;
    u.signed_on = true;
    // One round trip reads both values. Each scalar subquery gives null when its table has no row.
    auto params_res = con.exec("SELECT (SELECT FONEWSECURITY FROM " + s.table("PARAMETERS") + " LIMIT 1),"
                           " (SELECT STTCALIMP FROM " + s.table("PARA") + " LIMIT 1)");
    auto params = params_res.one_row();
    const std::string new_security = params[0].text();
    // Kept as stored for now; the "N" default is applied only after the commit, so scheme_of here
    // sees the raw value.
    u.NewSecurity = new_security;

    // 10-11: menu rights at a head office; a branch hides its entries.
    result.SoftType = read_soft_type(s);
    result.head_office = result.SoftType == "MAIN";
    if (result.head_office) {
        // The rights functions read the signed-on user from the session, so it is swapped in for
        // these calls only. It is restored on success and on exception, which keeps the session
        // unchanged until the commit.
        SignedOnUser before = s.login;
        s.login = u;
        try {
            result.rights_rows_added = users::scheme_of(u.NewSecurity) == users::RightsScheme::Newer
                                           ? users::SeedMenuRightsNew(s, menu)
                                           : users::SeedMenuRights(s, menu);
            result.menu_enabled = users::ApplyMenuRights(s, menu);
        } catch (...) {
            s.login = before;
            throw;
        }
        s.login = before;
        // Forced after the rights are applied, so the menu can always be left whatever the rights
        // say.
        result.menu_enabled["Exit"] = true;
    }
    // 13: the sign-on log.
    log_session(s, "LOGIN", u.LoginUserId, w);
    // 18, 22: read before the commit, so that a company whose settings can't
    // be read leaves nobody half signed on.
    result.links = LoadDatabaseLinks(s);
    result.exchange = LoadExchangeSettings(s, "NFO");
    // After this commit the remaining steps touch only the result and the session; no more
    // database writes follow.
    tx.commit();

    // 14-17: what the main window needs besides.
    result.AutoLoginDone = in.AutoLogin || s.IsCmdLineStart;
    // An empty STTCALIMP gives "N". At a head office "m_sttcal" is enabled for every value except
    // "I".
    result.ExchSttCalImp = params[1].text().empty() ? "N" : params[1].text();
    if (result.head_office) result.menu_enabled["m_sttcal"] = result.ExchSttCalImp != "I";
    u.NewSecurity = new_security.empty() ? "N" : new_security;
    result.batch_timer_firm = firm.is(Variant::BatchProcessTimer);
    // The clock runs only for a firm with the variant and only on the workstation whose ip equals
    // the NFO exchange's ExchLocalIp.
    result.batch_clock = result.batch_timer_firm && result.exchange.ExchLocalIp == w.ip;
    s.login = u;
    s.SoftType = result.head_office ? SoftKind::Main : SoftKind::Branch;
    // Clearing the flag makes later sign-ons in this process behave as interactive ones;
    // DbList::chooseRow and LoginCode test it.
    if (result.AutoLoginDone) s.IsCmdLineStart = false;
    result.outcome = SignOnOutcome::SignedOn;
    return result;
}

// Splits at ':' into at most three parts, stopping at a third ':', and compares the joined digits
// with the batch time for exact equality. For example, "09:30:05 PM" gives "09", "30" and "05 PM"
// cut to "05". A batch time of "09:30:05" becomes "093005", which equals "093005", so the tick is
// due.
BatchClockTick batch_clock_tick(std::string_view time_text, std::string_view ExchBatchTime) {
    BatchClockTick t;
    std::string* parts[] = {&t.hour, &t.minute, &t.second};
    size_t i = 0;
    for (char c : time_text) {
        if (c == ':') {
            if (++i == 3) break;
        } else {
            *parts[i] += c;
        }
    }
    t.second = t.second.substr(0, 2);
    std::string batch;
    for (char c : ExchBatchTime)
        if (c != ':') batch += c;
    t.due = t.hour + t.minute + t.second == batch;
    return t;
}

void SignOff(Session& s) {
    // A copy is taken because forget() clears s.login, while the writes still need the user id and
    // the workstation.
    const SignedOnUser u = s.login;
    auto forget = [&] {
        s.login = SignedOnUser{};
        s.con.reset();
    };
    try {
        // When there is no connection or no signed-on user, nothing is written, but forget() still
        // runs.
        if (s.connected() && u.signed_on) {
            db::Transaction tx(s.db());
            // Upper-casing both sides matches the row whatever the case of LoginUserId.
            s.db().exec("UPDATE " + s.table("USERFILE") + " SET MACHINEIP = NULL WHERE upper(USERID) = upper($1)",
                        {u.LoginUserId});
            // Logs the workstation saved at sign-on, not whatever current_workstation() would give
            // now.
            log_session(s, "LOGOUT", u.LoginUserId, {u.WorkstationIp, u.WorkstationName});
            tx.commit();
        }
    } catch (...) {
        forget();
        throw;
    }
    forget();
}

std::string bill_deletion_notice(Session& s) {
    // Takes the newest CURRENT_STATUS row of exchange FO whose REMARK ends in "BILL", ordered by
    // date and then time.
    auto res = s.db().exec("SELECT REMARK, SETTNO, USERID, CHNGDATE, CHNGTIME FROM " + s.table("CURRENT_STATUS") +
                             " WHERE EXCHANGE = 'FO' AND REMARK LIKE '%BILL' AND CHNGDATE IS NOT NULL"
                             " ORDER BY CHNGDATE DESC, CHNGTIME DESC LIMIT 1");
    auto r = res.optional_row();
    if (!r) return {};
    auto& row = *r;
    // A null date gives empty text. The result has the form REMARK()Bill Deleted of: SETTNO by
    // USERID on date(time).
    std::string date = row["CHNGDATE"].is_null() ? "" : format_date(row["CHNGDATE"].as<db::Date>());
    // The deleted bills' trade date has no column of its own: the brackets
    // stay empty.
    return fmt::format("{}()Bill Deleted of: {} by {} on {}({})", row["REMARK"].text(), row["SETTNO"].text(),
                       row["USERID"].text(), date, row["CHNGTIME"].text());
}

std::string program_version() {
    return fmt::format("{}.{}.{}", TARVEX_VERSION_MAJOR, TARVEX_VERSION_MINOR, TARVEX_VERSION_PATCH);
}

std::string login_caption() { return "Tarvex Ver " + program_version(); }

std::string main_caption(const std::string& SoftType) {
    // Only "BR" gets the branch caption; "MAIN" and any other value get the plain one.
    if (SoftType == "BR") return "Tarvex(Branch Module) Ver(" + program_version() + ")";
    return "Tarvex Ver(" + program_version() + ")";
}

}  // namespace tarvex::startup
