// The database harness of the tests: a private PostgreSQL cluster in a
// temporary folder, started once per test program (as the postgres account
// when the tests run as root), a template database holding the schema, and a
// fresh database per suite made from it. Everything is torn down at exit.
#pragma once

#include "common/session.h"
#include "db/connection.h"

#include <gtest/gtest.h>

class QApplication;

#include <memory>
#include <string>

namespace tarvex::test {

// Owner of the company schema in test databases.
inline constexpr const char* kOwner = "SYSADM";

class PgCluster {
public:
    static PgCluster& instance();
    // Parameters reaching a database of the cluster as the superuser.
    db::ConnectParams params(const std::string& database, const std::string& user = "postgres",
                             const std::string& password = {}) const;
    // A new database copied from the template.
    std::string create_database(const std::string& prefix);
    const std::string& socket_dir() const { return socket_dir_; }
    const std::string& bin_dir() const { return bin_dir_; }
    void stop();

private:
    PgCluster();
    void start();
    void build_template();
    std::string root_, data_dir_, socket_dir_, bin_dir_;
    bool as_postgres_ = false;
    bool running_ = false;
    int counter_ = 0;
};

// A session on a fresh database, signed on as the administrator "ADMIN",
// connected as the superuser.
std::unique_ptr<Session> make_session(const std::string& database);
std::unique_ptr<Session> session_on(const db::ConnectParams& params, const std::string& database);

// Base fixture: one fresh database per suite, a session on it per test.
class DbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    Session& session() { return *session_; }
    db::Connection& con() { return session_->db(); }
    std::string table(std::string_view name) { return session_->table(name); }

    static std::string database_;
    std::unique_ptr<Session> session_;
};

// The application object of window tests (offscreen).
QApplication& qt_app();

// Builds the schema of the template database; the schema area defines it.
void prepare_template(Session& s);

}  // namespace tarvex::test
