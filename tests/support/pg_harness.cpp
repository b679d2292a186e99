/*
 * Runs one private PostgreSQL server for the whole test program and gives each suite its own
 * database. PgCluster::instance builds the server on first use. start() finds the server programs,
 * makes a /tmp folder, then initialises and starts a cluster that listens only on a Unix socket
 * there; build_template() then prepares a template database that create_database copies per suite.
 * An exit handler stops the server and deletes the folder, and folders whose owning process has
 * died are swept at the next start. DbTest gives each suite a database and each test a fresh
 * Session.
 */
#include "pg_harness.h"

#include "common/db/primitives.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tarvex::test {

namespace {

std::string find_bin_dir() {
    // TARVEX_PG_BINDIR overrides the search; otherwise the installed bin folder containing initdb
    // whose path sorts last as text is used.
    if (const char* env = std::getenv("TARVEX_PG_BINDIR")) return env;
    std::string best;
    if (fs::exists("/usr/lib/postgresql")) {
        for (auto& e : fs::directory_iterator("/usr/lib/postgresql")) {
            auto bin = e.path() / "bin";
            if (fs::exists(bin / "initdb") && bin.string() > best) best = bin.string();
        }
    }
    if (best.empty()) throw std::runtime_error("PostgreSQL server programs not found (install postgresql)");
    return best;
}

// Stops and removes the clusters of earlier test programs that were killed
// before their exit handler ran (each cluster folder names its program).
void sweep_abandoned_clusters(const std::string& bin_dir, bool as_postgres) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator("/tmp", ec)) {
        if (!e.path().filename().string().starts_with("tarvex-test-")) continue;
        std::ifstream in(e.path() / "owner.pid");
        pid_t pid = 0;
        // A folder is removed only when its pid file reads a positive pid and kill reports no such
        // process; a live owner, a permission error or an unreadable file leaves it alone.
        if (!(in >> pid) || pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::vector<std::string> argv{bin_dir + "/pg_ctl", "-D", (e.path() / "data").string(), "-s", "-w",
                                      "-m", "immediate", "stop"};
        // Running as root, the server programs are run as the postgres account, since they refuse
        // to run as root.
        if (as_postgres) argv.insert(argv.begin(), {"runuser", "-u", "postgres", "--"});
        try {
            // Failure is ignored because the abandoned server may already be down.
            ShellAndWait(argv, {}, {}, "/dev/null");
        } catch (...) {
        }
        fs::remove_all(e.path(), ec);
    }
}

void check_run(const std::vector<std::string>& argv, const std::string& log) {
    int rc = ShellAndWait(argv, {}, {}, log);
    if (rc != 0) throw std::runtime_error(fmt::format("{} failed with status {}", argv.back(), rc));
}

}  // namespace

PgCluster& PgCluster::instance() {
    // Never destroyed: the exit handler that stops the server needs it.
    static PgCluster* cluster = new PgCluster;
    return *cluster;
}

PgCluster::PgCluster() {
    start();
    // The handler is registered only after start() succeeds, and stop() also checks running_, so
    // it never acts on a server that was not started.
    std::atexit([] { PgCluster::instance().stop(); });
    build_template();
}

void PgCluster::start() {
    bin_dir_ = find_bin_dir();
    char tmpl[] = "/tmp/tarvex-test-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("cannot make a temporary folder");
    root_ = tmpl;
    data_dir_ = root_ + "/data";
    socket_dir_ = root_;
    as_postgres_ = geteuid() == 0;
    sweep_abandoned_clusters(bin_dir_, as_postgres_);
    // This pid lets a later test program tell whether this one has died.
    std::ofstream(root_ + "/owner.pid") << getpid() << "\n";
    if (as_postgres_) {
        passwd* pw = getpwnam("postgres");
        if (!pw) throw std::runtime_error("running as root needs the postgres system account");
        // The postgres account must own the folder so that initdb can create the data folder
        // inside it.
        if (chown(root_.c_str(), pw->pw_uid, pw->pw_gid) != 0) throw std::runtime_error("chown failed");
    }
    auto as = [&](std::vector<std::string> argv) {
        if (as_postgres_) argv.insert(argv.begin(), {"runuser", "-u", "postgres", "--"});
        return argv;
    };
    // initdb starts with trust for everyone; the next block replaces that with password logons for
    // every role except postgres.
    check_run(as({bin_dir_ + "/initdb", "-D", data_dir_, "-U", "postgres", "-A", "trust", "-E", "UTF8",
                  "--locale=C", "-N", "--no-instructions"}),
              "/dev/null");
    // The superuser on the socket is trusted; every other role logs on with a password.
    {
        std::ofstream hba(data_dir_ + "/pg_hba.conf", std::ios::trunc);
        hba << "local all postgres trust\nlocal all all scram-sha-256\n";
    }
    if (as_postgres_) {
        passwd* pw = getpwnam("postgres");
        // The file was rewritten by root, so its owner is set back to postgres.
        if (chown((data_dir_ + "/pg_hba.conf").c_str(), pw->pw_uid, pw->pw_gid) != 0)
            throw std::runtime_error("chown failed");
    }
    // An empty listen_addresses means no TCP at all, only the socket in the root folder;
    // durability settings are off because the data is thrown away.
    check_run(as({bin_dir_ + "/pg_ctl", "-D", data_dir_, "-s", "-w", "-l", root_ + "/server.log", "-o",
                  fmt::format("-k {} -c listen_addresses= -c fsync=off -c full_page_writes=off "
                              "-c synchronous_commit=off -c max_connections=100",
                              socket_dir_),
                  "start"}),
              "/dev/null");
    running_ = true;
}

