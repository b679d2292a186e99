// Opening a company database: the command line, the database list
// dblist.dbl, the connection with the configured accounts tried in turn, and
// the company, financial-year and version steps that follow it.
#pragma once

#include "common/firm_variants.h"
#include "common/session.h"
#include "startup/settings.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvex {

// The program's build number, compared with the database's version stamp.
inline constexpr int kBuildNumber = TARVEX_BUILD_NUMBER;

std::string version_caption();  // "Tarvex Ver(1.0.72)"

struct CommandLine {
    std::string LoginUserId;
    std::string CmdLinePassword;
    std::string COMDB;
    std::string user;  // schema owner, as typed
    bool IsCmdLineStart = false;
};

// The words after the program's name, split at every single blank (two blanks
// give an empty word). Fewer than four words is refused with a message. A
// password word of "-" is read from TARVEX_SIGNON_PASSWORD instead, so that a
// script need not put it on the command line.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

struct DbListRow {
    std::string company, database, owner;
};
// Reads dblist.dbl; the list always has at least one (possibly empty) row.
// A missing or unreadable file raises a message naming it.
std::vector<DbListRow> ReadDbList(const std::filesystem::path& file);

// The schema owner of a list row: upper-cased, "SYSADM" when blank.
std::string OwnerOfRow(const DbListRow& row);

// After the last configured account was refused.
class UnableToConnect : public std::runtime_error {
public:
    UnableToConnect() : std::runtime_error("Unable to Connect!") {}
};

struct Account {
    std::string name, password;
};
// The account of attempt 1, 2 or 3; nullopt for attempt 4 and on.
std::optional<Account> AccountForAttempt(const InstallationSettings& s, int attempt);

// Connects to the data source, trying the configured accounts in turn; a
// rejected logon moves on to the next, any other failure raises at once.
// Sets con, COMDB, DBUSER, dbpwd and user of the session.
void ConnectSession(Session& session, const InstallationSettings& settings, const std::string& data_source,
                    const std::string& owner);

struct CompanyOpening {
    CompanyInfo company;
    std::vector<std::string> exchanges;  // the exchange box: further exchanges, then "NFO"
    std::string selected_exchange;
    bool hide_voucher_menu = false;      // CONT_VOUNO or VOU_ENABLE_CAP is "Y"
    std::optional<unsigned> background;  // COLOR.CLR as 0xBBGGRR
};

// Reads the company row (PARA with PARAMETERS) into the session and what the
// main window shows. No row, or a company without a name, raises.
CompanyOpening LoadCompany(Session& s);

enum class VersionOutcome { Stamped, Skipped, ProgramTooOld };
// Compares PARA.foversion with the build number and stamps the database.
VersionOutcome CheckVersion(Session& s);

// The exchange list: PARA_FIXES codes (all of them for firms that keep the
// commodity segments, otherwise without NCOM and BCOM), then "NFO".
std::vector<std::string> ExchangeList(Session& s);

}  // namespace tarvex
