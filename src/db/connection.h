// The one connection type over libpq.
//
// A statement commits on its own unless a transaction is open on the
// connection (the original's auto-commit model). Work that writes more than
// one statement opens a Transaction guard; routines called inside it never
// begin or end transactions themselves.
#pragma once

#include "db/result.h"
#include "db/value.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;

namespace tarvex::db {

// How to reach a server: libpq keywords and values, passed to the server as
// they are (never pasted into a connection string).
struct ConnectParams {
    std::map<std::string, std::string> keywords;

    // "Database" of a company line: a database name, a "service=…" or
    // "key=value …" connection string, or a postgresql:// address.
    static ConnectParams from_data_source(std::string_view data_source);
    ConnectParams& set(const std::string& key, std::string value);
};

class Connection {
public:
    // Opens a connection; raises Error (28P01/28000 on a rejected logon,
    // class 08 when the server can't be reached).
    explicit Connection(const ConnectParams& params);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Result exec(std::string_view sql, const std::vector<Param>& params = {});
    Result exec(std::string_view sql, std::initializer_list<Param> params) {
        return exec(sql, std::vector<Param>(params));
    }
    // Runs several statements without parameters (DDL scripts, function bodies).
    void exec_script(std::string_view sql);

    // Named prepared statements for per-row work inside one transaction.
    void prepare(const std::string& name, std::string_view sql);
    Result exec_prepared(const std::string& name, const std::vector<Param>& params);

    // Plain transaction control, for the spots that need it bare; prefer the
    // Transaction guard.
    void begin();
    void commit();
    void rollback();
    bool in_transaction() const;

    // COPY FROM STDIN: `copy_sql` is the whole COPY statement; `feed` is
    // called with a writer that takes ready-made lines in COPY text format.
    // Returns the number of rows loaded.
    using CopyWriter = std::function<void(std::string_view line)>;
    long long copy_in(std::string_view copy_sql, const std::function<void(const CopyWriter&)>& feed);

    // Next value of a sequence given as a qualified, quoted name.
    long long next_value(std::string_view qualified_sequence);

    std::string server_version() const;
    std::string database() const;
    std::string account() const;
    pg_conn* raw() { return conn_; }

private:
    friend class Transaction;
    Error last_error(std::string_view statement, pg_result* res = nullptr) const;
    pg_conn* conn_ = nullptr;
    int depth_ = 0;  // nesting depth of Transaction guards
    int savepoint_seq_ = 0;
};

// Nesting-aware RAII guard: the outermost guard begins and commits; inner
// guards use savepoints. Leaving the scope without commit() rolls back.
class Transaction {
public:
    explicit Transaction(Connection& con);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    Connection& con_;
    std::string savepoint_;
    bool done_ = false;
};

// Quotes an identifier for SQL ("owner", "partymst"); a name from outside
// input reaches SQL only through this.
std::string quote_ident(std::string_view name);
// The schema owner as SQL: unquoted owners fold to lower case as PostgreSQL
// folds them, then are quoted.
std::string owner_ident(std::string_view owner);
// owner.table with both parts quoted the same way.
std::string qualify(std::string_view owner, std::string_view table);
// A text as a quoted SQL literal (for DDL, where parameters can't be bound).
std::string quote_literal(std::string_view text);

}  // namespace tarvex::db