void PgCluster::stop() {
    // running_ is cleared first, so a second call does nothing.
    if (!running_) return;
    running_ = false;
    std::vector<std::string> argv{bin_dir_ + "/pg_ctl", "-D", data_dir_, "-s", "-w", "-m", "immediate", "stop"};
    if (as_postgres_) argv.insert(argv.begin(), {"runuser", "-u", "postgres", "--"});
    try {
        ShellAndWait(argv, {}, {}, "/dev/null");
    } catch (...) {
    }
    std::error_code ec;
    fs::remove_all(root_, ec);
}

db::ConnectParams PgCluster::params(const std::string& database, const std::string& user,
                                    const std::string& password) const {
    db::ConnectParams p;
    p.set("host", socket_dir_).set("dbname", database).set("user", user);
    // The password is set only when given, since postgres logs on over the socket by trust.
    if (!password.empty()) p.set("password", password);
    return p;
}

void PgCluster::build_template() {
    {
        db::Connection admin(params("postgres"));
        admin.exec("CREATE DATABASE tarvex_template");
    }
    auto s = session_on(params("tarvex_template"), "tarvex_template");
    prepare_template(*s);
}

std::string PgCluster::create_database(const std::string& prefix) {
    // The counter keeps names unique within the run. Anything but letters and digits becomes '_'
    // and the name is lower-cased, so a suite named SignOnTest gets signontest_1 for its first
    // database.
    std::string name = fmt::format("{}_{}", prefix, ++counter_);
    for (auto& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    for (auto& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    db::Connection admin(params("postgres"));
    admin.exec(fmt::format("CREATE DATABASE {} TEMPLATE tarvex_template", db::quote_ident(name)));
    return name;
}

QApplication& qt_app() {
    // Made once and never destroyed: Qt must outlive every static of the
    // test program.
    static int argc = 1;
    static char name[] = "tarvex-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

std::unique_ptr<Session> make_session(const std::string& database) {
    return session_on(PgCluster::instance().params(database), database);
}

// Every session starts connected as a signed-on administrator (record id "00") on a named test
// company; tests change login where they need another user.
std::unique_ptr<Session> session_on(const db::ConnectParams& params, const std::string& database) {
    auto s = std::make_unique<Session>();
    s->con = std::make_unique<db::Connection>(params);
    s->user = kOwner;
    s->COMDB = database;
    s->DBUSER = "postgres";
    s->company.CompanyName = "TEST BROKING LTD";
    s->company.CompanyCode = "TES";
    s->login.LoginUserId = "ADMIN";
    s->login.TypedUserId = "ADMIN";
    s->login.LoginRecordId = "00";
    s->login.IsAdminUser = true;
    s->login.signed_on = true;
    s->login.WorkstationName = "TESTHOST";
    s->login.WorkstationIp = "127.0.0.1";
    return s;
}

std::string DbTest::database_;

void DbTest::SetUpTestSuite() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_suite();
    // The database is named after the running suite, or "suite" when none is reported.
    database_ = PgCluster::instance().create_database(info ? info->name() : "suite");
}

void DbTest::TearDownTestSuite() {
    if (database_.empty()) return;
    db::Connection admin(PgCluster::instance().params("postgres"));
    // FORCE drops the database even while sessions made by make_session are still connected.
    admin.exec(fmt::format("DROP DATABASE IF EXISTS {} WITH (FORCE)", db::quote_ident(database_)));
    database_.clear();
}

// Each test gets a new session on the suite's database, so login and company changes do not leak
// between tests.
void DbTest::SetUp() { session_ = make_session(database_); }
void DbTest::TearDown() { session_.reset(); }

}  // namespace tarvex::test
