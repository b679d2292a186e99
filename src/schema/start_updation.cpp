/*
 * Runs the core upgrade and then each later stage in order, merging every report into one. Core
 * failures are printed once upgrade_schema has returned. Each stage runs under its own catch, so
 * an exception ends only that stage.
 */
#include "schema/start_updation.h"

#include <fmt/format.h>

namespace tarvex::schema {

namespace {

// A stage that throws instead of reporting still ends as a failure of its
// own, and the stages after it still run.
UpgradeReport run_stage(const UpdationStage& stage, Session& s, Prompter& p) {
    try {
        return stage.run(s, p);
    } catch (const std::exception& e) {
        // The exception becomes a single failure, with the stage name as its step and the
        // exception text as its message.
        UpgradeReport r;
        r.failures.push_back({stage.name, e.what()});
        p.error(fmt::format("{}-> Error At Line : {}", e.what(), stage.name));
        return r;
    }
}

}  // namespace

UpgradeReport UpgradeSchemaCore(Session& s, Prompter& p) {
    UpgradeReport report = upgrade_schema(s, p);
    for (const auto& f : report.failures) p.error(fmt::format("{}-> Error At Line : {}", f.message, f.step));
    return report;
}

UpgradeReport StartUpdation(Session& s, Prompter& p) {
    UpgradeReport all = UpgradeSchemaCore(s, p);
    for (const auto& stage : later_updation_stages()) {
        p.progress(stage.name);
        all.append(run_stage(stage, s, p));
    }
    // The closing message lists every failure, core ones included, one "step: message" per line.
    if (all.ok()) {
        p.message("Updations Completed....");
    } else {
        std::string list;
        for (const auto& f : all.failures) list += fmt::format("\n{}: {}", f.step, f.message);
        p.error(fmt::format("Updations Completed with {} failed step(s):{}", all.failures.size(), list));
    }
    return all;
}

}  // namespace tarvex::schema
