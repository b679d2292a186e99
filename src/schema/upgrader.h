// Makes a company schema match the declared catalogue: creates what is
// missing, adds missing columns, widens narrower ones, lets a column the
// catalogue declares nullable accept nulls, then runs the data steps. It
// never narrows a column or drops anything that holds data. Each failing step
// is reported with what it was and the run goes on.
//
// The database is read once per run (one catalogue snapshot from pg_catalog);
// a run on an up-to-date schema issues no DDL at all.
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
    int statements_run = 0;   // DDL statements and routine installations that succeeded
    int data_steps_run = 0;   // data steps that completed
    std::vector<UpgradeFailure> failures;
    bool ok() const { return failures.empty(); }
    void append(const UpgradeReport& other);
};

// Brings the owner's schema up to the catalogue (creating the schema itself
// when it is missing). The single entry that builds a full company database,
// new or old.
UpgradeReport upgrade_schema(Session& s, Prompter& p);

}  // namespace tarvex::schema
