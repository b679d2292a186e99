/*
 * Answers existence questions about tables, views, indexes, sequences, columns, triggers,
 * functions, schemas and roles. Each is one pg_catalog query, and the answer is true when that
 * query yields any row.
 */
#include "db/catalog.h"

namespace tarvex::db {

namespace {

// $3 is an array literal of relkind codes, such as "{r,p}" for ordinary and partitioned tables.
// The cast to "char"[] lets it compare with relkind.
constexpr const char* kRelation = R"(
SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
 WHERE n.nspname = lower($1) AND upper(c.relname) = $2 AND c.relkind = ANY($3::"char"[]))";

bool relation_exists(Connection& con, std::string_view owner, std::string_view name, const char* kinds) {
    return !con.exec(kRelation, {std::string(owner), std::string(name), std::string(kinds)}).empty();
}

// An empty name never matches (an empty text binds as NULL and compares false).
}  // namespace

bool table_exists(Connection& con, std::string_view owner, std::string_view table) {
    return relation_exists(con, owner, table, "{r,p}");
}

bool view_exists(Connection& con, std::string_view owner, std::string_view view) {
    return relation_exists(con, owner, view, "{v,m}");
}

bool index_exists(Connection& con, std::string_view owner, std::string_view index) {
    return relation_exists(con, owner, index, "{i}");
}

bool sequence_exists(Connection& con, std::string_view owner, std::string_view sequence) {
    return relation_exists(con, owner, sequence, "{S}");
}

// attnum > 0 skips system columns and attisdropped skips dropped ones. Only tables, partitioned
// tables, views and materialized views are searched. The single value is 'N' for a NOT NULL
// column.
constexpr const char* kColumn = R"(
SELECT CASE WHEN a.attnotnull THEN 'N' ELSE 'Y' END
  FROM pg_catalog.pg_attribute a
  JOIN pg_catalog.pg_class c ON c.oid = a.attrelid
  JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
 WHERE n.nspname = lower($1) AND upper(c.relname) = $2 AND upper(a.attname) = $3
   AND a.attnum > 0 AND NOT a.attisdropped AND c.relkind IN ('r','p','v','m'))";

bool column_exists(Connection& con, std::string_view owner, std::string_view table, std::string_view column) {
    return !con.exec(kColumn, {std::string(owner), std::string(table), std::string(column)}).empty();
}

std::string column_nullable(Connection& con, std::string_view owner, std::string_view table,
                            std::string_view column) {
    auto r = con.exec(kColumn, {std::string(owner), std::string(table), std::string(column)});
    // No row means no such column, which callers see as "C".
    return r.empty() ? "C" : r[0][0].text();
}

bool trigger_exists(Connection& con, std::string_view owner, std::string_view trigger) {
    // Internal triggers, such as those behind foreign keys, are left out. The owner is matched
    // through the trigger's table.
    return !con.exec(R"(
SELECT 1 FROM pg_catalog.pg_trigger t
  JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid
  JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
 WHERE NOT t.tgisinternal AND n.nspname = lower($1) AND upper(t.tgname) = $2)",
                     {std::string(owner), std::string(trigger)})
                .empty();
}

bool procedure_exists(Connection& con, std::string_view owner, std::string_view name) {
    // Any overload of the name counts.
    return !con.exec(R"(
SELECT 1 FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
 WHERE n.nspname = lower($1) AND upper(p.proname) = $2)",
                     {std::string(owner), std::string(name)})
                .empty();
}

bool schema_exists(Connection& con, std::string_view owner) {
    return !con.exec("SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = lower($1)", {std::string(owner)})
                .empty();
}

bool role_exists(Connection& con, std::string_view role) {
    // Unlike the other look-ups, this one upper-cases both sides, so any spelling of the role name
    // matches.
    return !con.exec("SELECT 1 FROM pg_catalog.pg_roles WHERE upper(rolname) = upper($1)", {std::string(role)})
                .empty();
}

}  // namespace tarvex::db
