/*
 * Maintains the HOLIDAY table: one reason per date and exchange, with a null exchange counted as
 * NFO. A single holiday is added only when its day is free, deleted by date, exchange and reason,
 * and listed as a dd-mm-yyyy text. ImportHolidayFile checks a whole comma-separated file before
 * changing anything. It then replaces each of the file's dates for the given exchange in one
 * transaction.
 */
#include "masters/params/holidays.h"

#include "common/db/primitives.h"
#include "db/bulk_load.h"

#include <fmt/format.h>
#include <fstream>
#include <map>
#include <sstream>

namespace tarvex::masters::params {

namespace {

// COALESCE on both sides makes a null exchange and "NFO" the same day. Callers bind the date as $1
// and the exchange as $2.
constexpr std::string_view kSameDay = "hdate = $1 AND COALESCE(exchange,'NFO') = COALESCE($2,'NFO')";

std::optional<db::Date> holiday_file_date(std::string_view text) {
    // The formats are tried in order, and the first one that parses wins.
    for (auto format : {"DD-MM-YYYY", "DD-MON-YYYY", "DD-MON-YY"})
        if (auto d = db::parse_date_format(text, format)) return d;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> HolidayReason(Session& s, std::string_view date_text, std::string_view exchange) {
    auto r = s.db().exec(fmt::format("SELECT reason FROM {} WHERE {} LIMIT 1", s.table("HOLIDAY"), kSameDay),
                         {ParseDate(date_text), exchange});
    if (r.empty()) return std::nullopt;
    return r[0][0].text();
}

bool SaveHoliday(Session& s, const HolidayInput& in, Prompter& p) {
    db::Date day = ParseDate(in.date_text);
    db::Transaction tx(s.db());
    // An existing row is never overwritten here; changing a reason takes a delete first.
    auto have = s.db().exec(fmt::format("SELECT 1 FROM {} WHERE {}", s.table("HOLIDAY"), kSameDay), {day, in.exchange});
    if (!have.empty()) {
        tx.rollback();
        p.validate("Update not allowed ! Delete First to change!");
        return false;
    }
    try {
        s.db().exec("INSERT INTO " + s.table("HOLIDAY") + " (hdate, reason, exchange) VALUES ($1, $2, $3)",
                    {day, in.reason, in.exchange});
    } catch (const db::Error& e) {
        // Another workstation added the same day meanwhile.
        if (!e.is_unique_violation()) throw;
        tx.rollback();
        p.validate("Update not allowed ! Delete First to change!");
        return false;
    }
    tx.commit();
    p.message("Holiday Added Successfully!");
    return true;
}

void DeleteHoliday(Session& s, const HolidayInput& in, Prompter& p) {
    // The reason must match too, and the message is shown whether or not a row was deleted.
    s.db().exec(fmt::format("DELETE FROM {} WHERE {} AND reason = $3", s.table("HOLIDAY"), kSameDay),
                {ParseDate(in.date_text), in.exchange, in.reason});
    p.message("Holiday Deleted Successfully!");
}

std::vector<HolidayRow> ListHolidays(Session& s) {
    std::vector<HolidayRow> out;
    // There is no ORDER BY, so rows come back in whatever order the database returns them.
    for (auto row : s.db().exec("SELECT to_char(hdate,'DD-MM-YYYY'), reason, exchange FROM " + s.table("HOLIDAY")))
        out.push_back({row[0].text(), row[1].text(), row[2].text()});
    return out;
}

int ImportHolidayFile(Session& s, const std::filesystem::path& file, std::string_view exchange, Prompter& p) {
    if (file.empty()) {
        p.validate("File Name is Missing!");
        return 0;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        p.error("File does not exist");
        return 0;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    std::string content = buf.str();

    // Every line is checked first; the rows of a date are kept in file order
    // so that the later line wins.
    std::map<std::string, std::pair<db::Date, std::string>> rows;  // iso date -> (date, reason)
    std::vector<std::string> rejects;
    std::string_view rest = content;
    long number = 0;
    while (!rest.empty()) {
        size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (++number == 1 || line.empty()) continue;  // the heading line; blank lines
        size_t c1 = line.find(',');
        if (c1 == std::string_view::npos) {
            rejects.push_back(fmt::format("line {}: no reason after the date", number));
            continue;
        }
        std::string_view date_field = line.substr(0, c1);
        std::string_view reason = line.substr(c1 + 1);
        // Only the second field is the reason, and it is taken as it stands, without trimming.
        reason = reason.substr(0, reason.find(','));  // further fields are ignored
        auto day = holiday_file_date(date_field);
        // ISO keys sort by date, so the accepted rows are later written in date order.
        if (!day) rejects.push_back(fmt::format("line {}: \"{}\" is not a date", number, date_field));
        else if (reason.empty()) rejects.push_back(fmt::format("line {}: the reason is empty", number));
        else rows[db::iso_date(*day)] = {*day, std::string(reason)};
    }
    if (!rejects.empty()) {
        std::string msg = "The holiday file was not imported; nothing was changed.\n";
        for (size_t i = 0; i < rejects.size() && i < 20; ++i) msg += rejects[i] + "\n";
        // At most 20 rejects are listed: 25 rejects give 20 lines plus "… and 5 more lines".
        if (rejects.size() > 20) msg += fmt::format("… and {} more lines", rejects.size() - 20);
        p.error(msg);
        return 0;
    }
    if (rows.empty()) {
        p.error("The holiday file holds no holidays; nothing was changed.");
        return 0;
    }
    db::Transaction tx(s.db());
    for (const auto& [key, row] : rows) {
        // Deleting first lets the file replace an existing reason for that day, which SaveHoliday
        // refuses to do. Every row takes the exchange passed in, whatever exchange it had before.
        s.db().exec(fmt::format("DELETE FROM {} WHERE {}", s.table("HOLIDAY"), kSameDay), {row.first, exchange});
        s.db().exec("INSERT INTO " + s.table("HOLIDAY") + " (hdate, reason, exchange) VALUES ($1, $2, $3)",
                    {row.first, row.second, exchange});
    }
    tx.commit();
    p.message("Holiday File Imported Successfully");
    // Returns the number of distinct dates written.
    return int(rows.size());
}

}  // namespace tarvex::masters::params
