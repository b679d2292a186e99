/*
 * Wraps one libpq connection. Statements go out with text parameters, failures become Error values
 * carrying SQLSTATE, message and statement, and COPY data is streamed in buffered chunks.
 * Transaction guards nest on one connection through depth_ and savepoint_seq_: the outermost guard
 * issues BEGIN and inner ones use numbered savepoints. The quoting helpers fold and quote names
 * the way PostgreSQL treats unquoted identifiers.
 */
#include "db/connection.h"

#include <cstring>
#include <fmt/format.h>
#include <libpq-fe.h>

namespace tarvex::db {

namespace {

// Drops trailing newlines and spaces from libpq messages; a null message gives "".
std::string trim_message(const char* msg) {
    std::string s = msg ? msg : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// libpq reports connection failures without a SQLSTATE; a rejected password
// is recognised from the server's message.
std::string connect_sqlstate(const std::string& msg) {
    // The first match wins, so 'role "x" does not exist' gives 28000. Anything not recognised is
    // reported as 08001, a failure to establish the connection.
    if (msg.find("password authentication failed") != std::string::npos ||
        msg.find("authentication failed") != std::string::npos)
        return "28P01";
    if (msg.find("no password supplied") != std::string::npos ||
        (msg.find("role \"") != std::string::npos && msg.find("does not exist") != std::string::npos))
        return "28000";
    if (msg.find("database \"") != std::string::npos && msg.find("does not exist") != std::string::npos)
        return "3D000";
    return "08001";
}

}  // namespace

ConnectParams ConnectParams::from_data_source(std::string_view ds) {
    ConnectParams p;
    std::string s(ds);
    // Both branches store the text as dbname. The constructor passes expand_dbname as 1, so libpq
    // parses a URI or key=value string there and takes a plain name as the database name. An empty
    // source adds no keyword and leaves libpq to its defaults.
    if (s.starts_with("postgresql://") || s.starts_with("postgres://") || s.find('=') != std::string::npos) {
        // A connection string: libpq expands it as "dbname" with expand_dbname.
        p.keywords["dbname"] = s;
    } else if (!s.empty()) {
        p.keywords["dbname"] = s;
    }
    return p;
}

// Overwrites any earlier value of the key and returns the parameters for chaining.
ConnectParams& ConnectParams::set(const std::string& key, std::string value) {
    keywords[key] = std::move(value);
    return *this;
}

Connection::Connection(const ConnectParams& params) {
    // The arrays hold pointers into params, which stays alive for the call. Both arrays end with
    // nullptr, as PQconnectdbParams requires.
    std::vector<const char*> keys, values;
    for (auto& [k, v] : params.keywords) {
        keys.push_back(k.c_str());
        values.push_back(v.c_str());
    }
    keys.push_back("client_encoding");
    values.push_back("UTF8");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        std::string msg = conn_ ? trim_message(PQerrorMessage(conn_)) : "out of memory";
        // The handle is freed here because a throwing constructor never reaches the destructor.
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        throw Error(connect_sqlstate(msg), msg);
    }
    // ISO output makes dates read back as YYYY-MM-DD, and DMY makes an ambiguous input such as
    // 03/07/2024 mean 3 July.
    exec("SET datestyle TO ISO, DMY");
}

Connection::~Connection() {
    if (conn_) PQfinish(conn_);
}

Error Connection::last_error(std::string_view statement, pg_result* res) const {
    std::string state, msg;
    if (res) {
        const char* s = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        state = s ? s : "";
        msg = trim_message(PQresultErrorMessage(res));
    }
    if (msg.empty()) msg = trim_message(PQerrorMessage(conn_));
    // Without a SQLSTATE from the server, a healthy connection means the client side failed; a
    // lost connection is reported as 08006, connection failure.
    if (state.empty()) state = PQstatus(conn_) == CONNECTION_OK ? kClientSqlState : "08006";
    // The server's severity prefix, "ERROR:" and two spaces, is cut so the message reads as plain
    // text.
    if (msg.starts_with("ERROR:  ")) msg.erase(0, 8);
    return Error(state, msg, std::string(statement));
}

Result Connection::exec(std::string_view sql, const std::vector<Param>& params) {
    std::string text(sql);
    std::vector<const char*> values;
    values.reserve(params.size());
    // A parameter without text is sent as SQL NULL. With no type array the server infers each
    // parameter's type, and results come back as text.
    for (auto& p : params) values.push_back(p.text ? p.text->c_str() : nullptr);
    pg_result* res = PQexecParams(conn_, text.c_str(), int(values.size()), nullptr, values.data(), nullptr,
                                  nullptr, 0);
    auto st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        Error e = last_error(text, res);
        if (res) PQclear(res);
        throw e;
    }
    return Result(res, std::move(text));
}

