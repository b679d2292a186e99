/*
 * Reads and writes the expense heads in EXPMST and the per-client expense schedule in
 * EXPENSES_SCHEDULE. Heads are replaced by delete-then-insert and read through one column list
 * that head_of maps by position. The schedule exchanges dates with the grid as dd-mm-yyyy texts,
 * and a period is two such dates joined by a dash. SaveSchedule matches grid rows to stored rows
 * by client, period and row id, and OpenNewPeriod copies one period's rows to a new period before
 * closing the old ones. IsLatestPeriod tells whether a chosen period ends on the client's last
 * stored day.
 */
#include "masters/params/expenses.h"

#include "common/db/primitives.h"
#include "common/forms/form_helpers.h"
#include "masters/params/param_support.h"

#include <fmt/format.h>

namespace tarvex::masters::params {

namespace {

// Strips only spaces and tabs at both ends; a text made only of blanks gives an empty string.
std::string trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

// Maps the seven columns of kHeadColumns by position, so their order there must follow the field
// order of ExpenseHead.
ExpenseHead head_of(const db::Row& r) {
    return {r[0].text(), r[1].text(), r[2].text(), r[3].text(), r[4].text(), r[5].text(), r[6].text()};
}

// trim_scale drops trailing zeros, so an amount stored as 12.50 reaches the form as "12.5".
constexpr std::string_view kHeadColumns =
    "expno, expduration, expname, expcontrolno, expnarration, expstax, trim_scale(expamt)::text";

// A period text split into its two dates.
std::pair<db::Date, db::Date> period_dates(std::string_view period) {
    // Only the 21-character form with a dash at index 10 is accepted: kDefaultPeriod splits into
    // its first 10 characters and the 10 characters after the dash.
    if (period.size() != 21 || period[10] != '-')
        throw db::Error("22008", fmt::format("\"{}\" is not a period dd-mm-yyyy-dd-mm-yyyy", period));
    return {ParseDate(period.substr(0, 10)), ParseDate(period.substr(11, 10))};
}

// row is the 1-based grid row named in the error, so the operator can find the bad cell.
db::Date grid_date(const std::string& text, size_t row, const char* heading) {
    std::string t = text;
    if (t.empty() || !ValidateDateText(t))
        throw db::Error("22008", fmt::format("row {}: {} \"{}\" is not a date (dd-mm-yyyy)", row, heading, text));
    return ParseDate(t);
}

}  // namespace

std::vector<ExpenseHead> ListExpenseHeads(Session& s) {
    std::vector<ExpenseHead> out;
    for (auto r : s.db().exec(fmt::format("SELECT {} FROM {} ORDER BY expno", kHeadColumns, s.table("EXPMST"))))
        out.push_back(head_of(r));
    return out;
}

std::optional<ExpenseHead> LoadExpenseHead(Session& s, std::string_view code) {
    auto r = s.db().exec(fmt::format("SELECT {} FROM {} WHERE ($1::text IS NULL OR expno = $1) ORDER BY expno LIMIT 1",
                                     kHeadColumns, s.table("EXPMST")),
                         {code});
    if (r.empty()) return std::nullopt;
    return head_of(r[0]);
}

bool SaveExpenseHead(Session& s, const ExpenseHead& h, Prompter& p) {
    // The boxes are checked in this order, and only the first empty one is reported.
    const std::pair<const std::string*, const char*> checks[] = {
        {&h.EXPNO, "Exp Type is Mising"},           {&h.EXPDURATION, "Exp Duration is Mising"},
        {&h.EXPNAME, "Exp Name is Mising"},         {&h.EXPCONTROLNO, "Exp ControlAc is Mising"},
        {&h.EXPNARRATION, "Exp Narration is Mising"}, {&h.EXPSTAX, "Exp Stax is Mising"},
        {&h.EXPAMT, "Exp Amount is Mising"},
    };
    for (auto [value, message] : checks) {
        if (value->empty()) {
            p.validate(message);
            return false;
        }
    }
    db::Transaction tx(s.db());
    // Delete then insert inside one transaction replaces the head as a whole; a new code simply
    // finds nothing to delete.
    s.db().exec("DELETE FROM " + s.table("EXPMST") + " WHERE expno = $1", {h.EXPNO});
    // Name, control account and narration are stored upper-cased. The amount is trimmed and then
    // rounded to two decimals by the database.
    s.db().exec("INSERT INTO " + s.table("EXPMST") +
                    " (expno, expname, expduration, expcontrolno, expnarration, expstax, expamt)"
                    " VALUES ($1, $2, $3, $4, $5, $6, round($7::numeric, 2))",
                {h.EXPNO, upper(h.EXPNAME), h.EXPDURATION, upper(h.EXPCONTROLNO), upper(h.EXPNARRATION), h.EXPSTAX,
                 trim(h.EXPAMT)});
    tx.commit();
    p.message("Successfully Updated");
    return true;
}

void DeleteExpenseHead(Session& s, std::string_view code, Prompter& p) {
    // Success is reported whether or not a row with this code existed.
    s.db().exec("DELETE FROM " + s.table("EXPMST") + " WHERE expno = $1", {code});
    p.message("Successfully Deleted");
}

std::string HeadNumberText(std::string_view code) {
    size_t dash = code.find('-');
    if (dash == std::string_view::npos) return {};
    // substr clamps the count, so a code with fewer than four characters after the dash yields
    // only what is there.
    return std::string(code.substr(dash + 1, 4));
}

std::vector<ScheduleRow> LoadSchedule(Session& s, std::string_view client) {
    std::vector<ScheduleRow> out;
    auto r = s.db().exec(
        "SELECT clientcd, exptype, expno::text, to_char(datefrom,'DD-MM-YYYY'), to_char(dateto,'DD-MM-YYYY'),"
        " trim_scale(charges)::text, staxflag, row_id::text FROM " +
            s.table("EXPENSES_SCHEDULE") +
            " WHERE clientcd IS NOT NULL AND ($1::text IS NULL OR clientcd = $1) ORDER BY row_id",
        {trim(client)});
    for (auto row : r)
        out.push_back({row[0].text(), row[1].text(), row[2].text(), row[3].text(), row[4].text(), row[5].text(),
                       row[6].text(), row[7].text()});
    return out;
}

std::optional<ScheduleRow> HeadDefaults(Session& s, std::string_view code) {
    auto r = s.db().exec("SELECT trim_scale(expamt)::text, expstax FROM " + s.table("EXPMST") +
                             " WHERE expno = $1 LIMIT 1",
                         {code});
    if (r.empty()) return std::nullopt;
    ScheduleRow row;
    row.EXPTYPE = std::string(code);
    row.EXPNO = HeadNumberText(code);
    // A chosen head starts with the same wide bounds as kDefaultPeriod and takes the head's own
    // amount and tax flag. The client code stays empty for the grid to fill.
    row.DATEFROM = "01-01-2000";
    row.DATETO = "31-12-2050";
    row.CHARGES = r[0][0].text();
    row.STAXFLAG = r[0][1].text();
    return row;
}

void SaveSchedule(Session& s, const std::vector<ScheduleRow>& rows, Prompter& p) {
    auto& con = s.db();
    const std::string t = s.table("EXPENSES_SCHEDULE");
    db::Transaction tx(con);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        // A marked row that was never stored has nothing to delete and is simply dropped.
        if (r.marked) {
            if (!r.row_id.empty())
                con.exec("DELETE FROM " + t + " WHERE clientcd = $1 AND row_id = $2::bigint", {r.CLIENTCD, r.row_id});
            continue;
        }
        // Rows without a client are skipped. A bad date throws here, so the commit below is never
        // reached.
        if (r.CLIENTCD.empty()) continue;
        db::Date from = grid_date(r.DATEFROM, i + 1, "Date From");
        db::Date to = grid_date(r.DATETO, i + 1, "Date To");
        // A client usually holds several heads over the same period: a grid
        // row updates only its own stored row (a row not yet stored: the
        // stored row of its head), never the other heads of the period.
        auto updated = con.exec("UPDATE " + t +
                                    " SET exptype = $4, expno = $5::numeric, charges = $6::numeric, staxflag = $7"
                                    " WHERE clientcd = $1 AND datefrom = $2 AND dateto = $3"
                                    " AND CASE WHEN $8::bigint IS NULL THEN exptype IS NOT DISTINCT FROM $4"
                                    " ELSE row_id = $8::bigint END",
                                {r.CLIENTCD, from, to, r.EXPTYPE, r.EXPNO, r.CHARGES, r.STAXFLAG, r.row_id});
        // The update matches on the dates typed in the grid, so a stored row whose period was
        // changed there finds no match and is added as a new row.
        if (updated.affected() == 0)
            con.exec("INSERT INTO " + t +
                         " (clientcd, exptype, expno, datefrom, dateto, charges, staxflag)"
                         " VALUES ($1, $2, $3::numeric, $4, $5, $6::numeric, $7)",
                     {r.CLIENTCD, r.EXPTYPE, r.EXPNO, from, to, r.CHARGES, r.STAXFLAG});
    }
    tx.commit();
    p.message("Successfully Inserted");
}

