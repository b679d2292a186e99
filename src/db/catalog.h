// Catalogue look-ups over pg_catalog, in the terms of the original data
// dictionary. PostgreSQL keeps unquoted names in lower case; the dictionary
// the callers were written for keeps them in upper case and compares exactly.
// So a name is compared with the upper-cased catalogue name, exactly as given:
// "PARTYMST" finds the table partymst, "partymst" finds nothing. The owner is
// folded as PostgreSQL folds an unquoted schema name.
#pragma once

#include "db/connection.h"

#include <string>
#include <string_view>

namespace tarvex::db {

bool table_exists(Connection& con, std::string_view owner, std::string_view table);
bool column_exists(Connection& con, std::string_view owner, std::string_view table, std::string_view column);
// "Y" or "N" as the dictionary keeps it; "C" when the column does not exist.
std::string column_nullable(Connection& con, std::string_view owner, std::string_view table,
                            std::string_view column);
// A trigger on a table of the owner, whoever owns the trigger.
bool trigger_exists(Connection& con, std::string_view owner, std::string_view trigger);
// A function or procedure of the owner.
bool procedure_exists(Connection& con, std::string_view owner, std::string_view name);
bool view_exists(Connection& con, std::string_view owner, std::string_view view);
bool index_exists(Connection& con, std::string_view owner, std::string_view index);
bool sequence_exists(Connection& con, std::string_view owner, std::string_view sequence);
bool schema_exists(Connection& con, std::string_view owner);
// A login role (database user) of the cluster.
bool role_exists(Connection& con, std::string_view role);

}  // namespace tarvex::db
