// The export schema of the branch data export: the schema of the export
// account SYS$EXP (folded to sys$exp as PostgreSQL folds the unquoted name),
// into which the export copies a company table TABLE as TABLEEXP before
// pg_dump writes the whole schema for a branch. The name is fixed here and
// always reaches SQL quoted; table and column names are the program's own,
// values are bound.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <string_view>

namespace tarvex {

inline constexpr std::string_view kExportSchema = "SYS$EXP";

// The export schema holds a table of exactly that (upper-case) name.
bool ExportTableExists(std::string_view table, db::Connection& con);

// SYS$EXP.<table> has a row whose <column> equals the value.
bool ExportRowExists(Session& s, std::string_view table, std::string_view column, std::string_view value);

// Copies the owner's TABLE into SYS$EXP.TABLEEXP, replacing an earlier copy,
// in one transaction on `con`:
//  - PARTYMST: the clients of the branch group plus every account whose
//    GROUPCODE is not "Sundry Debtors/Creditors" (whatever `filtered` says);
//  - another table with `filtered`: the rows whose `party_column` holds a
//    client of the group;
//  - otherwise every row.
// A client of the group is a PARTYMST row whose BRANCHIND is a BRANCHMST CODE
// whose BRGROUP (or its CODE when BRGROUP is empty) is the group. A table the
// company schema lacks is skipped silently. The table's name goes to the
// progress line before the copy.
void CopyTableToExportSchema(Session& s, std::string_view table, db::Connection& con, bool filtered,
                             std::string_view party_column, std::string_view branch_group, Prompter& p);

}  // namespace tarvex
