/*
 * Turns each family's TableAdditions list into table declarations, one c.table() call per entry.
 * Entries for an already-declared table are merged into it by the catalogue's rules, which widen
 * types and keep earlier defaults and fills.
 */
#include "schema/later/additions.h"

namespace tarvex::schema {

namespace {

bool is_exchange_code(const std::string& name) {
    return name == "EXCHANGE" || name == "CONNECTED_EXCH" || name == "EXCH_NEW";
}

}  // namespace

void declare_additions(Catalogue& c, const std::vector<TableAdditions>& list, const std::string& family) {
    for (const auto& t : list) {
        Table table{.name = t.table, .family = family};
        for (const auto& col : t.columns) {
            std::string type = col.type;
            // Only these exact column names match, and their declared type is replaced whatever it
            // was.
            if (is_exchange_code(col.name)) type = "varchar(10)";
            table.columns.push_back(
                {.name = col.name, .type = type, .default_sql = col.default_sql, .fill_sql = col.fill_sql});
        }
        c.table(std::move(table));
    }
}

}  // namespace tarvex::schema