void Connection::exec_script(std::string_view sql) {
    std::string text(sql);
    // PQexec runs several semicolon-separated statements in one call but takes no parameters; only
    // the last statement's result is checked.
    pg_result* res = PQexec(conn_, text.c_str());
    auto st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        Error e = last_error(text, res);
        if (res) PQclear(res);
        throw e;
    }
    PQclear(res);
}

void Connection::prepare(const std::string& name, std::string_view sql) {
    std::string text(sql);
    // Parameter types are left for the server to infer.
    pg_result* res = PQprepare(conn_, name.c_str(), text.c_str(), 0, nullptr);
    if (!res || PQresultStatus(res) != PGRES_COMMAND_OK) {
        Error e = last_error(text, res);
        if (res) PQclear(res);
        throw e;
    }
    PQclear(res);
}

Result Connection::exec_prepared(const std::string& name, const std::vector<Param>& params) {
    std::vector<const char*> values;
    for (auto& p : params) values.push_back(p.text ? p.text->c_str() : nullptr);
    pg_result* res = PQexecPrepared(conn_, name.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
    auto st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        Error e = last_error("prepared statement " + name, res);
        if (res) PQclear(res);
        throw e;
    }
    return Result(res, "prepared statement " + name);
}

void Connection::begin() { exec("BEGIN"); }
void Connection::commit() { exec("COMMIT"); }
void Connection::rollback() { exec("ROLLBACK"); }
// Any state but idle counts, including a transaction in error.
bool Connection::in_transaction() const { return PQtransactionStatus(conn_) != PQTRANS_IDLE; }

long long Connection::copy_in(std::string_view copy_sql, const std::function<void(const CopyWriter&)>& feed) {
    std::string text(copy_sql);
    pg_result* res = PQexec(conn_, text.c_str());
    if (!res || PQresultStatus(res) != PGRES_COPY_IN) {
        Error e = last_error(text, res);
        if (res) PQclear(res);
        throw e;
    }
    PQclear(res);
    std::string buffer;
    auto flush = [&] {
        if (!buffer.empty() && PQputCopyData(conn_, buffer.data(), int(buffer.size())) != 1)
            throw last_error(text);
        buffer.clear();
    };
    try {
        feed([&](std::string_view line) {
            buffer.append(line);
            buffer.push_back('\n');
            // Data is sent once more than 64 KiB is buffered; the remainder is sent after feed
            // returns.
            if (buffer.size() > (1 << 16)) flush();
        });
        flush();
    } catch (...) {
        // Ending the copy with an error message makes the server abort the COPY. Reading every
        // pending result returns the connection to idle before the failure is rethrown.
        PQputCopyEnd(conn_, "load cancelled");
        while (pg_result* r = PQgetResult(conn_)) PQclear(r);
        throw;
    }
    if (PQputCopyEnd(conn_, nullptr) != 1) throw last_error(text);
    long long rows = 0;
    std::optional<Error> failure;
    // Every result is read even after a failure, so the connection is ready for the next
    // statement; the first failure is kept. The row count comes from the command tag, so COPY 120
    // gives 120.
    while (pg_result* r = PQgetResult(conn_)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            if (!failure) failure = last_error(text, r);
        } else {
            const char* t = PQcmdTuples(r);
            rows = (t && *t) ? std::atoll(t) : 0;
        }
        PQclear(r);
    }
    if (failure) throw *failure;
    return rows;
}

