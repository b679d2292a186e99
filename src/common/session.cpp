/*
 * Hands out the session's open connection, or raises a database error without one.
 */
#include "common/session.h"

namespace tarvex {

db::Connection& Session::db() const {
    if (!con) throw db::Error("08003", "No database is open.");
    return *con;
}

}  // namespace tarvex
