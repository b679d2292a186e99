/*
 * Opens a company database for the start-up window: it parses the command-line sign-on words,
 * reads the pipe-separated database list, connects by trying the configured accounts in order,
 * loads the company row and exchange list into the session, and checks and stamps the program
 * version. ConnectSession must come first, because every later step queries through the session's
 * connection. LoadCompany must precede CheckVersion, which reads the name and foversion that
 * LoadCompany stores in session.company. Most refusals raise std::runtime_error with a message
 * meant for the user.
 */
#include "startup/startup.h"

#include "db/error.h"

#include <cstdlib>
#include <fmt/format.h>
#include <fstream>

namespace tarvex {

std::string version_caption() {
    return fmt::format("Tarvex Ver({}.{}.{})", TARVEX_VERSION_MAJOR, TARVEX_VERSION_MINOR, TARVEX_VERSION_PATCH);
}

// Joins the arguments with single blanks and splits again at each blank, so an argument containing
// a blank becomes several words. Words after the fourth are ignored.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) text += (i ? " " : "") + args[i];
    // With no arguments, IsCmdLineStart stays false and the start is interactive.
    if (text.empty()) return cl;
    std::vector<std::string> words;
    size_t start = 0;
    while (true) {
        size_t blank = text.find(' ', start);
        words.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    if (words.size() < 4)
        throw std::runtime_error(
            "The command line needs four words: user id, password, database and schema owner.");
    cl.LoginUserId = words[0];
    cl.CmdLinePassword = words[1];
    // An unset variable gives an empty password. The variable is removed so that processes started
    // later do not inherit it.
    if (cl.CmdLinePassword == "-") {
        const char* pw = std::getenv("TARVEX_SIGNON_PASSWORD");
        cl.CmdLinePassword = pw ? pw : "";
        ::unsetenv("TARVEX_SIGNON_PASSWORD");
    }
    cl.COMDB = words[2];
    cl.user = words[3];
    cl.IsCmdLineStart = true;
    return cl;
}

// Each line is split at '|' into company, database and owner. Missing fields stay empty, text
// after a third '|' is dropped, and a trailing CR from CRLF files is removed. For example, "X|db1"
// gives owner "".
std::vector<DbListRow> ReadDbList(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(
            fmt::format("The database list {} is missing or cannot be read.", file.string()));
    std::vector<DbListRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        DbListRow row;
        std::string* fields[] = {&row.company, &row.database, &row.owner};
        size_t start = 0;
        for (int f = 0; f < 3; ++f) {
            size_t bar = line.find('|', start);
            *fields[f] = line.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        rows.push_back(std::move(row));
    }
    // bad() is checked after the loop because normal end of file also ends getline; only a real
    // read error raises here.
    if (in.bad()) throw std::runtime_error(fmt::format("The database list {} cannot be read.", file.string()));
    // An empty file still yields one empty row, so the grid always has a row.
    if (rows.empty()) rows.emplace_back();
    return rows;
}

std::string OwnerOfRow(const DbListRow& row) {
    if (row.owner.empty()) return "SYSADM";
    std::string owner = row.owner;
    // The cast to unsigned char keeps bytes above 127 in the range std::toupper accepts.
    for (auto& c : owner) c = char(std::toupper(static_cast<unsigned char>(c)));
    return owner;
}

// Attempts 1 and 2 use the same USER2 account name, trying password PUSER21 and then PUSER2.
// Attempt 3 is the system account, named "system" when SYSTEM_ACCOUNT is unset.
std::optional<Account> AccountForAttempt(const InstallationSettings& s, int attempt) {
    switch (attempt) {
        case 1: return Account{GetDbAccountName(s, "USER2"), GetDbAccountPassword(s, "PUSER21")};
        case 2: return Account{GetDbAccountName(s, "USER2"), GetDbAccountPassword(s, "PUSER2")};
        case 3: {
            std::string name = s.value("SYSTEM_ACCOUNT");
            return Account{name.empty() ? "system" : name, s.value("SYSTEM_PASSWORD")};
        }
        default: return std::nullopt;
    }
}

void ConnectSession(Session& session, const InstallationSettings& settings, const std::string& data_source,
                    const std::string& owner) {
    // Only an authentication failure moves to the next attempt; attempt 4 has no account and ends
    // with UnableToConnect.
    for (int attempt = 1;; ++attempt) {
        auto account = AccountForAttempt(settings, attempt);
        if (!account) throw UnableToConnect();
        auto params = db::ConnectParams::from_data_source(data_source);
        // HOST and PORT from the settings only fill in what the data source leaves out; the data
        // source's own values win.
        if (!settings.value("HOST").empty() && !params.keywords.count("host")) params.set("host", settings.value("HOST"));
        if (!settings.value("PORT").empty() && !params.keywords.count("port")) params.set("port", settings.value("PORT"));
        // An empty name or password is not set at all, so the connection library's own defaults
        // apply.
        if (!account->name.empty()) params.set("user", account->name);
        if (!account->password.empty()) params.set("password", account->password);
        try {
            auto con = std::make_unique<db::Connection>(params);
            session.con.reset();  // the previous connection of this window goes now
            session.con = std::move(con);
            // The session fields are written only after a successful connect, so refusals on every
            // account leave them unchanged.
            session.DBUSER = account->name;
            session.dbpwd = account->password;
            session.COMDB = data_source;
            session.user = owner;
            return;
        } catch (const db::Error& e) {
            if (!e.is_auth_failure()) throw;
        }
    }
}

namespace {

// Selects one row of PARA crossed with PARAMETERS. If either table is empty, the cross join gives
// no row, which LoadCompany reports. The {} slots take the table names through fmt::format.
constexpr const char* kCompanySql = R"(
SELECT p.company, p.add1, p.add2, p.add3, p.add4, p.finyrfrom, p.finyrto,
       COALESCE(p.foversion, 0) AS foversion, p.bsefo,
       COALESCE(p.defaultexchange, 'NFO') AS defaultexchange,
       COALESCE(p.newbillsys, 'N') AS newbillsys, COALESCE(p.inclcurr, 'N') AS inclcurr,
       COALESCE(p.cont_vouno, 'N') AS cont_vouno, COALESCE(p.vou_enable_cap, 'N') AS vou_enable_cap,
       q.comp_off_name, q.comp_off_cont_no, q.comp_off_email
  FROM {} p CROSS JOIN {} q
 LIMIT 1)";

}  // namespace