long long Connection::next_value(std::string_view qualified_sequence) {
    // regclass resolves the name as the server would in SQL, so a mixed-case name must already be
    // quoted, as qualify does.
    return exec("SELECT nextval($1::regclass)", {std::string(qualified_sequence)}).value<long long>();
}

std::string Connection::server_version() const { return std::to_string(PQserverVersion(conn_)); }
std::string Connection::database() const { return PQdb(conn_); }
std::string Connection::account() const { return PQuser(conn_); }

Transaction::Transaction(Connection& con) : con_(con) {
    // The outermost guard refuses to start inside a transaction it did not open, such as one begun
    // with a plain exec of BEGIN.
    if (con_.depth_ == 0) {
        if (con_.in_transaction())
            throw Error(kClientSqlState, "a transaction is already open on this connection");
        con_.begin();
    } else {
        // Savepoint numbers are never reset, so names stay unique for the connection's life.
        savepoint_ = fmt::format("sp_{}", ++con_.savepoint_seq_);
        con_.exec("SAVEPOINT " + savepoint_);
    }
    // depth_ rises only after BEGIN or SAVEPOINT succeeds, so a failed start leaves it unchanged.
    ++con_.depth_;
}

Transaction::~Transaction() {
    // A destructor must not throw, so a failed rollback is swallowed.
    if (!done_) {
        try {
            rollback();
        } catch (...) {
            // The connection is gone or broken; nothing more can be undone here.
        }
    }
}

void Transaction::commit() {
    if (done_) return;
    // A statement failed inside this transaction and the failure was caught:
    // the server would turn COMMIT into a silent ROLLBACK. Undo this guard's
    // work and say so rather than report the work as saved.
    if (PQtransactionStatus(con_.conn_) == PQTRANS_INERROR) {
        rollback();
        throw Error("25P02", "an earlier statement of the transaction failed; its work was rolled back");
    }
    // done_ and depth_ change before the statement runs, so a failing COMMIT or RELEASE still
    // leaves this guard finished.
    done_ = true;
    --con_.depth_;
    if (savepoint_.empty())
        con_.commit();
    else
        con_.exec("RELEASE SAVEPOINT " + savepoint_);
}

void Transaction::rollback() {
    if (done_) return;
    done_ = true;
    --con_.depth_;
    if (savepoint_.empty()) {
        // Rolls back only when the server still has a transaction open, so a connection already
        // back to idle is left alone.
        if (con_.in_transaction()) con_.rollback();
    } else {
        // ROLLBACK TO keeps the savepoint and clears an error state, so RELEASE follows to drop
        // it.
        con_.exec("ROLLBACK TO SAVEPOINT " + savepoint_);
        con_.exec("RELEASE SAVEPOINT " + savepoint_);
    }
}

std::string quote_ident(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        // NUL bytes are dropped because libpq strings end at the first one. Each double quote is
        // doubled, so a"b gives "a""b", with case kept.
        if (c == '\0') continue;
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

namespace {
std::string fold(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

// Folding before quoting matches PostgreSQL's handling of unquoted names: qualify("FO", "FO_TEMP")
// gives "fo"."fo_temp".
std::string owner_ident(std::string_view owner) { return quote_ident(fold(owner)); }

std::string qualify(std::string_view owner, std::string_view table) {
    return owner_ident(owner) + "." + quote_ident(fold(table));
}

std::string quote_literal(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\0') continue;
        // Single quotes are doubled and NUL bytes dropped, so it's becomes 'it''s'.
        if (c == '\'') out.push_back('\'');
        out.push_back(c);
    }
    out.push_back('\'');
    // Backslashes are ordinary with standard_conforming_strings on (the default).
    return out;
}

}  // namespace tarvex::db
