/*
 * Brings the session owner's schema in line with the catalogue. Run first creates the schema if it
 * is missing, then reads pg_catalog once into a Snapshot. Missing sequences and tables are
 * created, existing tables are altered, routines are reinstalled when their stored body differs,
 * and the data steps run last. Every DDL change goes through ddl(), which gives it its own
 * transaction, counts a success or records a failure, and lets the run continue. The snapshot is
 * not refreshed during the run, so objects created in the run are not visible in it.
 */
#include "schema/upgrader.h"

#include "db/catalog.h"
#include "schema/catalogue.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

namespace tarvex::schema {

// Adds the counts together and appends the other report's failures after this one's, in order.
void UpgradeReport::append(const UpgradeReport& other) {
    statements_run += other.statements_run;
    data_steps_run += other.data_steps_run;
    failures.insert(failures.end(), other.failures.begin(), other.failures.end());
}

namespace {

// Casts to unsigned char before tolower, so bytes above 127 do not hit undefined behaviour.
std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Lower-cases before quoting, because a quoted mixed-case name would keep its case. It would then
// never match the lower-case names that pg_catalog lookups use.
std::string ident(const std::string& name) { return db::quote_ident(lower(name)); }

// type holds the canonical spelling, so it can be compared directly with canonical_type of the
// wanted type.
struct SnapColumn {
    std::string type;  // canonical spelling
    bool not_null = false;
    bool has_default = false;
};

// Everything the run needs to know of the owner's schema, read in one query.
struct Snapshot {
    // A table with no columns still gets an entry, with an empty column map.
    std::map<std::string, std::map<std::string, SnapColumn>> tables;  // lower-case names
    std::set<std::string> sequences, indexes;
    // Bodies of same-named overloads are joined in the order the query returns them.
    std::map<std::string, std::string> routines;  // name -> source of every overload
};

// The first column tags each row: 'c' is a column of an ordinary or partitioned table, 's' a
// sequence, 'i' an index, 'f' a function with its source in the fourth column. The LEFT JOIN gives
// a column-less table one row whose column name is NULL. attnum > 0 and NOT attisdropped leave out
// system and dropped columns.
constexpr const char* kSnapshot = R"(
SELECT 'c', c.relname::text, a.attname::text, format_type(a.atttypid, a.atttypmod), a.attnotnull, a.atthasdef
  FROM pg_catalog.pg_class c
  JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
  LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
 WHERE n.nspname = $1 AND c.relkind IN ('r','p')
UNION ALL
SELECT CASE c.relkind WHEN 'S' THEN 's' ELSE 'i' END, c.relname::text, NULL, NULL, NULL, NULL
  FROM pg_catalog.pg_class c
  JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
 WHERE n.nspname = $1 AND c.relkind IN ('S','i')
UNION ALL
SELECT 'f', p.proname::text, NULL, p.prosrc, NULL, NULL
  FROM pg_catalog.pg_proc p
  JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
 WHERE n.nspname = $1)";

Snapshot read_snapshot(db::Connection& con, const std::string& owner) {
    Snapshot snap;
    // The owner is lowered so it matches nspname, which holds the folded name.
    for (auto row : con.exec(kSnapshot, {lower(owner)})) {
        std::string kind = row[0].text(), name = row[1].text();
        if (kind == "s") {
            snap.sequences.insert(name);
        } else if (kind == "i") {
            snap.indexes.insert(name);
        } else if (kind == "f") {
            snap.routines[name] += row[3].text();
        } else {
            auto& cols = snap.tables[name];
            // A NULL column name is the placeholder row of an empty table; the table is still
            // recorded.
            if (!row[2].is_null())
                cols[row[2].text()] = {canonical_type(row[3].text()), row[4].as<bool>(), row[5].as<bool>()};
        }
    }
    return snap;
}

// An identity column is always bigint GENERATED ALWAYS, and its declared type, default and
// not_null are ignored. Example: name "Qty", type numeric(12,2), default 0, not null gives
// ident(Qty) numeric(12,2) DEFAULT 0 NOT NULL.
std::string column_sql(const Column& c) {
    if (c.identity) return fmt::format("{} bigint GENERATED ALWAYS AS IDENTITY", ident(c.name));
    std::string s = fmt::format("{} {}", ident(c.name), c.type);
    if (!c.default_sql.empty()) s += " DEFAULT " + c.default_sql;
    if (c.not_null) s += " NOT NULL";
    return s;
}

// Joins the quoted, lower-cased names with ", "; an empty list gives an empty string.
std::string column_list(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + ident(n);
    return out;
}

class Run {
public:
    Run(Session& s, Prompter& p) : s_(s), p_(p), con_(s.db()) {}

