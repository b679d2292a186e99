/*
 * Wraps catalog lookups for the session owner's objects, formats and parses dd-mm-yyyy dates, and
 * rounds doubles on their decimal digits. It also runs child processes without a shell and maps
 * failures to the messages users see. The rounding functions share one path: to_decimal15 turns
 * the double into at most 15 significant decimal digits, and scale cuts them at the requested
 * place and records what was cut. Each public function then decides from that record whether to
 * add one before converting back.
 */
#include "common/db/primitives.h"

#include "db/bulk_load.h"
#include "db/catalog.h"
#include "db/error.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarvex {

// Every dictionary test except IndexExists and DbUserExists looks in the schema named by the
// session user; IndexExists takes its owner from the caller.
bool TableExists(Session& s, std::string_view table) { return db::table_exists(s.db(), s.user, table); }
bool CheckTableExists(Session& s, std::string_view table) { return TableExists(s, table); }
bool ColumnExists(Session& s, std::string_view table, std::string_view column) {
    return db::column_exists(s.db(), s.user, table, column);
}
bool TriggerExists(Session& s, std::string_view trigger) { return db::trigger_exists(s.db(), s.user, trigger); }
bool ProcedureExists(Session& s, std::string_view procedure) {
    return db::procedure_exists(s.db(), s.user, procedure);
}
bool ViewExists(Session& s, std::string_view view) { return db::view_exists(s.db(), s.user, view); }
bool IndexExists(Session& s, std::string_view index, std::string_view owner) {
    return db::index_exists(s.db(), owner, index);
}
bool DbUserExists(db::Connection& con, std::string_view user) { return db::role_exists(con, user); }
std::string GetColumnNullable(Session& s, std::string_view table, std::string_view column) {
    return db::column_nullable(s.db(), s.user, table, column);
}

std::string format_date(const db::Date& d) {
    return fmt::format("{:02d}-{:02d}-{:04d}", unsigned(d.day()), unsigned(d.month()), int(d.year()));
}

// localtime_r counts years from 1900 and months from 0, hence the offsets; the date is the
// workstation's, not the server's.
db::Date today() {
    time_t now = time(nullptr);
    struct tm lt;
    localtime_r(&now, &lt);
    return db::Date{std::chrono::year(lt.tm_year + 1900), std::chrono::month(unsigned(lt.tm_mon + 1)),
                    std::chrono::day(unsigned(lt.tm_mday))};
}

db::Date ParseDate(std::string_view text) {
    if (text.empty()) return today();
    auto d = db::parse_date_format(text, "DD-MM-YYYY");
    if (!d) throw db::Error("22008", fmt::format("\"{}\" is not a date (dd-mm-yyyy)", text));
    return *d;
}

db::Date ParseDateWithFormat(std::string_view text, std::string_view format) {
    // Unlike ParseDate, this treats an empty text as not a date and raises.
    auto d = text.empty() ? std::nullopt : db::parse_date_format(text, format);
    if (!d) throw db::Error("22008", fmt::format("\"{}\" is not a date of the form {}", text, format));
    return *d;
}

db::Date GetServerDate(Session& s) { return s.db().exec("SELECT CURRENT_DATE").value<db::Date>(); }
std::string GetServerDateText(Session& s) { return format_date(GetServerDate(s)); }

bool IsOnOrAfter01Sep2019(std::string_view date_text) {
    if (date_text.empty()) return false;
    using namespace std::chrono;
    return sys_days(ParseDate(date_text)) >= sys_days(year_month_day{year(2019), September, day(1)});
}

