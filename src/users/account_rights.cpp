/*
 * Reads and writes per-user rights in the session's tables: the account groups ticked in one of
 * two group tables, the 24 client-master field flags in CLNTSEC, and the company-wide data-lock
 * parameters. Each save first passes require_administrator. Group and field saves delete the
 * user's rows and insert the new ones in one db::Transaction, which is committed after the insert.
 * User ids are matched with upper() on both sides and written upper-cased, so ids that differ only
 * in case share one set of rows.
 */
#include "users/account_rights.h"

#include "common/db/primitives.h"
#include "common/firm_variants.h"
#include "users/menu_rights.h"
#include "users/passwords.h"

#include <fmt/format.h>

namespace tarvex::users {

namespace {
// Case-insensitive comparison, used to refuse copying a user's rights onto itself.
bool upper_equal(const std::string& a, const std::string& b) { return upper(a) == upper(b); }
}  // namespace

const char* group_rights_table(GroupRightsTable t) {
    return t == GroupRightsTable::Voucher ? "VOUUSERFILE" : "OPBALUSERFILE";
}

std::vector<GroupRight> load_group_rights(Session& s, GroupRightsTable t, const std::string& user) {
    std::vector<GroupRight> out;
    // EXISTS yields the tick for each group in the same query. Only main groups (SUBGROUP NULL)
    // are listed, ordered by code.
    for (auto r : s.db().exec("SELECT g.GROUPCD, g.GROUPDES, EXISTS (SELECT 1 FROM " + s.table(group_rights_table(t)) +
                                  " u WHERE upper(u.USERID) = upper($1) AND u.GROUPCODE = g.GROUPCD)"
                                  " FROM " + s.table("GROUPMAST") + " g WHERE g.SUBGROUP IS NULL ORDER BY g.GROUPCD",
                              {user}))
        out.push_back({r[0].text(), r[1].text(), r[2].as<bool>()});
    return out;
}

int save_group_rights(Session& s, GroupRightsTable t, const std::string& user, const std::vector<GroupRight>& groups,
                      Prompter& p) {
    if (!require_administrator(s, p)) return 0;
    if (user.empty()) {
        p.validate("Enter the Login Name first.");
        return 0;
    }
    // Builds a PostgreSQL array literal, escaping quotes and backslashes. The codes A1 and B"2
    // become {"A1","B\"2"}. Unticked and empty codes are skipped; with no ticks the literal is {},
    // and the user ends with no groups.
    std::string codes = "{";
    for (auto& g : groups) {
        if (!g.ticked || g.code.empty()) continue;
        if (codes.size() > 1) codes += ',';
        codes += '"';
        for (char c : g.code) {
            if (c == '"' || c == '\\') codes += '\\';
            codes += c;
        }
        codes += '"';
    }
    codes += '}';
    auto& con = s.db();
    const std::string tbl = s.table(group_rights_table(t));
    db::Transaction tx(con);
    con.exec("DELETE FROM " + tbl + " WHERE upper(USERID) = upper($1)", {user});
    // Only codes that are still main groups in GROUPMAST are inserted, so the count returned can
    // be lower than the number of ticks.
    int n = int(con.exec("INSERT INTO " + tbl + " (USERID, GROUPCODE, GROUPDES) SELECT upper($1::text), g.GROUPCD,"
                         " g.GROUPDES FROM " + s.table("GROUPMAST") +
                             " g WHERE g.SUBGROUP IS NULL AND g.GROUPCD = ANY($2::text[])",
                         {user, codes})
                    .affected());
    tx.commit();
    return n;
}

// Each entry's index is its position in the tick arrays and in right_columns. The shown code and
// the column can differ, for example STAMPDUTY is stored in STAMP.
const std::array<FieldRight, 24>& client_field_rights() {
    static const std::array<FieldRight, 24> f = {{
        {"INTROBY", "INTROBY"},     {"DPCODE", "DPCODE"},         {"DPACCOUNTNO", "DPACCOUNTNO"},
        {"DPTYPE", "DPTYPE"},       {"ITAXNO", "ITAXNO"},         {"INTROCOMM", "INTROCOMM"},
        {"FOINTROCOMM", "FOINTROCOMM"}, {"BRANCHIND", "BRANCHIND"}, {"SUBBRANCHIND", "SUBBRANCHIND"},
        {"STATECODE", "STATECODE"}, {"NSETAX", "NSETAX"},         {"FONSETAX", "FONSETAX"},
        {"STAMPDUTY", "STAMP"},     {"FOSTAMPDUTY", "FOSTAMP"},   {"OPENBAL", "OPENBAL"},
        {"ALL_EXCHANGE_OPENBAL", "ALL_EXCH_OPENBAL"}, {"TAX1", "TAX1"}, {"TAX2", "TAX2"},
        {"TOTMINBROK", "TOTMINBROK"}, {"STT", "STT"},             {"BROK", "BROK"},
        {"STAX", "STAX"},           {"STAX_TURN", "STAX_TURN"},   {"STAX_STAMP", "STAX_STAMP"},
    }};
    return f;
}

namespace {

std::string right_columns() {
    std::string cols;
    // Builds "INTROBY, DPCODE, ...", which gives the column order shared by the select and the
    // insert.
    for (auto& f : client_field_rights()) cols += std::string(cols.empty() ? "" : ", ") + f.column;
    return cols;
}

}  // namespace

std::array<bool, 24> load_field_rights(Session& s, const std::string& user) {
    std::array<bool, 24> ticks{};
    auto res = s.db().exec("SELECT " + right_columns() + " FROM " + s.table("CLNTSEC") +
                               " WHERE upper(USERID) = upper($1) LIMIT 1",
                           {user});
    if (auto r = res.optional_row()) {
        // Values are read by position, which matches the order of right_columns.
        for (int i = 0; i < 24; ++i) ticks[i] = (*r)[i].text() != "F";
        return ticks;
    }
    // A user without a row gets every field ticked, unless the firm variant denies by default.
    // Index 15 is always unticked among the defaults.
    ticks.fill(!FirmVariants(s.company.CompanyName).is(Variant::ClntsecDenyByDefault));
    ticks[15] = false;  // ALL_EXCHANGE_OPENBAL
    return ticks;
}

void save_field_rights(Session& s, const std::string& user, const std::array<bool, 24>& ticks, Prompter& p) {
    if (!require_administrator(s, p)) return;
    if (user.empty()) {
        p.validate("Select User");
        return;
    }
    std::string values;
    std::vector<db::Param> params = {user};
    for (int i = 0; i < 24; ++i) {
        // The user id is $1, so the 24 flags take $2 to $25, appended as ", $2, $3, ..." after
        // upper($1).
        values += fmt::format(", ${}", i + 2);
        params.emplace_back(ticks[i] ? "T" : "F");
    }
    auto& con = s.db();
    db::Transaction tx(con);
    con.exec("DELETE FROM " + s.table("CLNTSEC") + " WHERE upper(USERID) = upper($1)", {user});
    con.exec("INSERT INTO " + s.table("CLNTSEC") + " (USERID, " + right_columns() + ") VALUES (upper($1::text)" +
                 values + ")",
             params);
    tx.commit();
}

int copy_field_rights(Session& s, const std::string& from, const std::string& to, Prompter& p) {
    if (!require_administrator(s, p)) return 0;
    // Confirmation is asked for before the mandatory ids are checked.
    if (!p.confirm("Are you sure to copy security?")) return 0;
    if (from.empty() || to.empty()) {
        p.validate("Both userid's are Mandatory!");
        return 0;
    }
    auto& con = s.db();
    const std::string t = s.table("CLNTSEC"), cols = right_columns();
    // The source must have a stored row; defaults are never copied.
    if (con.exec("SELECT 1 FROM " + t + " WHERE upper(USERID) = upper($1)", {from}).empty()) {
        p.message("The user " + from + " has no client master rights to copy.");
        return 0;
    }
    int n = 0;
    db::Transaction tx(con);
    if (to != "ALL") {
        // Copying to the same user, ignoring case, returns 0 with nothing written.
        if (upper_equal(from, to)) return 0;
        con.exec("DELETE FROM " + t + " WHERE upper(USERID) = upper($1)", {to});
        n = int(con.exec("INSERT INTO " + t + " (USERID, " + cols + ") SELECT upper($2::text), " + cols + " FROM " + t +
                             " WHERE upper(USERID) = upper($1)",
                         {from, to})
                    .affected());
    } else {
        // For ALL, the rows of every other user are deleted, including ids that are not in
        // USERFILE. The source's first row is then written once for each distinct USERFILE id
        // other than the source.
        con.exec("DELETE FROM " + t + " WHERE upper(USERID) IS DISTINCT FROM upper($1)", {from});
        n = int(con.exec("INSERT INTO " + t + " (USERID, " + cols + ") SELECT upper(u.USERID), " + cols + " FROM (" +
                             "SELECT DISTINCT USERID FROM " + s.table("USERFILE") +
                             " WHERE USERID IS NOT NULL AND USERID <> $1) u CROSS JOIN (SELECT * FROM " + t +
                             " WHERE upper(USERID) = upper($1) LIMIT 1) src",
                         {from})
                    .affected());
    }
    tx.commit();
    p.message(fmt::format("Security copied successfully.\n{} rows written.", n));
    return n;
}

DataLockParams load_data_lock_params(Session& s) {
    DataLockParams d;
    auto res = s.db().exec("SELECT p.FODATELOCKNEW, q.AUTOLOCKDATA, q.AUTOLOCKDAYS::text FROM " + s.table("PARA") +
                           " p CROSS JOIN " + s.table("PARAMETERS") + " q LIMIT 1");
    auto r = res.optional_row();
    // When either table has no row, the cross join is empty and every field is blank, not the
    // struct defaults "N" and "5".
    if (!r) return {"", "", "", false};
    d.found = true;
    d.lock_date = (*r)[0].is_null() ? "" : format_date((*r)[0].as<db::Date>());
    // NULL values fall back to "N" and "5".
    d.auto_update = (*r)[1].as<std::string>("N");
    d.lock_days = (*r)[2].as<std::string>("5");
    return d;
}

bool save_data_lock_params(Session& s, const DataLockParams& d, Prompter& p) {
    if (!require_administrator(s, p)) return false;
    std::optional<db::Date> date;
    // An empty date is stored as NULL, which clears the lock date.
    if (!d.lock_date.empty()) date = ParseDate(d.lock_date);
    auto& con = s.db();
    db::Transaction tx(con);
    // Neither update has a WHERE clause, so every row of PARA and of PARAMETERS is set.
    con.exec("UPDATE " + s.table("PARA") + " SET FODATELOCKNEW = $1", {date});
    con.exec("UPDATE " + s.table("PARAMETERS") + " SET AUTOLOCKDATA = $1, AUTOLOCKDAYS = $2::numeric",
             {d.auto_update, d.lock_days});
    tx.commit();
    p.message("Security Parameters Updated Successfully");
    return true;
}

}  // namespace tarvex::users
