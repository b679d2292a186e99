// The pick lists: small modal lists from which a window lets the operator
// choose a code. Every list is one configuration of one component: a source
// relation, the columns shown, the search choices (a typed text always
// matches as a prefix), filters driven by input variables and controls, the
// result variables copied from the chosen row, a row limit and an order that
// always ends on a stable key.
//
// This file holds the configuration and the engine that turns a list's state
// (search text, search choice, inputs) into rows. Every value reaches SQL as
// a bound parameter; only the configuration's own SQL text is written into a
// statement. Small lists are read once per set of inputs and narrowed in
// memory; large lists run their query at each change with the prefix bound
// and an index behind it.
#pragma once

#include "common/session.h"
#include "db/value.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::picklists {

// Collects bound parameters while a statement is written; each call returns
// the placeholder ("$3") of the value it bound.
class Binder {
public:
    std::string operator()(db::Param p);
    const std::vector<db::Param>& params() const { return params_; }

private:
    std::vector<db::Param> params_;
};

struct BoundQuery {
    std::string sql;
    std::vector<db::Param> params;
};

// Where the lists that read another segment's or the head office's tables
// find them. Each is the local schema into which the registered link's
// tables are imported; an empty segment schema leaves that segment out, an
// empty head-office schema means the sign-on owner's tables.
struct SegmentSchemas {
    std::string commodity;   // PARTYMST of the commodity segment
    std::string currency;    // CUPARTYMST of the currency segment
    std::string head_office; // BRCYCLE, FRANMASTER
};

// Input variables and filter controls by name ("BRANCH", "v_type", "Code").
using Inputs = std::map<std::string, std::string>;

struct PickColumn {
    std::string name;    // the field's name, as the database returns it
    std::string expr;    // SQL over the source's columns
    std::string header;  // shown over the grid column
    int width = 0;       // twips; 0 for the grid's default
};

struct SearchOption {
    std::string label;   // "Code", "Name", ...
    std::string expr;    // SQL over the source's columns the text is a prefix of
    std::string order;   // order while this search narrows; empty keeps the list's order
};

// A part of the WHERE and ORDER BY clauses chosen by one input.
struct Clause {
    std::string where;
    std::string order;
};

struct Filter {
    std::string input;   // the input it reads
    // The clause for the input's value (empty value included); binds what it
    // uses. An empty `where` adds no condition.
    std::function<Clause(const std::string& value, Binder&)> clause;
    // The filter does not apply while a search text is typed.
    bool ignored_while_searching = false;
};

// A control of the window that sets an input.
struct InputControl {
    enum class Kind { Text, Combo, Options };
    Kind kind = Kind::Text;
    std::string input;
    std::string label;
    std::string object_name;
    std::vector<std::string> items;  // fixed items of a combo or the option captions
    // Items read from the database (a combo of branch codes).
    std::function<BoundQuery(const Session&)> items_query;
    std::string initial;             // value at every opening
    bool editable = false;           // a combo that also takes typed text
    bool upper_typing = false;
    // A picture button beside the control opens this pick list and puts the
    // named result into the control.
    std::string pick_window, pick_result;
};

struct ResultVar {
    std::string name;    // "client", "v_name"
    std::string column;  // PickColumn::name it is copied from
};

struct PickListConfig {
    std::string window;   // the window name callers open ("clienthelp")
    std::string caption;  // "Client Help"
    std::function<std::string(const Session&, const SegmentSchemas&)> source;
    bool uses_segments = false;  // the source reads the registered segment schemas
    std::vector<PickColumn> columns;
    bool distinct = false;
    std::vector<std::string> where;  // fixed conditions over the source's columns

    std::vector<SearchOption> search;  // empty: the list has no search box
    int default_search = 0;
    std::string search_label = "Search";
    std::string search_object = "Text1";
    InputControl::Kind search_on_kind = InputControl::Kind::Combo;
    std::string search_on_label;     // "Search On"
    std::string search_on_object;    // "Combo1"
    bool search_on_refills = false;  // a new search choice alone refills the list
    bool upper_typing = false;       // typed characters become upper case
    bool upper_search = false;       // the text is turned into upper case for the query
    bool strip_apostrophes = false;  // the text is searched without its apostrophes
    std::string search_pick_window, search_pick_result;

    std::vector<Filter> filters;
    std::vector<InputControl> controls;
    std::vector<std::string> inputs;  // input variables the caller may set

    std::vector<ResultVar> results;  // empty: a list to look at
    std::string choose_column;       // a click chooses only in this column; empty: anywhere
    bool enter_chooses = true;

    std::string order;  // order of the list; always followed by `key`
    std::string key;    // stable tie-break over the source's columns
    std::function<int(const Session&)> row_limit;  // unset or 0: no limit
    bool narrow_in_memory = false;
    bool keep_rows_on_error = false;  // a failing refill leaves the rows shown
    std::string count_label;          // object name of the row-count label
    bool exit_button = true;
    std::string exit_caption = "&Exit";
};

// The state of an open list's controls.
struct PickState {
    std::string search;  // as typed
    int search_on = -1;  // index into `search`; -1 for the configuration's default
    Inputs inputs;
};

struct PickRows {
    std::vector<std::string> names;  // the columns' names
    std::vector<std::vector<std::string>> rows;
};

// The chosen row's result variables.
struct PickResult {
    std::map<std::string, std::string> values;
    const std::string& operator[](const std::string& name) const;
};

class PickList {
public:
    PickList(Session& s, const PickListConfig& cfg, SegmentSchemas seg = {});

    // The rows for a state: a list held in memory is read once per set of
    // inputs and narrowed locally, any other runs its query.
    const PickRows& fill(const PickState& st);
    const PickRows& rows() const { return rows_; }
    // The statement `fill` runs (for a list held in memory, the one that reads
    // all rows for the inputs).
    BoundQuery query(const PickState& st) const;
    // Items of a control whose items come from the database.
    std::vector<std::string> items(const InputControl& c) const;
    // The result variables of a row of the last fill; nothing for a list to
    // look at.
    std::optional<PickResult> choose(int row) const;
    // The search text as the list uses it (upper case, apostrophes removed
    // where configured).
    std::string search_text(std::string_view typed) const;
    int round_trips() const { return round_trips_; }
    const PickListConfig& config() const { return cfg_; }

private:
    BoundQuery build(const PickState& st, bool with_search) const;
    int search_index(const PickState& st) const;
    std::string input_value(const PickState& st, const std::string& name) const;

    Session& s_;
    const PickListConfig& cfg_;
    SegmentSchemas seg_;
    PickRows rows_;
    // In memory: every row for the inputs, with the search values after the
    // shown columns.
    PickRows held_;
    std::optional<std::string> held_key_;
    int round_trips_ = 0;
};

// LIKE pattern matching the text as a prefix, its wildcards escaped.
std::string like_prefix(std::string_view text);

}  // namespace tarvex::picklists
