/*
 * Brings each table on the start-up list up to the columns listed for it. One catalogue query
 * reads, for the schema named by the lower-cased session user, every listed table that exists and
 * its live columns. A table that is absent is then created whole from its declared column list,
 * and a listed column that is absent is added with its declared definition. Names are compared in
 * lower case throughout.
 */
#include "schema/later/start_up_additions.h"

#include "schema/catalogue.h"

#include <fmt/format.h>

#include <map>
#include <set>

namespace tarvex::schema {

namespace {

std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string column_sql(const Column& c) {
    // Identity columns become bigint GENERATED ALWAYS AS IDENTITY, and their declared type,
    // default and NOT NULL are ignored.
    if (c.identity) return db::quote_ident(lower(c.name)) + " bigint GENERATED ALWAYS AS IDENTITY";
    std::string s = db::quote_ident(lower(c.name)) + " " + c.type;
    if (!c.default_sql.empty()) s += " DEFAULT " + c.default_sql;
    if (c.not_null) s += " NOT NULL";
    return s;
}

// A listed table with no declaration throws logic_error before any statement for it runs; tables
// handled earlier in the loop keep their changes.
const Table& declared(const std::string& name) {
    const Table* t = catalogue().find(name);
    if (!t) throw std::logic_error("start-up table " + name + " is not declared");
    return *t;
}

}  // namespace

void RunStartUpAdditions(Session& s) {
    auto& con = s.db();
    std::string names;
    for (const auto& t : start_up_additions()) names += (names.empty() ? "" : ",") + lower(t.table);
    std::map<std::string, std::set<std::string>> have;
    // relkind 'r' or 'p' limits the match to plain and partitioned tables, and attnum > 0 with NOT
    // attisdropped keeps only live user columns.
    for (auto row : con.exec(R"(
SELECT c.relname::text, a.attname::text
  FROM pg_catalog.pg_class c
  JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
  LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
 WHERE n.nspname = $1 AND c.relkind IN ('r', 'p') AND c.relname = ANY (string_to_array($2, ',')))",
                             {lower(s.user), names}))
        have[row[0].text()].insert(row[1].text());

    for (const auto& t : start_up_additions()) {
        const Table& decl = declared(t.table);
        auto cols = have.find(lower(t.table));
        if (cols == have.end()) {
            std::string list;
            for (const auto& c : decl.columns) list += (list.empty() ? "" : ", ") + column_sql(c);
            con.exec(fmt::format("CREATE TABLE {} ({})", s.table(t.table), list));
            for (const auto& c : decl.columns) have[lower(t.table)].insert(lower(c.name));
            continue;
        }
        for (const auto& want : t.columns) {
            // A column that is already present, compared in lower case, is left as it is.
            if (cols->second.count(lower(want.name))) continue;
            // The definition comes from the declared column whose name matches exactly, case
            // included; a listed name with no declared match adds nothing but is still recorded as
            // present.
            for (const auto& c : decl.columns)
                if (c.name == want.name)
                    con.exec(fmt::format("ALTER TABLE {} ADD COLUMN {}", s.table(t.table), column_sql(c)));
            cols->second.insert(lower(want.name));
        }
    }
}

}  // namespace tarvex::schema
