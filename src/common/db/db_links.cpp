/*
 * Finds the firm's segment database links in the registry table, checks link names against it, and
 * builds a link as a postgres_fdw server, a user mapping and a local schema of imported tables.
 * CreateDatabaseLink reads the registry row, refuses names that would collide with existing
 * schemas, and turns the row's data source into server options through server_options. It then
 * makes every catalog change inside one db::Transaction. The party lookups go through
 * party_over_link, which confirms that the link is registered before it reads the table of the
 * schema with the same name. Each registry read first checks that the registry table exists.
 */
#include "common/db/db_links.h"

#include "common/db/export_schema.h"

#include "db/catalog.h"
#include "db/error.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <libpq-fe.h>
#include <map>

namespace tarvex {

namespace {

// Registry table, written into statement text unquoted; registry_exists looks it up in the catalog
// as SYSTEM.DBMAST.
constexpr const char* kRegistry = "system.dbmast";

bool registry_exists(Session& s) { return db::table_exists(s.db(), "SYSTEM", "DBMAST"); }

std::string lower(std::string_view v) {
    std::string out(v);
    for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string upper(std::string_view v) {
    std::string out(v);
    for (auto& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Raised by CreateDatabaseLink for an empty, unknown or non-segment link, and when the registry
// table is absent; 42P01 is the undefined-table state.
[[noreturn]] void not_registered(std::string_view link) {
    throw db::Error("42P01", fmt::format("\"{}\" is not a registered segment database link.", link));
}

// The server options of a data source: a database name on this server, or a
// connection string. Account options are left to the user mapping.
std::map<std::string, std::string> server_options(Session& s, const std::string& data_source,
                                                  std::string* conn_user) {
    // Only these libpq keywords become server options, so user, password and any other keyword in
    // a connection string never reach the server definition.
    static constexpr std::array kAllowed{"host",    "hostaddr",        "port",        "dbname",
                                         "sslmode", "sslrootcert",     "connect_timeout",
                                         "application_name", "target_session_attrs"};
    std::map<std::string, std::string> out;
    // A data source containing '=' or starting with a postgres URI prefix is a connection string;
    // anything else is taken as a database name, so "ncurdb" gives dbname=ncurdb.
    const bool conninfo = data_source.find('=') != std::string::npos || data_source.starts_with("postgresql://") ||
                          data_source.starts_with("postgres://");
    if (!conninfo) {
        if (!data_source.empty()) out["dbname"] = data_source;
    } else {
        char* err = nullptr;
        PQconninfoOption* opts = PQconninfoParse(data_source.c_str(), &err);
        // PQconninfoParse leaves err null when it ran out of memory, which is why that message is
        // the fallback; the err buffer is released before throwing.
        if (!opts) {
            std::string why = err ? err : "out of memory";
            PQfreemem(err);
            throw db::Error("08000", "The segment database's data source can't be read: " + why);
        }
        // The option array ends at an entry with a null keyword; options with no value or an empty
        // value are skipped and add nothing.
        for (auto* o = opts; o->keyword; ++o) {
            if (!o->val || !*o->val) continue;
            std::string key = o->keyword;
            // The user of a connection string is handed back so CreateDatabaseLink can use it when
            // the settings name no role; it is never a server option.
            if (key == "user") *conn_user = o->val;
            if (std::find(kAllowed.begin(), kAllowed.end(), key) != kAllowed.end()) out[key] = o->val;
        }
        PQconninfoFree(opts);
    }
    // An empty data source, or a connection string with no dbname, ends here.
    if (out.find("dbname") == out.end())
        throw db::Error("08000", "The registry names no database for this link.");
    // A database named without a server is one of this server's.
    if (!out.count("host") && !out.count("hostaddr")) {
        // The host and port of the session's own connection fill in only what the data source left
        // unset; a port given in the data source is kept.
        if (const char* h = PQhost(s.db().raw()); h && *h) out["host"] = h;
        if (const char* port = PQport(s.db().raw()); port && *port && !out.count("port")) out["port"] = port;
    }
    return out;
}

// Counts relations in schema $1 that are not foreign tables of the server named $1; ordinary
// tables have a null server name, and IS DISTINCT FROM still counts them.
constexpr const char* kForeignSchemaObjects = R"(
SELECT count(*) FROM pg_catalog.pg_class c
  JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
  LEFT JOIN pg_catalog.pg_foreign_table ft ON ft.ftrelid = c.oid
  LEFT JOIN pg_catalog.pg_foreign_server fs ON fs.oid = ft.ftserver
 WHERE n.nspname = $1 AND fs.srvname IS DISTINCT FROM $1)";

// Counts functions and procedures in schema $1, which the link's import never creates.
constexpr const char* kOtherSchemaObjects = R"(
SELECT count(*) FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
 WHERE n.nspname = $1)";

// Made inside a DO block from settings of the transaction, so that the
// password is never part of a statement's text (nor of a DDL log).
constexpr const char* kUserMapping = R"(DO $$BEGIN
  IF current_setting('tarvex.link_password') = '' THEN
    EXECUTE format('CREATE USER MAPPING FOR CURRENT_USER SERVER %I OPTIONS (user %L)',
                   current_setting('tarvex.link_server'), current_setting('tarvex.link_user'));
  ELSE
    EXECUTE format('CREATE USER MAPPING FOR CURRENT_USER SERVER %I OPTIONS (user %L, password %L)',
                   current_setting('tarvex.link_server'), current_setting('tarvex.link_user'),
                   current_setting('tarvex.link_password'));
  END IF;
END$$)";

// Rejects an unregistered link before building SQL from it. The link is lower-cased, as
// CreateDatabaseLink names the schema, and quoted as an identifier, while table is always one of
// the program's own names. With strip, "O'BRIEN" is searched as "OBRIEN". The result is true when
// any row has that par_code.
bool party_over_link(Session& s, std::string code, std::string_view link, const char* table, bool strip) {
    if (!IsRegisteredLink(s, link))
        throw db::Error("42P01", fmt::format("\"{}\" is not a registered segment database link.", link));
    if (strip) code.erase(std::remove(code.begin(), code.end(), '\''), code.end());
    return !s.db()
                .exec(fmt::format("SELECT 1 FROM {}.{} WHERE par_code = $1 LIMIT 1", db::quote_ident(lower(link)),
                                  table),
                      {code})
                .empty();
}

}  // namespace

// Takes the first registry row with SEP_DB 'Y' for exchange NCUR, and the first for NSE; a missing
// row leaves the empty link and the default user. Only NcurDbUser is read from the registry.
DatabaseLinks LoadDatabaseLinks(Session& s) {
    DatabaseLinks out;
    if (!registry_exists(s)) return out;
    auto r = s.db().exec(fmt::format("SELECT linkname, dbuser FROM {} WHERE exchange = $1 AND sep_db = 'Y' LIMIT 1",
                                     kRegistry),
                         {"NCUR"});
    if (!r.empty()) {
        out.NcurDbLink = r[0][0].text();
        // A null DBUSER gives "SYSADM".
        out.NcurDbUser = r[0][1].as<std::string>("SYSADM");
    }
    r = s.db().exec(fmt::format("SELECT linkname FROM {} WHERE exchange = $1 AND sep_db = 'Y' LIMIT 1", kRegistry),
                    {"NSE"});
    if (!r.empty()) out.NseDbLink = r[0][0].text();
    return out;
}

bool IsRegisteredLink(Session& s, std::string_view link) {
    // An empty link or an absent registry gives false with no query; the comparison ignores case,
    // so "ncur" matches a registered "NCUR".
    if (link.empty() || !registry_exists(s)) return false;
    return !s.db()
                .exec(fmt::format("SELECT 1 FROM {} WHERE upper(linkname) = upper($1) AND sep_db = 'Y' LIMIT 1",
                                  kRegistry),
                      {std::string(link)})
                .empty();
}

// Both parts are upper-cased: link "ncur" and "user" give "LINK_NCUR_USER".
std::string LinkSettingKey(std::string_view link, std::string_view what) {
    return fmt::format("LINK_{}_{}", upper(link), upper(what));
}

int CreateDatabaseLink(Session& s, const InstallationSettings& settings, std::string_view link) {
    if (link.empty() || !registry_exists(s)) not_registered(link);
    auto row = s.db()
                   .exec(fmt::format("SELECT linkname, dbuser, dbname FROM {} "
                                     "WHERE upper(linkname) = upper($1) AND sep_db = 'Y' LIMIT 1",
                                     kRegistry),
                         {std::string(link)})
                   .optional_row();
    if (!row) not_registered(link);
    // The lower-cased name serves as both the server name and the local schema name, matching the
    // lower-cased schema that party_over_link reads.
    const std::string name = lower((*row)[0].text());
    const std::string owner = (*row)[1].as<std::string>("SYSADM");
    const std::string data_source = (*row)[2].text();

    static constexpr std::array kReserved{"public", "system", "pg_catalog", "information_schema", "pg_toast"};
    // Refuses a name equal to the session user's schema, the export schema, any pg_ name or a
    // reserved schema, because the CASCADE drop and the import below would act on that schema.
    if (name == lower(s.user) || name == lower(kExportSchema) || name.starts_with("pg_") ||
        std::find(kReserved.begin(), kReserved.end(), name) != kReserved.end())
        throw db::Error("42P06", fmt::format("The link \"{}\" would take the name of the schema {}; register the "
                                             "segment database under another link name.",
                                             (*row)[0].text(), name));
    auto& con = s.db();
    // A schema that already holds anything other than this server's foreign tables is refused, so
    // rebuilding the link replaces only its own tables.
    if (con.exec(kForeignSchemaObjects, {name}).one_row()[0].as<long long>() > 0 ||
        con.exec(kOtherSchemaObjects, {name}).one_row()[0].as<long long>() > 0)
        throw db::Error("42P06", fmt::format("The schema {} holds objects other than the tables of the link; the "
                                             "link can't be made over it.",
                                             name));

    std::string conn_user;
    const auto options = server_options(s, data_source, &conn_user);
    // The role to log on as is the LINK_<name>_USER setting, else the user of the connection
    // string, else the registry owner lower-cased.
    std::string user = settings.value(LinkSettingKey(link, "USER"));
    if (user.empty()) user = conn_user;
    if (user.empty()) user = lower(owner);
    const std::string password = settings.value(LinkSettingKey(link, "PASSWORD"));

    std::string option_list;
    // std::map yields the options sorted by key, e.g. "dbname 'seg', host 'db1', port '5432'",
    // with each value quoted as a literal.
    for (const auto& [k, v] : options)
        option_list += fmt::format("{}{} {}", option_list.empty() ? "" : ", ", k, db::quote_literal(v));

    db::Transaction tx(con);
    // The extension is created only when missing, inside the same transaction.
    if (con.exec("SELECT 1 FROM pg_catalog.pg_extension WHERE extname = 'postgres_fdw'").empty())
        con.exec("CREATE EXTENSION postgres_fdw");
    const std::string server = db::quote_ident(name);
    // Dropping the server drops its mapping and the tables imported before.
    con.exec("DROP SERVER IF EXISTS " + server + " CASCADE");
    con.exec(fmt::format("CREATE SERVER {} FOREIGN DATA WRAPPER postgres_fdw OPTIONS ({})", server, option_list));
    // Transaction-local settings (third argument true) carry the server, role and password into
    // kUserMapping as bound parameters, so none of them is written into statement text.
    con.exec("SELECT set_config('tarvex.link_server', $1, true), set_config('tarvex.link_user', $2, true), "
             "set_config('tarvex.link_password', COALESCE($3::text, ''), true)",
             {name, user, password});
    con.exec(kUserMapping);
    // The password setting is blanked as soon as the mapping exists, so later statements of the
    // transaction can't read it back.
    con.exec("SELECT set_config('tarvex.link_password', '', true)");
    // IF NOT EXISTS keeps a schema left from an earlier link; the checks above allowed it to hold
    // only this server's tables, and the CASCADE drop removed those.
    con.exec("CREATE SCHEMA IF NOT EXISTS " + server);
    // The remote schema is the registry owner's, quoted by owner_ident, and is imported into the
    // local schema that has the server's name.
    con.exec(fmt::format("IMPORT FOREIGN SCHEMA {} FROM SERVER {} INTO {}", db::owner_ident(owner), server, server));
    // Counts the foreign tables attached to this server, read before the commit.
    const int tables = int(con.exec("SELECT count(*) FROM pg_catalog.pg_foreign_table ft "
                                    "JOIN pg_catalog.pg_foreign_server fs ON fs.oid = ft.ftserver "
                                    "WHERE fs.srvname = $1",
                                    {name})
                               .one_row()[0]
                               .as<long long>());
    tx.commit();
    return tables;
}

bool PartyExistsOverLink(Session& s, std::string_view code, std::string_view link) {
    return party_over_link(s, std::string(code), link, "partymst", false);
}
bool PartyExistsInOtherDb(Session& s, std::string_view code, std::string_view link) {
    return party_over_link(s, std::string(code), link, "partymst", true);
}
bool CurrencyPartyExists(Session& s, std::string_view code, std::string_view link) {
    return party_over_link(s, std::string(code), link, "cupartymst", true);
}

}  // namespace tarvex
