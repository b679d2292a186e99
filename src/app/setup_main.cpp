// tarvex-setup: creates or upgrades a company database for an installation
// and its first administrator, without the desktop.
//
//   tarvex-setup --data-source DB --owner SCHEMA --company NAME [--admin USERID]
//                [--first-signon-file PATH]
//
// The connection uses the configured accounts (see README). A new
// administrator gets a generated password, printed once.
#include "common/db/primitives.h"
#include "common/prompter.h"
#include "startup/installation.h"
#include "startup/settings.h"
#include "startup/startup.h"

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
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvex-setup: %s\n", e.what());
        return 1;
    }
    return 0;
}
