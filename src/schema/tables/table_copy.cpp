/*
 * Builds and runs SQL that copies rows between catalogue tables or executes a templated statement,
 * always through a Session that supplies the database handle and, via s.table, the table names
 * used in the SQL. Column names go through ident, which lower-cases and quotes them. When no
 * columns are given, copy_rows asks the catalogue for the columns both tables declare, and it
 * binds fixed values as numbered parameters. exec_template substitutes text and runs the result
 * without parameters.
 */
#include "schema/tables/table_copy.h"

#include "common/session.h"
#include "schema/catalogue.h"

#include <algorithm>

namespace tarvex::schema {

namespace {

// Lower-casing before quoting lets the quoted name match a column created from an unquoted
// upper-case name, which the database folds to lower case. The unsigned char cast keeps
// std::tolower defined for bytes above 127.
std::string ident(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return db::quote_ident(name);
}

// Returns false for a null table, so an unknown source or destination yields no shared columns.
// Identity columns count as undeclared, leaving them for the database to fill.
bool declares(const Table* t, const std::string& column) {
    return t && std::any_of(t->columns.begin(), t->columns.end(),
                            [&](const Column& c) { return c.name == column && !c.identity; });
}

}  // namespace

std::string column_names(const std::vector<std::string>& columns) {
    std::string out;
    for (const auto& c : columns) out += (out.empty() ? "" : ", ") + ident(c);
    return out;
}

void copy_rows(Session& s, const std::string& from, const std::string& to, const std::vector<std::string>& columns,
               const std::map<std::string, std::string>& fixed,
               const std::map<std::string, std::string>& computed) {
    std::vector<std::string> cols = columns;
    if (cols.empty()) {
        const Table* src = catalogue().find(from);
        const Table* dst = catalogue().find(to);
        if (src)
            for (const auto& c : src->columns)
                if (declares(dst, c.name) && declares(src, c.name)) cols.push_back(c.name);
    }
    std::string into, select;
    std::vector<db::Param> params;
    for (const auto& c : cols) {
        // Fixed columns are skipped here and appended after the loop, so each appears once even
        // when it is also listed in columns.
        if (fixed.count(c)) continue;
        into += (into.empty() ? "" : ", ") + ident(c);
        auto expr = computed.find(c);
        select += (select.empty() ? "" : ", ") + (expr == computed.end() ? ident(c) : expr->second);
    }
    // Walks the map in sorted key order. For example, columns {A, EXCHANGE} with fixed {EXCHANGE:
    // "BFO"} give into "a, exchange" and select "a, $1", with "BFO" bound as the first parameter.
    for (const auto& [c, value] : fixed) {
        params.emplace_back(value);
        into += (into.empty() ? "" : ", ") + ident(c);
        select += (select.empty() ? "" : ", ") + ("$" + std::to_string(params.size()));
    }
    s.db().exec("INSERT INTO " + s.table(to) + " (" + into + ") SELECT " + select + " FROM " + s.table(from), params);
}

void exec_template(Session& s, std::string sql, const std::map<std::string, std::string>& names) {
    for (const auto& [key, value] : names) {
        const std::string mark = "{" + key + "}";
        // Each search restarts at the start of sql, and keys are applied in sorted order, so text
        // inserted for one key is scanned again for later keys.
        for (size_t pos; (pos = sql.find(mark)) != std::string::npos;) sql.replace(pos, mark.size(), value);
    }
    s.db().exec(sql);
}

}  // namespace tarvex::schema
