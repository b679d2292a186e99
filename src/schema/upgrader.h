// Makes a company schema match the declared catalogue: creates what is
// missing, adds missing columns, widens narrower ones, then runs the data
// steps. It never narrows a column or drops anything that holds data. Each
// failing step is reported with what it was and the run goes on.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <string>
#include <vector>

namespace tarvex::schema {

struct UpgradeFailure {
    std::string step;     // "create table PARA", "add column PARA.BSEFO", data step name
    std::string message;  // the database's message
};

struct UpgradeReport {
    int statements_run = 0;
    std::vector<UpgradeFailure> failures;
    bool ok() const { return failures.empty(); }
};

// Brings the owner's schema up to the catalogue (creating the schema itself
// when it is missing).
UpgradeReport upgrade_schema(Session& s, Prompter& p);

}  // namespace tarvex::schema
