// The schema additions that every opening of a company database makes before
// anything reads it: a fixed list of columns and tables (the parameter
// switches, the session and status tables, the user-lock columns, the
// custodial trade table and others) that start-up, sign-on and the daily
// windows need even before "Start Updation" has run.
//
// It stays cheap: one catalogue read of the listed tables, and on an
// up-to-date database nothing else. A missing column is added, a missing
// table created, each in the layout of the declared catalogue.
#pragma once

#include "common/session.h"
#include "schema/later/additions.h"

#include <vector>

namespace tarvex::schema {

// The listed tables and the columns each must have.
const std::vector<TableAdditions>& start_up_additions();

// Runs at every connection, right after it opens. Raises the database's error
// on the first failing statement, so that the opening stops; what was added
// before stays, and the next opening carries on from there.
void RunStartUpAdditions(Session& s);

}  // namespace tarvex::schema
