// The query builder: the schema owner's tables, a table's rows, columns or
// indexes, user-typed queries, and the saved queries of QUERYTABLE.
//
// A typed statement first passes the text screens of the window (it must
// begin with SELECT, name the owner, and stay away from the system schemas,
// the change logs and the user table). They are a first filter only; the
// protection is how it runs: as one statement (a cursor over it, which takes
// only a query), in a READ ONLY transaction that is always rolled back, with
// a statement timeout and a row limit, on the owner's schema.
#pragma once

#include "common/picklists/pick_list.h"
#include "common/prompter.h"
#include "common/session.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvex::schema {

struct QueryResult {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    bool truncated = false;  // more rows than the limit
};

struct QueryLimits {
    int max_rows = 10000;
    int timeout_ms = 30000;
};

// The owner's tables, without USERFILE and the change logs (a name holding
// "LOG" after its first character), by name.
std::vector<std::string> ListQueryTables(Session& s);

enum class SelectionType { Rows, Columns, Indexes };
// A table of the list, shown by the selection type.
QueryResult ShowTable(Session& s, const std::string& table, SelectionType type, const QueryLimits& limits = {});

// The text screens, in order; the first that fails decides.
struct QueryRefusal {
    std::string message;
    MsgKind kind;          // how the window shows it
    bool clear_text;       // the window empties the query text
};
std::optional<QueryRefusal> check_query_text(const Session& s, const std::string& text);

// Runs a typed query (after the screens, which it applies too). A statement
// that is not a plain query, or that tries to write, fails with the
// database's error and changes nothing.
QueryResult RunUserQuery(Session& s, const std::string& text, const QueryLimits& limits = {});

// Saves `text` under `name` (cut to ten characters). An existing name is
// replaced only when `named` (the text was opened or saved under it) or the
// user confirms. Returns the name saved under, or nothing when not saved
// (after telling why).
std::optional<std::string> SaveQuery(Session& s, const std::string& name, const std::string& text, bool named,
                                     Prompter& p);

// The pick list of saved queries ("queryhelp"): name and statement of every
// QUERYTABLE row whose name begins with the typed text (upper-cased as
// typed), in the order the database returns them; the choice hands back
// v_name and v_query.
const picklists::PickListConfig& queryhelp_list();

}  // namespace tarvex::schema
