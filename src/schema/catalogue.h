// The declared schema: every table of a company database in its final layout,
// with columns, keys, indexes and sequences, plus the stored functions and the
// idempotent data steps (seed rows, corrections). The upgrader makes a
// database match it; nothing else creates or alters tables.
//
// Each table family declares its tables in a file of tables/. A table may be
// declared by more than one family (a base table that several areas extend):
// the declarations are merged, the widest type of a column winning.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tarvex {
struct Session;
}

namespace tarvex::schema {

struct Column {
    std::string name;          // upper case, as the system names it
    std::string type;          // PostgreSQL type: "varchar(10)", "numeric(15,2)", "date", "timestamp(0)"
    std::string default_sql;   // SQL expression, e.g. "'N'" or "0"; empty for none
    bool not_null = false;
    // The column is a surrogate key filled by the database (row_id bigint
    // generated always as identity).
    bool identity = false;
    // An SQL expression over the row's other columns (or a literal) that
    // every existing row takes when the upgrade adds this column to a table
    // that already exists; it runs in the same transaction as the addition,
    // so it happens exactly once. Empty: the rows keep null (or the default).
    std::string fill_sql;
};

// A column the system no longer uses whose values live on in another column:
// when a database still has it, its values are carried into `carried_to`
// (where that is empty) and it is dropped, in one transaction, and only when
// no row would lose a value.
struct RetiredColumn {
    std::string name;
    std::string carried_to;
};

struct Index {
    std::string name;                 // upper case
    std::vector<std::string> columns; // or expressions, written as SQL
    bool unique = false;
};

struct Table {
    std::string name;                 // upper case
    std::vector<Column> columns;
    std::vector<std::string> primary_key;
    std::vector<Index> indexes;
    // The table has every column of this other table (a twin or a log of
    // it), in that table's order, followed by its own columns; a column both
    // declare takes the wider type. Resolved once when the catalogue is built.
    std::string like;
    std::string family;               // the family file that declared it first
    // Runs right after the upgrade creates the table, in the same
    // transaction (seed rows, copies of another table's rows). Tables it
    // reads must be declared before this one.
    std::function<void(Session&)> on_create;
    std::vector<RetiredColumn> retired;
};

struct Sequence {
    std::string name;
    long long start = 1;
};

// A stored function or procedure, installed with CREATE OR REPLACE. The body
// refers to the owner's tables through {owner}, replaced by the quoted owner.
struct Routine {
    std::string name;
    std::string sql;
};

// A data step that runs after the structure on every upgrade, in its own
// transaction. It must be idempotent and must never destroy values.
struct DataStep {
    std::string name;          // shown when the step fails
    std::string family;
    std::function<void(Session&)> run;
};

class Catalogue {
public:
    // Declares a table, or merges it into an earlier declaration.
    Table& table(Table t);
    void sequence(Sequence s);
    void routine(Routine r);
    void data_step(DataStep d);

    const std::vector<Table>& tables() const { return tables_; }
    const std::vector<Sequence>& sequences() const { return sequences_; }
    const std::vector<Routine>& routines() const { return routines_; }
    const std::vector<DataStep>& data_steps() const { return data_steps_; }
    const Table* find(const std::string& name) const;

    // Gives every table declared `like` another the other's columns.
    void resolve_likes();

private:
    std::vector<Table> tables_;
    std::map<std::string, size_t> by_name_;
    std::vector<Sequence> sequences_;
    std::vector<Routine> routines_;
    std::vector<DataStep> data_steps_;
};

// The one catalogue of the system, built once from every family.
const Catalogue& catalogue();

// Of two declared types of one column, the wider ("varchar(20)" over
// "varchar(10)", "numeric(18,4)" over "numeric(15,2)").
std::string wider_type(const std::string& a, const std::string& b);

// A type in one spelling, so that a declared type and PostgreSQL's
// format_type() of the same type compare equal: "character varying(10)" and
// "VARCHAR(10)" give "varchar(10)", "numeric(7,0)" gives "numeric(7)",
// "timestamp(0) without time zone" gives "timestamp(0)".
std::string canonical_type(const std::string& t);

}  // namespace tarvex::schema
