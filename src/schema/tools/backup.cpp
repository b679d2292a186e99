/*
 * Validates a backup folder and file name, turns the session and that input into a pg_dump
 * argument vector and environment, and runs the command. prepare_backup repeats check_backup_input
 * before building anything. It reads host, port, dbname and user from the live libpq connection,
 * then adds the owner's schema and the dump path. run_backup needs only the finished command, so
 * it can run apart from the session, and it reads the log back once the child has exited.
 */
#include "schema/tools/backup.h"

#include "common/db/primitives.h"

#include <fmt/format.h>
#include <libpq-fe.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarvex::schema {

namespace fs = std::filesystem;

namespace {

// Allows up to 100 characters of letters, digits, '.', '_' and '-', with no leading '.' or '-':
// "nightly_01" passes, while ".x", "-v" and "a b" fail.
bool plain_name(const std::string& name) {
    if (name.empty() || name.size() > 100 || name[0] == '.' || name[0] == '-') return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

// Also true for an empty string, since find_first_not_of returns npos when no character is found.
bool blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// host, port, dbname and user of the open connection, as pg_dump options.
std::vector<std::string> connection_args(const Session& s) {
    std::vector<std::string> args;
    // PQconninfo gives the parameters this connection actually uses, and the array must be handed
    // back through PQconninfoFree.
    PQconninfoOption* opts = PQconninfo(s.db().raw());
    if (!opts) throw std::runtime_error("the connection's parameters can't be read");
    for (auto* o = opts; o->keyword; ++o) {
        // Unset or empty values are skipped, so pg_dump gets no empty option for them.
        if (!o->val || !*o->val) continue;
        std::string key = o->keyword;
        // pg_dump spells the user option --username, so "user" is renamed: user=app gives
        // --username=app.
        if (key == "host" || key == "port" || key == "dbname" || key == "user")
            args.push_back(fmt::format("--{}={}", key == "user" ? "username" : key, o->val));
    }
    PQconninfoFree(opts);
    return args;
}

}  // namespace

std::optional<std::string> check_backup_input(const BackupInput& in) {
    if (blank(in.folder)) return "Enter the full path of the backup folder.";
    fs::path folder(in.folder);
    if (!folder.is_absolute()) return "Enter the full path of the backup folder.";
    std::error_code ec;
    // With the error_code overload, a path that can't be examined counts as missing instead of
    // throwing.
    if (!fs::is_directory(folder, ec)) return "Specified Path Does not Exist";
    if (blank(in.file_name)) return "Enter a file name for the backup.";
    if (!plain_name(in.file_name))
        return "The file name may hold only letters, digits, '.', '_' and '-', and may not begin with '.' or '-'.";
    return std::nullopt;
}

std::optional<fs::path> backup_log(const BackupInput& in) {
    // Refused input yields no log rather than a path built from unusable parts.
    if (check_backup_input(in)) return std::nullopt;
    fs::path log = fs::path(in.folder) / (in.file_name + ".log");
    std::error_code ec;
    if (!fs::is_regular_file(log, ec)) return std::nullopt;
    return log;
}

BackupCommand prepare_backup(const Session& s, const BackupInput& in) {
    // The refusal text from check_backup_input becomes the exception message, which a window can
    // show as it is.
    if (auto refusal = check_backup_input(in)) throw std::invalid_argument(*refusal);
    BackupCommand c;
    c.dump = fs::path(in.folder) / (in.file_name + ".dat");
    c.log = fs::path(in.folder) / (in.file_name + ".log");
    // --no-password makes pg_dump fail rather than prompt when the server asks for a password it
    // was not given.
    c.argv = {in.program, "--format=custom", "--verbose", "--no-password"};
    for (auto& a : connection_args(s)) c.argv.push_back(std::move(a));
    // A quoted name is taken literally by pg_dump's pattern matching.
    c.argv.push_back("--schema=" + db::owner_ident(s.user));
    c.argv.push_back("--file=" + c.dump.string());
    // The password is passed through the child's environment, so it is never part of argv; an
    // empty password adds nothing.
    if (!s.dbpwd.empty()) c.env.push_back("PGPASSWORD=" + s.dbpwd);
    return c;
}

BackupResult RunBackup(const Session& s, const BackupInput& in, Prompter& p) {
    // Refused input throws here, before any progress is reported.
    BackupCommand c = prepare_backup(s, in);
    p.progress(fmt::format("Backing up {} into {}", s.user, c.dump.string()));
    return run_backup(c);
}

BackupResult run_backup(const BackupCommand& c) {
    BackupResult r;
    r.dump = c.dump;
    r.log = c.log;
    // The log path goes to ShellAndWait, and the file is read below only after the child has
    // exited.
    r.exit_status = ShellAndWait(c.argv, c.env, {}, r.log.string());
    // If the log can't be opened, nothing is copied and log_text stays empty.
    std::ifstream log(r.log);
    std::stringstream text;
    text << log.rdbuf();
    r.log_text = text.str();
    return r;
}

}  // namespace tarvex::schema
