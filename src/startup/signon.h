// Signing a user on to an open company database, signing off, and the bill
// deletion notice of the status bar.
//
// The sign-on checks, in this order: user id and password, single
// workstation, workstation restriction, lock, password age. A user who may
// sign on at one workstation only is marked with the workstation by one
// conditional UPDATE whose row count decides, so two workstations can never
// both pass. All writes of a sign-on are one transaction; the session's
// signed-on state is set only once it has committed.
#pragma once

#include "common/db/db_links.h"
#include "common/exchange/exchange_settings.h"
#include "common/prompter.h"
#include "common/session.h"
#include "users/menu_rights.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::startup {

struct Workstation {
    std::string ip;    // dotted form
    std::string name;  // host name
    // host(ip), the mark kept in USERFILE.MACHINEIP while a user is on.
    std::string mark() const { return name + "(" + ip + ")"; }
};
// This machine: its host name and the address the host name resolves to.
Workstation current_workstation();

struct SignOnInput {
    std::string user_id;   // the user-id box as it stands
    std::string password;  // the password box as it stands
    Workstation workstation;
    bool AutoLogin = false;  // started from the key file
};

enum class SignOnOutcome {
    SignedOn,
    InvalidCredentials,  // the window stays open for another attempt
    MultipleLogin,       // the rest end the program
    RestrictedMachine,
    Locked,
    PasswordExpired,     // the password-change window follows, then the end
};

struct SignOnResult {
    SignOnOutcome outcome = SignOnOutcome::InvalidCredentials;
    bool ends_program() const {
        return outcome != SignOnOutcome::SignedOn && outcome != SignOnOutcome::InvalidCredentials;
    }
    // For an expired password: the id to put in the password-change window.
    std::string expired_user_id;
    // Signed on:
    std::string SoftType;       // PARA.SOFT_TYPE, "BR" when empty
    std::string ExchSttCalImp;  // PARA.STTCALIMP, "N" when empty
    bool head_office = false;   // SoftType "MAIN": menu rights apply
    // Head office: enabled state of every menu control by name, "Exit" and
    // "m_sttcal" included. Branch: empty; hide users::head_office_controls().
    std::map<std::string, bool> menu_enabled;
    int rights_rows_added = 0;
    bool AutoLoginDone = false;
    // The firm runs the batch-process clock on the workstation whose address
    // is the exchange's LOCAL_IP_FO.
    bool batch_timer_firm = false;
    // The segment database links and the settings of exchange NFO, loaded
    // as the sign-on's last steps.
    DatabaseLinks links;
    ExchangeSettings exchange;
    // This workstation runs the batch-process clock (firm and address).
    bool batch_clock = false;
};

// Runs the sign-on. Messages go to the prompter; a database failure rolls
// everything back and raises, leaving the session as it was.
SignOnResult SignOn(Session& s, const SignOnInput& in, const std::vector<users::MenuControl>& menu,
                    Prompter& p);

// One tick of the batch-process clock: the hour, minute and second texts of
// the workstation's time "hh:mm:ss" (the seconds without any suffix), and
// whether they reach the batch time with its ":" removed. An unset batch time
// ("0") never does.
struct BatchClockTick {
    std::string hour, minute, second;
    bool due = false;
};
BatchClockTick batch_clock_tick(std::string_view time_text, std::string_view ExchBatchTime);

// Clears the user's workstation mark and writes the "LOGOUT" row in one
// transaction, then forgets the signed-on user and closes the connection
// (also when the writes fail; the failure is raised afterwards).
void SignOff(Session& s);

// Panel 4 of the status bar: the latest bill deletion of NSE F&O, or "".
std::string bill_deletion_notice(Session& s);

// Captions that depend on the installation kind and the program version.
std::string program_version();  // major.minor.revision
std::string login_caption();    // "Tarvex Ver " + version
std::string main_caption(const std::string& SoftType);

// PARA.SOFT_TYPE as sign-on reads it ("BR" when empty).
std::string read_soft_type(Session& s);

}  // namespace tarvex::startup
