// "Start Updation" on an empty company schema, then again on the up-to-date
// schema holding a realistic trade book: the second run reads the catalogue
// once and has nothing else to do, whatever the amount of data.
#include "pg_harness.h"
#include "schema/upgrader.h"

#include <fmt/format.h>

#include <chrono>

using namespace tarvex;

namespace {

template <typename F>
double seconds(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* what, double secs, const schema::UpgradeReport& r) {
    fmt::print("{:<40} {:8.3f} s  {:5} statements  {:3} data steps  {} failures\n", what, secs, r.statements_run,
               r.data_steps_run, r.failures.size());
}

}  // namespace

int main() {
    auto& cluster = test::PgCluster::instance();
    std::string database = cluster.create_database("bench");
    auto s = test::make_session(database);
    s->user = "BENCHCO";
    ScriptedPrompter quiet;

    schema::UpgradeReport first, second, third;
    report("empty schema", seconds([&] { first = schema::upgrade_schema(*s, quiet); }), first);
    report("up-to-date schema", seconds([&] { second = schema::upgrade_schema(*s, quiet); }), second);

    const int trades = 300000;
    s->db().exec(fmt::format(
        "INSERT INTO {} (tradeno, trade_date, symbol, clientcode, trn_qty, tradeprice, exchange) "
        "SELECT g, DATE '2024-04-01' + (g % 250), 'SYM' || (g % 400), 'C' || (g % 20000), 1 + g % 50, 100 + g % 900, "
        "'NFO' FROM generate_series(1, {}) g",
        s->table("FOTRNMAST"), trades));
    report(fmt::format("up-to-date, {} trades", trades).c_str(),
           seconds([&] { third = schema::upgrade_schema(*s, quiet); }), third);
    cluster.stop();
    return first.ok() && second.ok() && third.ok() && second.statements_run == 0 ? 0 : 1;
}
