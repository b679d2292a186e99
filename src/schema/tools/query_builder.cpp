/*
 * Lists the owner's tables and runs table views, typed queries and saved-query storage over the
 * session's connection. Table views and typed queries both end in run_read_only. It opens a
 * read-only transaction, sets a local statement timeout and search path, declares a cursor over
 * the query, fetches one row beyond the limit and always rolls back. check_query_text is the text
 * screen that RunUserQuery applies before running anything. SaveQuery writes name and text pairs
 * to QUERYTABLE, and queryhelp_list describes the pick list that reads them back.
 */
#include "schema/tools/query_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace tarvex::schema {

namespace {

std::string upper(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool contains(const std::string& text, const std::string& what) {
    // Both sides are upper-cased, so the test ignores case; an empty `what` is always found.
    return upper(text).find(upper(what)) != std::string::npos;
}

// Reads a cursor that is open in the current transaction.
QueryResult fetch(db::Connection& con, const QueryLimits& limits) {
    QueryResult out;
    // One row past the limit shows whether more exist. With max_rows 10000, up to 10001 rows come
    // back, 10000 are kept, and truncated is set only when the 10001st arrived.
    auto r = con.exec(fmt::format("FETCH FORWARD {} FROM tarvex_query", limits.max_rows + 1));
    for (int c = 0; c < r.columns(); ++c) out.columns.push_back(r.column_name(c));
    for (int i = 0; i < r.size() && i < limits.max_rows; ++i) {
        std::vector<std::string> row;
        for (int c = 0; c < r.columns(); ++c) row.push_back(r[i][c].text());
        out.rows.push_back(std::move(row));
    }
    out.truncated = r.size() > limits.max_rows;
    return out;
}

// One query in a read-only transaction that is always rolled back.
QueryResult run_read_only(Session& s, const std::string& query, const std::vector<db::Param>& params,
                          const QueryLimits& limits) {
    auto& con = s.db();
    // The rollback below must discard only this query's own transaction, so a caller's open
    // transaction is refused.
    if (con.in_transaction()) throw std::logic_error("the query builder runs outside any transaction");
    db::Transaction tx(con);
    con.exec("SET TRANSACTION READ ONLY");
    // SET LOCAL and set_config with true as its third argument both end with the transaction, so
    // the rollback also restores the session's timeout and search path.
    con.exec(fmt::format("SET LOCAL statement_timeout = {}", limits.timeout_ms));
    // The quoted owner name goes in as a parameter, so unqualified table names in the query
    // resolve to the owner's schema.
    con.exec("SELECT set_config('search_path', $1, true)", {db::owner_ident(s.user)});
    // The given text becomes the cursor's query, and params fill its $n placeholders.
    con.exec("DECLARE tarvex_query NO SCROLL CURSOR FOR " + query, params);
    QueryResult out = fetch(con, limits);
    // The transaction is rolled back even on success, so nothing the query did is kept.
    tx.rollback();
    return out;
}

}  // namespace

std::vector<std::string> ListQueryTables(Session& s) {
    std::vector<std::string> out;
    // relkind 'r' and 'p' are ordinary and partitioned tables, so views are not listed. In LIKE,
    // '_' matches any one character, so '%_LOG%' drops every name with LOG after its first
    // character. The user is lower-cased to match the schema name.
    for (auto r : s.db().exec(R"(
SELECT upper(c.relname) AS name FROM pg_catalog.pg_class c
  JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
 WHERE n.nspname = lower($1) AND c.relkind IN ('r', 'p')
   AND upper(c.relname) <> 'USERFILE' AND upper(c.relname) NOT LIKE '%_LOG%'
 ORDER BY 1)",
                              {s.user}))
        out.push_back(r[0].text());
    return out;
}

