#include "schema/upgrader.h"

#include "db/catalog.h"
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

// One read of the owner's tables and columns.
struct Snapshot {
    std::map<std::string, std::map<std::string, std::string>> columns;  // table -> column -> type
    std::set<std::string> sequences, indexes;
};

Snapshot read_snapshot(db::Connection& con, const std::string& owner) {
    Snapshot snap;
    auto r = con.exec(R"(
SELECT c.relname, c.relkind, a.attname, format_type(a.atttypid, a.atttypmod)
  FROM pg_catalog.pg_class c
  JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
  LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
 WHERE n.nspname = lower($1) AND c.relkind IN ('r','p','S','i'))",
                      {owner});
    for (auto row : r) {
        std::string rel = row[0].text();
        std::string kind = row[1].text();
        if (kind == "S") snap.sequences.insert(rel);
        else if (kind == "i") snap.indexes.insert(rel);
        else snap.columns[rel][row[2].text()] = row[3].text();
    }
    return snap;
}

std::string column_sql(const Column& c) {
    if (c.identity) return fmt::format("{} bigint GENERATED ALWAYS AS IDENTITY", db::quote_ident(lower(c.name)));
    std::string s = fmt::format("{} {}", db::quote_ident(lower(c.name)), c.type);
    if (!c.default_sql.empty()) s += " DEFAULT " + c.default_sql;
    if (c.not_null) s += " NOT NULL";
    return s;
}

// PostgreSQL's spelling of a declared type, to compare with the snapshot.
std::string pg_spelling(const std::string& t) {
    std::string s = lower(t);
    if (s.starts_with("varchar")) return "character varying" + s.substr(7);
    if (s.starts_with("char(")) return "character" + s.substr(4);
    if (s == "timestamp(0)") return "timestamp(0) without time zone";
    if (s == "timestamp") return "timestamp without time zone";
    if (s == "int" || s == "int4") return "integer";
    if (s.starts_with("numeric(") && s.find(',') == std::string::npos)
        return s.substr(0, s.size() - 1) + ",0)";
    return s;
}

}  // namespace

UpgradeReport upgrade_schema(Session& s, Prompter& p) {
    UpgradeReport report;
    auto& con = s.db();
    const auto& cat = catalogue();
    auto step = [&](const std::string& what, const std::string& sql) {
        try {
            con.exec(sql);
            ++report.statements_run;
        } catch (const db::Error& e) {
            report.failures.push_back({what, e.message()});
        }
    };
    if (!db::schema_exists(con, s.user)) step("create schema " + s.user, "CREATE SCHEMA " + db::owner_ident(s.user));
    Snapshot snap = read_snapshot(con, s.user);

    for (const auto& seq : cat.sequences())
        if (!snap.sequences.count(lower(seq.name)))
            step("create sequence " + seq.name,
                 fmt::format("CREATE SEQUENCE IF NOT EXISTS {} START {}", s.table(seq.name), seq.start));

    size_t done = 0;
    for (const auto& t : cat.tables()) {
        p.progress("Updating tables", long(++done), long(cat.tables().size()));
        auto have = snap.columns.find(lower(t.name));
        if (have == snap.columns.end()) {
            std::string cols;
            if (!t.like.empty()) cols = fmt::format("LIKE {} INCLUDING DEFAULTS", s.table(t.like));
            std::set<std::string> from_like;
            if (!t.like.empty()) {
                if (auto* base = cat.find(t.like))
                    for (auto& c : base->columns) from_like.insert(c.name);
            }
            for (const auto& c : t.columns) {
                if (from_like.count(c.name)) continue;
                if (!cols.empty()) cols += ", ";
                cols += column_sql(c);
            }
            if (!t.primary_key.empty()) {
                cols += ", PRIMARY KEY (";
                for (size_t i = 0; i < t.primary_key.size(); ++i)
                    cols += (i ? ", " : "") + db::quote_ident(lower(t.primary_key[i]));
                cols += ")";
            }
            step("create table " + t.name, fmt::format("CREATE TABLE {} ({})", s.table(t.name), cols));
            // A LIKE copy may lack a default the catalogue gives it.
            for (const auto& c : t.columns)
                if (from_like.count(c.name) && !c.default_sql.empty())
                    step("default of " + t.name + "." + c.name,
                         fmt::format("ALTER TABLE {} ALTER COLUMN {} SET DEFAULT {}", s.table(t.name),
                                     db::quote_ident(lower(c.name)), c.default_sql));
        } else {
            for (const auto& c : t.columns) {
                auto col = have->second.find(lower(c.name));
                if (col == have->second.end()) {
                    step("add column " + t.name + "." + c.name,
                         fmt::format("ALTER TABLE {} ADD COLUMN {}", s.table(t.name), column_sql(c)));
                } else if (!c.identity && col->second != pg_spelling(c.type) &&
                           pg_spelling(wider_type(col->second, c.type)) != col->second) {
                    step("widen column " + t.name + "." + c.name,
                         fmt::format("ALTER TABLE {} ALTER COLUMN {} TYPE {}", s.table(t.name),
                                     db::quote_ident(lower(c.name)), wider_type(col->second, c.type)));
                }
            }
        }
        for (const auto& ix : t.indexes) {
            if (snap.indexes.count(lower(ix.name))) continue;
            std::string cols;
            for (size_t i = 0; i < ix.columns.size(); ++i) cols += (i ? ", " : "") + lower(ix.columns[i]);
            step("create index " + ix.name,
                 fmt::format("CREATE {}INDEX IF NOT EXISTS {} ON {} ({})", ix.unique ? "UNIQUE " : "",
                             db::quote_ident(lower(ix.name)), s.table(t.name), cols));
        }
    }

    for (const auto& r : cat.routines()) {
        std::string sql = r.sql;
        for (size_t pos; (pos = sql.find("{owner}")) != std::string::npos;)
            sql.replace(pos, 7, db::owner_ident(s.user));
        try {
            con.exec_script(sql);
            ++report.statements_run;
        } catch (const db::Error& e) {
            report.failures.push_back({"routine " + r.name, e.message()});
        }
    }

    for (const auto& d : cat.data_steps()) {
        p.progress(d.name);
        try {
            db::Transaction tx(con);
            d.run(s);
            tx.commit();
        } catch (const std::exception& e) {
            report.failures.push_back({d.name, e.what()});
        }
    }
    return report;
}

}  // namespace tarvex::schema
