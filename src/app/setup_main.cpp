// tarvex-setup: creates or upgrades a company database for an installation
// and its first administrator, without the desktop.
//
//   tarvex-setup --data-source DB --owner SCHEMA --company NAME [--admin USERID]
//                [--first-signon-file PATH] [--link LINKNAME]
//
// --link makes (or remakes) the link to a segment database registered in
// system.dbmast, with the account and password of the installation settings.
//
// The connection uses the configured accounts (see README). A new
// administrator gets a generated password, printed once.
#include "common/db/db_links.h"
#include "common/db/primitives.h"
#include "common/prompter.h"
#include "startup/installation.h"
#include "startup/settings.h"
#include "startup/startup.h"
#include "users/passwords.h"

#include <sodium.h>
#include <fstream>
#include <sys/stat.h>

#include <cstdio>
#include <fmt/format.h>
#include <map>
#include <string>

namespace {

class ConsolePrompter : public tarvex::Prompter {
public:
    void show(tarvex::MsgKind kind, std::string_view text) override {
        fmt::print("{}: {}\n", tarvex::msg_title(kind), text);
    }
    bool confirm(std::string_view) override { return true; }
};

// Eight characters of upper-case letters and digits, at least one of each:
// what the sign-on's password policy accepts.
std::string generate_password() {
    static const char set[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    while (true) {
        std::string pw;
        for (int i = 0; i < 8; ++i) pw.push_back(set[randombytes_uniform(sizeof set - 1)]);
        bool digit = pw.find_first_of("23456789") != std::string::npos;
        bool letter = pw.find_first_of("ABCDEFGHJKLMNPQRSTUVWXYZ") != std::string::npos;
        if (digit && letter) return pw;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opt;
    for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
    if (!opt.count("--data-source") || !opt.count("--company")) {
        std::fprintf(stderr, "usage: tarvex-setup --data-source DB --owner SCHEMA --company NAME [--admin USERID]\n");
        return 2;
    }
    try {
        auto settings = tarvex::InstallationSettings::load(tarvex::InstallationSettings::default_path());
        tarvex::Session s;
        std::string owner = opt.count("--owner") ? opt["--owner"] : "SYSADM";
        tarvex::ConnectSession(s, settings, opt["--data-source"], tarvex::OwnerOfRow({"", "", owner}));
        ConsolePrompter p;
        tarvex::prepare_company_database(s, tarvex::financial_year_of(opt["--company"], tarvex::today()), p);
        fmt::print("Company database {} is ready.\n", opt["--data-source"]);
        if (opt.count("--link")) {
            int n = tarvex::CreateDatabaseLink(s, settings, opt["--link"]);
            fmt::print("Link {} made: {} tables.\n", opt["--link"], n);
        }
        if (opt.count("--admin")) {
            if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
            std::string pw = generate_password();
            if (tarvex::users::create_admin_user(s, opt["--admin"], pw)) {
                fmt::print("Administrator {} created with the password {}\n"
                           "Note it now: it is not shown again.\n",
                           opt["--admin"], pw);
                if (opt.count("--first-signon-file")) {
                    // Read once by the start script for the first, unattended sign-on.
                    ::umask(077);
                    std::ofstream(opt["--first-signon-file"], std::ios::trunc) << pw;
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvex-setup: %s\n", e.what());
        return 1;
    }
    return 0;
}
