// "Start Updation": the command that brings a company database to the
// layout of this version. It runs the core upgrade (the declared catalogue
// through the upgrader, each failure shown as it happens) and then every
// further stage registered in later_updation_stages(), in order. Every
// stage reports its own failures and the run goes on; the closing message
// says "Updations Completed...." only when nothing failed, and otherwise
// lists what did.
#pragma once

#include "schema/upgrader.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvex::schema {

// A stage after the core upgrade (the later tables, the GST-era steps, the
// database-update batch). It reports each of its own failures through the
// prompter as it goes and returns them too.
struct UpdationStage {
    std::string name;
    std::function<UpgradeReport(Session&, Prompter&)> run;
};

// The stages that follow the core upgrade, in run order.
std::vector<UpdationStage> later_updation_stages();

// The first procedure of "Start Updation": the whole declared schema through
// upgrade_schema, each failure shown as an error "<message>-> Error At Line :
// <step>".
UpgradeReport UpgradeSchemaCore(Session& s, Prompter& p);

// The command itself: the core upgrade, then the later stages, then the
// closing message. Returns every stage's report merged.
UpgradeReport StartUpdation(Session& s, Prompter& p);

}  // namespace tarvex::schema
