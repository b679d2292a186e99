/*
 * Copies a company table into the export schema as <TABLE>EXP, keeping either every row or only
 * the rows of one branch group's clients. CopyTableToExportSchema builds the client subquery from
 * kGroupClients using the owner's PARTYMST and BRANCHMST, and binds the group as $1. It replaces
 * any earlier copy by dropping and recreating it in one transaction, using ExportTableExists to
 * find that copy.
 */
#include "common/db/export_schema.h"

#include "common/db/primitives.h"
#include "db/catalog.h"

#include <fmt/format.h>

namespace tarvex {

namespace {

// Client codes of the branch group ($1).
constexpr const char* kGroupClients = R"(SELECT p.par_code FROM {partymst} p
  JOIN {branchmst} b ON b.code = p.branchind
 WHERE COALESCE(NULLIF(b.brgroup, ''), b.code) = $1)";

std::string upper(std::string_view v) {
    std::string out(v);
    for (auto& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

bool ExportTableExists(std::string_view table, db::Connection& con) {
    return db::table_exists(con, kExportSchema, table);
}

// The column goes through owner_ident and the value is bound; the result is true when any row
// matches.
bool ExportRowExists(Session& s, std::string_view table, std::string_view column, std::string_view value) {
    return !s.db()
                .exec(fmt::format("SELECT 1 FROM {} WHERE {} = $1 LIMIT 1", db::qualify(kExportSchema, table),
                                  db::owner_ident(column)),
                      {std::string(value)})
                .empty();
}

void CopyTableToExportSchema(Session& s, std::string_view table, db::Connection& con, bool filtered,
                             std::string_view party_column, std::string_view branch_group, Prompter& p) {
    // The name is upper-cased once, so "partymst" is checked and copied as PARTYMST and stored as
    // PARTYMSTEXP.
    const std::string name = upper(table);
    if (!CheckTableExists(s, name)) return;
    p.progress(name);

    const std::string copy = name + "EXP";
    const std::string target = db::qualify(kExportSchema, copy);
    const std::string source = s.table(name);
    // fmt::runtime is needed because the template's named fields are filled at run time; the $1
    // left inside it binds the branch group.
    const std::string clients = fmt::format(fmt::runtime(kGroupClients), fmt::arg("partymst", s.table("PARTYMST")),
                                            fmt::arg("branchmst", s.table("BRANCHMST")));
    std::string where;
    std::vector<db::Param> params;
    // PARTYMST always keeps the group's clients plus every account outside Sundry
    // Debtors/Creditors, whether or not filtered is set.
    if (name == "PARTYMST") {
        where = fmt::format(" WHERE par_code IN ({}) OR groupcode <> 'Sundry Debtors/Creditors'", clients);
        params.emplace_back(std::string(branch_group));
    } else if (filtered) {
        where = fmt::format(" WHERE {} IN ({})", db::owner_ident(party_column), clients);
        params.emplace_back(std::string(branch_group));
    }

    db::Transaction tx(con);
    if (ExportTableExists(copy, con)) con.exec("DROP TABLE " + target);
    // Columns as the source has them, then the chosen rows with the group bound.
    con.exec(fmt::format("CREATE TABLE {} AS SELECT * FROM {} WITH NO DATA", target, source));
    con.exec(fmt::format("INSERT INTO {} SELECT * FROM {}{}", target, source, where), params);
    tx.commit();
}

}  // namespace tarvex
