// The one database error type. Every failure of the db layer raises it with
// PostgreSQL's SQLSTATE, its message, and the statement that failed; callers
// ask predicates rather than matching message texts.
#pragma once

#include <stdexcept>
#include <string>

namespace tarvex::db {

class Error : public std::runtime_error {
public:
    Error(std::string sqlstate, std::string message, std::string statement = {});

    const std::string& sqlstate() const { return sqlstate_; }
    const std::string& message() const { return message_; }
    const std::string& statement() const { return statement_; }

    bool is_unique_violation() const { return sqlstate_ == "23505"; }
    bool is_not_null_violation() const { return sqlstate_ == "23502"; }
    bool is_undefined_table() const { return sqlstate_ == "42P01"; }
    bool is_undefined_column() const { return sqlstate_ == "42703"; }
    // More than one row where one was expected (a scalar subquery).
    bool is_cardinality_violation() const { return sqlstate_ == "21000"; }
    // The server refused the account or its password.
    bool is_auth_failure() const { return sqlstate_ == "28P01" || sqlstate_ == "28000"; }
    // The server could not be reached or the connection broke.
    bool is_connection_failure() const { return sqlstate_.starts_with("08"); }
    bool is_query_canceled() const { return sqlstate_ == "57014"; }
    bool is_data_exception() const { return sqlstate_.starts_with("22"); }

private:
    std::string sqlstate_;
    std::string message_;
    std::string statement_;
};

// SQLSTATE of failures raised by the db layer itself rather than the server.
inline constexpr const char* kClientSqlState = "XX000";
inline constexpr const char* kNoDataSqlState = "02000";

}  // namespace tarvex::db
