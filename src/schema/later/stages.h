// The data steps of "Start Updation" that follow the core upgrade. The
// structure of these upgrades (tables, columns, widths, the stored
// procedures, seed rows that come with a table) is in the declared catalogue
// and comes with the core upgrade; what is left are corrections and seed rows
// of tables that exist already:
//
//  - UpgradeSchemaLater: client flags brought to one character per segment
//    (padded, never cut), the exchange codes of the parameter rows, the
//    FUTIVX lot size, and the one-off split of client names;
//  - UpgradeSchemaGst: the old tax codes and cess rates closed at the day
//    before GST, the GST rates, and the one-off service-tax switch of the
//    2017-18 rows.
//
// Every step is idempotent or runs once per database (recorded in
// SCHEMA_ONE_OFF); a second run changes nothing. Each runs in its own
// transaction; a failing step is shown as "<message> At Line-> <step>"
// (title "Message") and the run goes on.
#pragma once

#include "common/prompter.h"
#include "common/session.h"
#include "schema/upgrader.h"

#include <string_view>

namespace tarvex::schema {

UpgradeReport UpgradeSchemaLater(Session& s, Prompter& p);
UpgradeReport UpgradeSchemaGst(Session& s, Prompter& p);

// True when the owner's STATEMST holds exactly this code.
bool StateCodeExists(Session& s, std::string_view code);

}  // namespace tarvex::schema