QueryResult ShowTable(Session& s, const std::string& table, SelectionType type, const QueryLimits& limits) {
    auto tables = ListQueryTables(s);
    // Only a name from the list, matched as its exact upper-cased text, is accepted before it is
    // built into the SELECT * below.
    if (std::find(tables.begin(), tables.end(), table) == tables.end())
        throw std::invalid_argument("Table or View does not Exist!");
    switch (type) {
    case SelectionType::Rows:
        return run_read_only(s, "SELECT * FROM " + s.table(table), {}, limits);
    case SelectionType::Columns:
        // The name is matched in every schema the catalog shows, which is why the rows are ordered
        // by schema first.
        return run_read_only(s,
                             "SELECT table_schema, table_name, column_name, data_type, character_maximum_length, "
                             "numeric_precision, numeric_scale, is_nullable, column_default "
                             "FROM information_schema.columns WHERE upper(table_name) = $1 "
                             "ORDER BY table_schema, ordinal_position",
                             {table}, limits);
    case SelectionType::Indexes:
        return run_read_only(s,
                             "SELECT schemaname, tablename, indexname, indexdef FROM pg_catalog.pg_indexes "
                             "WHERE upper(tablename) = $1 ORDER BY schemaname, indexname",
                             {table}, limits);
    }
    // Reached only with a value outside the enum, and gives an empty result.
    return {};
}

std::optional<QueryRefusal> check_query_text(const Session& s, const std::string& text) {
    // Only the first six characters count, in all-upper or all-lower case: "Select" is refused,
    // and text shorter than six characters matches neither.
    std::string head = text.substr(0, 6);
    if (head != "SELECT" && head != "select") return QueryRefusal{"Only Queris Are Allowed", MsgKind::Error, true};
    // A plain substring test, so any occurrence of the owner's name counts, even inside a longer
    // word.
    if (!contains(text, s.user) || contains(text, "SYS.") || contains(text, "SYSTEM."))
        return QueryRefusal{"Missing Expression!", MsgKind::Error, false};
    if (contains(text, "_LOG") || contains(text, "USERFILE"))
        return QueryRefusal{"Table or View does not Exist!", MsgKind::Error, true};
    return std::nullopt;
}

QueryResult RunUserQuery(Session& s, const std::string& text, const QueryLimits& limits) {
    if (auto refusal = check_query_text(s, text)) throw std::invalid_argument(refusal->message);
    std::string query = text;
    while (!query.empty() && (query.back() == ';' || std::isspace(static_cast<unsigned char>(query.back()))))
        query.pop_back();
    return run_read_only(s, query, {}, limits);
}

std::optional<std::string> SaveQuery(Session& s, const std::string& name, const std::string& text, bool named,
                                     Prompter& p) {
    // The name is cut to ten characters before the checks, so "monthly_sales" is saved as
    // "monthly_sa"; a key of spaces only, or an empty one, is refused.
    std::string key = name.substr(0, 10);
    if (key.find_first_not_of(' ') == std::string::npos) {
        p.error("Unable to save Query");
        return std::nullopt;
    }
    if (text.size() > 100) {
        p.error("Unable to save Query: a saved query holds at most 100 characters");
        return std::nullopt;
    }
    auto& con = s.db();
    const std::string tbl = s.table("QUERYTABLE");
    // Existence is checked outside the transaction only to decide whether to ask before replacing.
    bool exists = !con.exec("SELECT 1 FROM " + tbl + " WHERE name = $1", {key}).empty();
    // named skips the question, since the text was opened or already saved under this name.
    if (exists && !named && !p.confirm(fmt::format("Query: {} already exist! Do you want to replace?", key)))
        return std::nullopt;
    db::Transaction tx(con);
    // UPDATE runs first and INSERT only when no row matched, both inside one committed
    // transaction.
    if (con.exec("UPDATE " + tbl + " SET query = $2 WHERE name = $1", {key, text}).affected() == 0)
        con.exec("INSERT INTO " + tbl + " (name, query) VALUES ($1, $2)", {key, text});
    tx.commit();
    return key;
}

const picklists::PickListConfig& queryhelp_list() {
    // Built once on the first call; every later call returns the same object.
    static const picklists::PickListConfig c = [] {
        picklists::PickListConfig c;
        c.window = "queryhelp";
        c.caption = "Query Help";
        c.source = [](const Session& s, const picklists::SegmentSchemas&) { return s.table("QUERYTABLE"); };
        c.columns = {{"NAME", "NAME", "Name", 1000}, {"QUERY", "QUERY", "Query", 5000}};
        c.search = {{"Query Name", "NAME", ""}};
        c.search_label = "Query Name";
        c.search_object = "Text1";
        c.upper_typing = true;
        c.results = {{"v_name", "NAME"}, {"v_query", "QUERY"}};
        c.exit_caption = "Close";
        return c;
    }();
    return c;
}

}  // namespace tarvex::schema