std::vector<std::string> SchedulePeriods(Session& s, std::string_view client) {
    std::vector<std::string> out;
    auto r = s.db().exec("SELECT to_char(datefrom,'DD-MM-YYYY') || '-' || to_char(dateto,'DD-MM-YYYY') FROM " +
                             s.table("EXPENSES_SCHEDULE") + " WHERE ($1::text IS NULL OR clientcd = $1) ORDER BY row_id",
                         {trim(client)});
    for (auto row : r) out.push_back(row[0].text());
    // A client with no rows still gets one period to select: the default one.
    if (out.empty()) out.emplace_back(kDefaultPeriod);
    return out;
}

bool IsLatestPeriod(Session& s, std::string_view client, std::string_view period, Prompter& p) {
    auto r = s.db().exec("SELECT to_char(max(dateto),'DD-MM-YYYY') FROM " + s.table("EXPENSES_SCHEDULE") +
                             " WHERE clientcd = $1",
                         {trim(client)});
    std::string latest = r[0][0].text();
    // Only the end part of the period is compared: kDefaultPeriod passes when the client's latest
    // end date is "31-12-2050". A client with no rows passes any period.
    if (latest.empty() || (period.size() == 21 && period.substr(11) == latest)) return true;
    p.error("Latest Date Range Must Be Selected");
    return false;
}

