// The segment databases of the firm (capital market, currency, commodity,
// depository) as the registry system.dbmast names them. A link is a
// postgres_fdw server whose tables are imported into a local schema named
// after the link, so a registry link name is a schema here. Link names are
// checked against the registry and quoted as identifiers.
#pragma once

#include "common/session.h"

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

}  // namespace tarvex