namespace {

// A double's value as the database sees the text we send: at most 15
// significant digits. digits holds them with no leading zeros; the value is
// 0.digits * 10^point.
struct Decimal15 {
    bool negative = false;
    std::string digits;
    int point = 0;
};

// %.14e prints one digit before the point and fourteen after, 15 significant digits in all. So
// 2.675 prints as 2.67500000000000e+00: the digits become "2675" once trailing zeros go, and
// exponent 0 gives point 1. Zero, infinities and NaN give no digits.
Decimal15 to_decimal15(double v) {
    Decimal15 d;
    if (v == 0 || !std::isfinite(v)) return d;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", v);  // d.dddddddddddddde±x
    const char* p = buf;
    if (*p == '-') { d.negative = true; ++p; }
    for (; *p && *p != 'e'; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) d.digits.push_back(*p);
    int exp = std::atoi(p + 1);
    d.point = exp + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// The value scaled by 10^places, cut toward zero, plus whether anything was cut
// and the first cut digit.
struct Scaled {
    long double whole = 0;  // up to 15 digits: exact in long double
    bool cut = false;
    int first_cut_digit = 0;
};

// keep counts the digits left of the cut. With "2675", point 1 and two places, keep is 3, so whole
// is 267 and the first cut digit is 5.
Scaled scale(const Decimal15& d, int places) {
    Scaled s;
    int keep = d.point + places;  // digits before the cut
    for (int i = 0; i < int(d.digits.size()); ++i) {
        int digit = d.digits[size_t(i)] - '0';
        if (i < keep) {
            s.whole = s.whole * 10 + digit;
        } else {
            if (i == keep || (i < 0)) s.first_cut_digit = digit;
            if (digit) s.cut = true;
        }
    }
    // A negative keep means the cut falls before the first stored digit, so the first cut digit is
    // an implied zero: 0.0004 to two places has point -3 and rounds to 0.
    if (keep < 0 && !d.digits.empty()) s.first_cut_digit = 0;
    // Digits dropped as trailing zeros come back here: 1200 is "12" with point 4, so whole 12
    // becomes 1200.
    for (int i = int(d.digits.size()); i < keep; ++i) s.whole *= 10;
    return s;
}

long double pow10l_int(int n) {
    long double r = 1;
    for (int i = 0; i < std::abs(n); ++i) r *= 10;
    return n < 0 ? 1 / r : r;
}

double unscale(long double whole, int places, bool negative) {
    long double v = places >= 0 ? whole / pow10l_int(places) : whole * pow10l_int(-places);
    return double(negative ? -v : v);
}

// The range is checked before the cast, since converting an out-of-range value to int32 is
// undefined.
std::int32_t to_int32(long double v, double original) {
    if (v > INT32_MAX || v < INT32_MIN)
        throw db::Error("22003", fmt::format("{} does not fit a 32-bit whole number", db::decimal_text(original)));
    return std::int32_t(v);
}

}  // namespace

// Halves go away from zero because the sign is applied after the magnitude is rounded: -2.5 gives
// whole 2 and cut digit 5, so 3, then -3.
double RoundNumber(double value, int places) {
    Decimal15 d = to_decimal15(value);
    if (d.digits.empty()) return 0;
    Scaled s = scale(d, places);
    if (s.first_cut_digit >= 5) s.whole += 1;
    return unscale(s.whole, places, d.negative);
}

std::int32_t CeilNumber(double value) {
    Decimal15 d = to_decimal15(value);
    Scaled s = scale(d, 0);
    // Truncating the magnitude already gives the ceiling of a negative value; a positive value
    // goes up by one when any nonzero digit was cut, so 2.1 gives 3 and -2.1 gives -2.
    long double v = d.negative ? -s.whole : s.whole + (s.cut ? 1 : 0);
    return to_int32(v, value);
}

std::int32_t TruncateNumber(double value) {
    Decimal15 d = to_decimal15(value);
    Scaled s = scale(d, 0);
    return to_int32(d.negative ? -s.whole : s.whole, value);
}

double RoundUpTo2Decimals(double value) {
    Decimal15 d = to_decimal15(value);
    Scaled s = scale(d, 2);
    // A value with at most two decimals comes back unchanged.
    if (!s.cut) return unscale(s.whole, 2, d.negative);
    // TRUNC(value, 2) + 0.01, in cents.
    long double cents = (d.negative ? -s.whole : s.whole) + 1;
    return double(cents / 100);
}

long long GetNextSequenceNo(Session& s) { return s.db().next_value(s.table("SYSDBSEQUENCE")); }

// The child's environment is a copy of this process's, with each extra NAME=value entry replacing
// an inherited entry of the same name; posix_spawnp looks the program up on PATH.
int ShellAndWait(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env,
                 const std::string& working_dir, const std::string& output_file) {
    if (argv.empty()) throw std::runtime_error("no program to run");
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> env_store;
    for (char** e = environ; *e; ++e) env_store.emplace_back(*e);
    for (auto& e : extra_env) {
        auto key = e.substr(0, e.find('=') + 1);
        std::erase_if(env_store, [&](const std::string& x) { return x.starts_with(key); });
        env_store.push_back(e);
    }
    std::vector<char*> envp;
    for (auto& e : env_store) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!working_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
    if (!output_file.empty()) {
        // The output file is opened as the child's descriptor 1, truncated and readable only by
        // its owner; descriptor 2 is made a copy of it, so errors land in the same file.
        posix_spawn_file_actions_addopen(&actions, 1, output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error(fmt::format("could not start {}: {}", argv[0], std::strerror(rc)));
    int status = 0;
    // waitpid is retried when a signal interrupts it; any other failure returns -1.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child ended by a signal gives 128 plus the signal number, as shells report it.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Rules are tried in order and the first match wins. The substring test uses an upper-cased copy,
// while the prefix tests use the description as given. SQLSTATE class 08 is a connection failure;
// 21000 is a cardinality violation and is the one case that sets show_duplicates.
ErrorReport classify_error_text(std::string_view description, std::string_view sqlstate) {
    std::string upper(description);
    for (auto& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (upper.find("CRYSTAL") != std::string::npos) return {"Error occured while collecting data!", "Error"};
    // A server that can't be reached is what the listener failure meant.
    if (sqlstate.starts_with("08") || description.starts_with("ORA-12500"))
        return {"Database Service Not Started!", "Validate"};
    if (sqlstate == "21000" || description.starts_with("ORA-01427"))
        return {"Duplicate Entry Exist in Data!", "Validate", true};
    return {std::string(description), "Error"};
}

// Database errors are classified by message and SQLSTATE; any other exception only by its what()
// text, with an empty SQLSTATE.
ErrorReport classify_error(const std::exception& e) {
    if (auto* d = dynamic_cast<const db::Error*>(&e)) return classify_error_text(d->message(), d->sqlstate());
    return classify_error_text(e.what());
}

}  // namespace tarvex