int OpenNewPeriod(Session& s, const NewPeriodInput& in, Prompter& p) {
    std::string from_text = in.new_from;
    if (from_text.empty() || !ValidateDateText(from_text)) {
        p.validate("Invalid Date");
        return 0;
    }
    auto [f, l] = period_dates(in.period);
    db::Date start = ParseDate(from_text);
    db::Date end = ParseDate(in.new_to);
    std::string client = trim(in.client);
    // brok_type "Y" zeroes the copied charges; in either case brok_type becomes the copies' tax
    // flag.
    bool zero = in.brok_type == "Y";
    const std::string t = s.table("EXPENSES_SCHEDULE");
    db::Transaction tx(s.db());
    // The old rows are picked before the copy so that a new period equal to
    // the old one can't close its own copies.
    auto old_ids = s.db().exec("SELECT array_agg(row_id)::text FROM " + t +
                                   " WHERE clientcd = $1 AND datefrom = $2 AND dateto = $3",
                               {client, f, l});
    std::string ids = old_ids[0][0].text();
    // When the selected period has no stored rows, nothing is copied, yet the same success message
    // is shown and 0 is returned.
    if (ids.empty()) {
        tx.rollback();
        p.message("Successfully update");
        return 0;
    }
    auto copied = s.db().exec(
        "INSERT INTO " + t +
            " (clientcd, exptype, expno, datefrom, dateto, charges, staxflag)"
            " SELECT clientcd, exptype, expno, $2, $3, CASE WHEN $4 THEN 0 ELSE charges END, $5 FROM " + t +
            " WHERE row_id = ANY($1::bigint[])",
        {ids, start, end, zero, in.brok_type});
    // The old rows end on the day before the new start; a new period beginning on the 1st closes
    // them on the last day of the previous month.
    s.db().exec("UPDATE " + t + " SET dateto = $2::date - 1 WHERE row_id = ANY($1::bigint[])", {ids, start});
    tx.commit();
    p.message("Successfully update");
    return int(copied.affected());
}

}  // namespace tarvex::masters::params
