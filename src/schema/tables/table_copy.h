// Helpers of the family files for seed rows and row copies between tables
// of the catalogue. Identifiers come from the catalogue only, quoted; values
// are bound as parameters.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tarvex {
struct Session;
}

namespace tarvex::schema {

// "a", "b" as a quoted, comma-separated column list.
std::string column_names(const std::vector<std::string>& columns);

// Copies every row of `from` into `to`: the given columns, or when none are
// given every column the catalogue declares for both tables (identity
// columns left to the database), with the columns of `fixed` set to the
// given values instead and those of `computed` to the given SQL expressions
// over the source row.
void copy_rows(Session& s, const std::string& from, const std::string& to, const std::vector<std::string>& columns,
               const std::map<std::string, std::string>& fixed,
               const std::map<std::string, std::string>& computed = {});

// Runs `sql` after replacing each {key} with its (already quoted) value.
void exec_template(Session& s, std::string sql, const std::map<std::string, std::string>& names);

}  // namespace tarvex::schema
