#include "common/db/db_links.h"

#include "db/catalog.h"
#include "db/error.h"

#include <algorithm>
#include <fmt/format.h>

namespace tarvex {

namespace {

constexpr const char* kRegistry = "system.dbmast";

bool registry_exists(Session& s) { return db::table_exists(s.db(), "SYSTEM", "DBMAST"); }

std::string lower(std::string_view v) {
    std::string out(v);
    for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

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

DatabaseLinks LoadDatabaseLinks(Session& s) {
    DatabaseLinks out;
    if (!registry_exists(s)) return out;
    auto r = s.db().exec(fmt::format("SELECT linkname, dbuser FROM {} WHERE exchange = $1 AND sep_db = 'Y' LIMIT 1",
                                     kRegistry),
                         {"NCUR"});
    if (!r.empty()) {
        out.NcurDbLink = r[0][0].text();
        out.NcurDbUser = r[0][1].as<std::string>("SYSADM");
    }
    r = s.db().exec(fmt::format("SELECT linkname FROM {} WHERE exchange = $1 AND sep_db = 'Y' LIMIT 1", kRegistry),
                    {"NSE"});
    if (!r.empty()) out.NseDbLink = r[0][0].text();
    return out;
}

bool IsRegisteredLink(Session& s, std::string_view link) {
    if (link.empty() || !registry_exists(s)) return false;
    return !s.db()
                .exec(fmt::format("SELECT 1 FROM {} WHERE upper(linkname) = upper($1) AND sep_db = 'Y' LIMIT 1",
                                  kRegistry),
                      {std::string(link)})
                .empty();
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
