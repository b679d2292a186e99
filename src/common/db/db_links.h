// The segment databases of the firm (capital market, currency, commodity,
// depository) as the registry system.dbmast names them. A link is a
// postgres_fdw server whose tables are imported into a local schema named
// after the link, so a registry link name is a schema here. Link names are
// checked against the registry and quoted as identifiers.
#pragma once

#include "common/session.h"
#include "startup/settings.h"

#include <string>
#include <string_view>

namespace tarvex {

struct DatabaseLinks {
    std::string NcurDbLink;             // "" when the currency segment has no database of its own
    std::string NcurDbUser = "SYSADM";
    std::string NseDbLink;
    std::string NseDbUser = "SYSADM";
};

// Reads the registry (rows with SEP_DB "Y"); a missing registry gives the
// defaults.
DatabaseLinks LoadDatabaseLinks(Session& s);

// True when the link is a registered segment link (SEP_DB "Y").
bool IsRegisteredLink(Session& s, std::string_view link);

// PARTYMST over a registered link has the code as given.
bool PartyExistsOverLink(Session& s, std::string_view code, std::string_view link);
// The same with every apostrophe removed from the code.
bool PartyExistsInOtherDb(Session& s, std::string_view code, std::string_view link);
// The currency segment's client master CUPARTYMST, apostrophes removed.
bool CurrencyPartyExists(Session& s, std::string_view code, std::string_view link);

// The installation settings that hold a link's account on the segment
// database: LINK_<LINKNAME>_USER (the role to log on as; the registry's DBUSER
// when unset) and LINK_<LINKNAME>_PASSWORD.
std::string LinkSettingKey(std::string_view link, std::string_view what);

// Makes, or makes again, the link of a registered segment database: the
// postgres_fdw server named after the link, a user mapping for the connected
// account with the account and password of the installation settings, and
// the segment owner's (DBUSER, "SYSADM" when null) remote tables imported
// into the local schema named after the link. DBNAME is a database name on
// this server or a libpq connection string without user or password. The
// password reaches the database only inside the user mapping, never in the
// statement text. One transaction; returns the number of tables imported.
// Refuses a link that is not registered (SEP_DB "Y"), and a link whose schema
// would be the company's or holds anything but the link's own tables.
int CreateDatabaseLink(Session& s, const InstallationSettings& settings, std::string_view link);

}  // namespace tarvex