std::vector<std::string> ExchangeList(Session& s) {
    std::vector<std::string> out;
    // Further exchanges are listed only when BSEFO is "Y". For example, BSEFO "N" gives just
    // {"NFO"}.
    if (s.company.BSEFO == "Y") {
        FirmVariants firm(s.company.CompanyName);
        bool all = firm.is(Variant::AllFurtherExchanges);
        for (auto row : s.db().exec("SELECT exchange FROM " + s.table("PARA_FIXES") + " WHERE exchange IS NOT NULL")) {
            std::string code = row[0].text();
            // Without AllFurtherExchanges the commodity codes NCOM and BCOM are dropped;
            // everything else from PARA_FIXES is kept in query order.
            if (all || (code != "NCOM" && code != "BCOM")) out.push_back(code);
        }
    }
    out.push_back("NFO");
    return out;
}

CompanyOpening LoadCompany(Session& s) {
    auto r = s.db().exec(fmt::format(kCompanySql, s.table("PARA"), s.table("PARAMETERS")));
    if (r.empty())
        throw std::runtime_error(
            "The company parameters are missing: PARA and PARAMETERS must each have a row.");
    auto row = r[0];
    if (row["company"].is_null()) throw std::runtime_error("The company name in PARA is empty.");
    CompanyOpening out;
    CompanyInfo& c = out.company;
    c.CompanyName = row["company"].text();
    // The first three characters of the name; a shorter name is used whole.
    c.CompanyCode = c.CompanyName.substr(0, 3);
    // A null date becomes a default-constructed db::Date instead of raising.
    c.FinYearFrom = row["finyrfrom"].as<db::Date>(db::Date{});
    c.FinYearTo = row["finyrto"].as<db::Date>(db::Date{});
    c.CompanyAdd1 = row["add1"].text();
    c.CompanyAdd2 = row["add2"].text();
    c.CompanyAdd3 = row["add3"].text();
    c.CompanyAdd4 = row["add4"].text();
    c.CompOffName = row["comp_off_name"].text();
    c.CompOffContNo = row["comp_off_cont_no"].text();
    c.CompOffEmail = row["comp_off_email"].text();
    c.CompanyNewBillSys = row["newbillsys"].text();
    c.CompanyInclCurr = row["inclcurr"].text();
    c.foversion = row["foversion"].as<int>();
    c.BSEFO = row["bsefo"].text();
    c.DEFAULTEXCHANGE = row["defaultexchange"].text();
    // Stored before ExchangeList runs, because ExchangeList reads BSEFO and CompanyName from
    // s.company.
    s.company = c;

    out.exchanges = ExchangeList(s);
    // The query already turns null into "NFO"; this also covers a stored empty string.
    out.selected_exchange = c.DEFAULTEXCHANGE.empty() ? "NFO" : c.DEFAULTEXCHANGE;
    out.hide_voucher_menu = row["cont_vouno"].text() == "Y" || row["vou_enable_cap"].text() == "Y";
    // A company without a colour row keeps the default background.
    auto clr = s.db().exec("SELECT clr FROM " + s.table("COLOR") + " WHERE flag = 'Y' AND clr IS NOT NULL LIMIT 1");
    if (!clr.empty()) out.background = unsigned(clr[0][0].as<long long>());
    return out;
}

VersionOutcome CheckVersion(Session& s) {
    // A firm with NoVersionCheck neither compares nor stamps.
    if (FirmVariants(s.company.CompanyName).is(Variant::NoVersionCheck)) return VersionOutcome::Skipped;
    // A database stamped by a newer build refuses this one without writing anything. For example,
    // stamp 73 against build 72 gives ProgramTooOld, while stamp 70 is raised to 72.
    if (s.company.foversion > kBuildNumber) return VersionOutcome::ProgramTooOld;
    // Never lowers a stamp a newer program set meanwhile.
    s.db().exec("UPDATE " + s.table("PARA") + " SET foversion = $1 WHERE COALESCE(foversion, 0) <= $1",
                {kBuildNumber});
    // The session takes the build number even when the UPDATE changed no row.
    s.company.foversion = kBuildNumber;
    return VersionOutcome::Stamped;
}

}  // namespace tarvex
