// The database backup: pg_dump of the schema owner's objects and data into
// "<folder>/<name>.dat" (custom format, readable by pg_restore), its
// messages into "<folder>/<name>.log".
//
// pg_dump runs as a child process with an argument vector, connecting as the
// session's database account to the session's server and database; the
// password reaches it only through its environment (PGPASSWORD), never its
// command line. The run waits for it and reports its exit status; a failed
// dump is reported as failed, with its log.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvex::schema {

struct BackupInput {
    std::string folder;     // full path of an existing folder
    std::string file_name;  // without extension
    std::string program = "pg_dump";
};

// The message that refuses the input, or nothing when it is usable: a blank,
// relative or missing folder; a blank file name or one that is not a plain
// name (letters, digits, '.', '_', '-', not starting with '.' or '-').
std::optional<std::string> check_backup_input(const BackupInput& in);

struct BackupResult {
    int exit_status = -1;
    std::filesystem::path dump, log;
    std::string log_text;
    bool ok() const { return exit_status == 0; }
};

// The child process of one backup. The window builds it on its own thread
// (it reads the session) and runs it on another, which touches no session.
struct BackupCommand {
    std::vector<std::string> argv, env;
    std::filesystem::path dump, log;
};
// Checks the input (raising std::invalid_argument with the refusal) and
// builds the command.
BackupCommand prepare_backup(const Session& s, const BackupInput& in);
// Runs pg_dump and waits for it; reads its log.
BackupResult run_backup(const BackupCommand& cmd);

// prepare_backup and run_backup in one.
BackupResult RunBackup(const Session& s, const BackupInput& in, Prompter& p);

// The log of an earlier backup: "<folder>/<name>.log" when it exists.
std::optional<std::filesystem::path> backup_log(const BackupInput& in);

}  // namespace tarvex::schema
