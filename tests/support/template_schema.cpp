#include "pg_harness.h"

#include "common/prompter.h"
#include "schema/upgrader.h"

#include <fmt/format.h>

namespace tarvex::test {

// The template holds the schema as the installation's upgrade builds it.
void prepare_template(Session& s) {
    ScriptedPrompter quiet;
    auto report = schema::upgrade_schema(s, quiet);
    if (!report.ok()) {
        std::string all;
        for (auto& f : report.failures) all += fmt::format("{}: {}\n", f.step, f.message);
        throw std::runtime_error("the template schema could not be built:\n" + all);
    }
}

}  // namespace tarvex::test