    UpgradeReport go() {
        const auto& cat = catalogue();
        // The schema is created before the snapshot, so a fresh database reads as empty rather
        // than failing.
        if (!db::schema_exists(con_, s_.user))
            ddl("create schema " + s_.user, "CREATE SCHEMA " + db::owner_ident(s_.user));
        snap_ = read_snapshot(con_, s_.user);

        // Only sequences missing from the snapshot are attempted. IF NOT EXISTS covers one created
        // since the snapshot was read.
        for (const auto& seq : cat.sequences())
            if (!snap_.sequences.count(lower(seq.name)))
                ddl("create sequence " + seq.name,
                    fmt::format("CREATE SEQUENCE IF NOT EXISTS {} START {}", s_.table(seq.name), seq.start));

        // Progress counts catalogue tables; for example, the third of 40 tables reports 3 of 40.
        long done = 0, total = long(cat.tables().size());
        for (const auto& t : cat.tables()) {
            p_.progress("Updating tables", ++done, total);
            auto have = snap_.tables.find(lower(t.name));
            if (have == snap_.tables.end()) create_table(t);
            else alter_table(t, have->second);
        }

        for (const auto& r : cat.routines()) install_routine(r);

        // Each data step gets its own transaction. A throw leaves that step uncommitted and
        // recorded under its name, and the next step still runs.
        for (const auto& d : cat.data_steps()) {
            p_.progress(d.name);
            try {
                db::Transaction tx(con_);
                d.run(s_);
                tx.commit();
                ++report_.data_steps_run;
            } catch (const std::exception& e) {
                report_.failures.push_back({d.name, e.what()});
            }
        }
        return report_;
    }

private:
    // One statement, or a group that must take effect together (a column
    // and its one-off fill, a table and its seed rows): all or nothing.
    bool ddl(const std::string& what, const std::string& sql, const std::function<void()>& then = {}) {
        try {
            db::Transaction tx(con_);
            con_.exec(sql);
            // The follow-up runs inside the same transaction, so a failing fill or seed undoes the
            // statement too. The return value tells the caller whether the change took effect.
            if (then) then();
            tx.commit();
            ++report_.statements_run;
            return true;
        } catch (const std::exception& e) {
            report_.failures.push_back({what, e.what()});
            return false;
        }
    }

    // Builds the column definitions, then the primary key clause, and runs CREATE TABLE with the
    // on_create seed in the same transaction. Indexes are attempted afterwards, each separately.
    void create_table(const Table& t) {
        std::vector<std::string> parts;
        for (const auto& c : t.columns) parts.push_back(column_sql(c));
        if (!t.primary_key.empty()) parts.push_back("PRIMARY KEY (" + column_list(t.primary_key) + ")");
        std::string cols;
        for (const auto& p : parts) cols += (cols.empty() ? "" : ", ") + p;
        std::function<void()> seed;
        if (t.on_create) seed = [&] { t.on_create(s_); };
        ddl("create table " + t.name, fmt::format("CREATE TABLE {} ({})", s_.table(t.name), cols), seed);
        create_indexes(t);
    }

    // Adds missing columns, widens types, relaxes NOT NULL and adds missing defaults. It never
    // narrows or drops here; dropping happens only in retire().
    void alter_table(const Table& t, const std::map<std::string, SnapColumn>& have) {
        const std::string table = s_.table(t.name);
        std::set<std::string> added;
        for (const auto& c : t.columns) {
            const std::string name = lower(c.name);
            auto col = have.find(name);
            if (col == have.end()) {
                std::function<void()> fill;
                if (!c.fill_sql.empty())
                    fill = [&] {
                        con_.exec(fmt::format("UPDATE {} SET {} = {}", table, ident(c.name), c.fill_sql));
                    };
                // A column counts as added only if its statement and its fill both committed.
                // Retiring into it depends on this.
                if (ddl("add column " + t.name + "." + c.name,
                        fmt::format("ALTER TABLE {} ADD COLUMN {}", table, column_sql(c)), fill))
                    added.insert(name);
                continue;
            }
            const SnapColumn& sc = col->second;
            if (c.identity) continue;
            // Issues an ALTER only when the wider of the stored and declared types differs from
            // the stored type.
            const std::string want = canonical_type(wider_type(sc.type, c.type));
            if (want != sc.type)
                ddl("widen column " + t.name + "." + c.name,
                    fmt::format("ALTER TABLE {} ALTER COLUMN {} TYPE {}", table, ident(c.name), want));
            // Primary key columns keep NOT NULL even when the catalogue declares them nullable.
            bool key = std::find(t.primary_key.begin(), t.primary_key.end(), c.name) != t.primary_key.end();
            if (sc.not_null && !c.not_null && !key)
                ddl("allow nulls in " + t.name + "." + c.name,
                    fmt::format("ALTER TABLE {} ALTER COLUMN {} DROP NOT NULL", table, ident(c.name)));
            // A default is set only where the column has none; an existing default is never
            // replaced.
            if (!sc.has_default && !c.default_sql.empty())
                ddl("default of " + t.name + "." + c.name,
                    fmt::format("ALTER TABLE {} ALTER COLUMN {} SET DEFAULT {}", table, ident(c.name),
                                c.default_sql));
        }
        // A retired column is handled only if it still exists and its destination exists or was
        // added in this run.
        for (const auto& r : t.retired)
            if (have.count(lower(r.name)) && (have.count(lower(r.carried_to)) || added.count(lower(r.carried_to))))
                retire(t, r);
        create_indexes(t);
    }

