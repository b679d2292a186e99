// What every opening of a company database pays for its schema additions on
// an up-to-date database: RunStartUpAdditions against the full upgrader.
#include "pg_harness.h"
#include "schema/later/start_up_additions.h"
#include "schema/upgrader.h"

#include <fmt/format.h>

#include <chrono>

using namespace tarvex;

int main() {
    auto& cluster = test::PgCluster::instance();
    auto s = test::make_session(cluster.create_database("bench"));
    ScriptedPrompter quiet;
    auto time = [](auto&& f, int n) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) f();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / n;
    };
    double additions = time([&] { schema::RunStartUpAdditions(*s); }, 50);
    double upgrade = time([&] { schema::upgrade_schema(*s, quiet); }, 10);
    fmt::print("start-up additions, up to date  {:8.2f} ms per opening\n", additions);
    fmt::print("full upgrade, up to date        {:8.2f} ms\n", upgrade);
}