    // Carries the old column's values over, then drops it only when every
    // value has a home; otherwise the column stays and the run says why.
    void retire(const Table& t, const RetiredColumn& r) {
        // Copies a value only where the destination is null, so destination values are never
        // overwritten. It then counts rows whose old value, as text, differs from the destination.
        // Example: a row with old value 5 and destination null gets 5 copied. A row with old 5 and
        // destination 7 makes left = 1, which throws, rolls back the copy too, and keeps the
        // column.
        const std::string table = s_.table(t.name);
        const std::string from = ident(r.name), to = ident(r.carried_to);
        const std::string what = "drop column " + t.name + "." + r.name;
        ddl(what, fmt::format("UPDATE {} SET {} = {} WHERE {} IS NULL AND {} IS NOT NULL", table, to, from, to, from),
            [&] {
                auto left = con_.exec(fmt::format("SELECT count(*) FROM {} WHERE {} IS NOT NULL AND {}::text "
                                                  "IS DISTINCT FROM {}::text",
                                                  table, from, from, to))
                                .value<long long>();
                if (left > 0)
                    throw std::runtime_error(fmt::format("{} rows hold a {} that differs from their {}; the column "
                                                         "is kept",
                                                         left, r.name, r.carried_to));
                con_.exec(fmt::format("ALTER TABLE {} DROP COLUMN {}", table, from));
            });
    }

    // Names found in the snapshot are skipped. Column names are lowered but not quoted; IF NOT
    // EXISTS covers an index created earlier in the run.
    void create_indexes(const Table& t) {
        for (const auto& ix : t.indexes) {
            if (snap_.indexes.count(lower(ix.name))) continue;
            std::string cols;
            for (const auto& c : ix.columns) cols += (cols.empty() ? "" : ", ") + lower(c);
            ddl("create index " + ix.name,
                fmt::format("CREATE {}INDEX IF NOT EXISTS {} ON {} ({})", ix.unique ? "UNIQUE " : "",
                            ident(ix.name), s_.table(t.name), cols));
        }
    }

    void install_routine(const Routine& r) {
        std::string sql = r.sql;
        // 7 is the length of "{owner}"; every occurrence is replaced.
        for (size_t pos; (pos = sql.find("{owner}")) != std::string::npos;)
            sql.replace(pos, 7, db::owner_ident(s_.user));
        // Installed when missing or when the stored body is not the declared one.
        auto have = snap_.routines.find(lower(r.name));
        // Skips the install when the stored source, with all overloads joined, is found inside the
        // declared script. An empty stored source never counts as a match.
        if (have != snap_.routines.end() && !have->second.empty() && sql.find(have->second) != std::string::npos)
            return;
        // Runs outside ddl(), with no transaction of its own. Only db::Error is recorded; any
        // other exception leaves the whole run.
        try {
            con_.exec_script(sql);
            ++report_.statements_run;
        } catch (const db::Error& e) {
            report_.failures.push_back({"routine " + r.name, e.message()});
        }
    }

    Session& s_;
    Prompter& p_;
    db::Connection& con_;
    Snapshot snap_;
    UpgradeReport report_;
};

}  // namespace

// Each call builds a new Run, so reports and snapshots are never shared between runs.
UpgradeReport upgrade_schema(Session& s, Prompter& p) { return Run(s, p).go(); }

}  // namespace tarvex::schema
