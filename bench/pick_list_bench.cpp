// The client pick list over 100,000 accounts: how long the opening fill and
// each keystroke's refill take with the prefix bound and the prefix indexes
// behind it, and the plan the server chose. Run by hand:
//   build/bench/pick_list_bench
#include "common/picklists/configurations.h"

#include "pg_harness.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>

using namespace tarvex;
using namespace tarvex::picklists;

namespace {

double millis_of(const std::function<void()>& work) {
    auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
    auto& cluster = test::PgCluster::instance();
    auto s = test::make_session(cluster.create_database("pick_list_bench"));
    auto& con = s->db();

    const double load = millis_of([&] {
        // Names from three letters and a number spread typed prefixes over the
        // master; every tenth account is a ledger head, one in fifty a member.
        con.exec(fmt::format(
            "INSERT INTO {} (PAR_CODE, PAR_NAME, GROUPCODE, BRANCHIND, SHORTNM, ITAXNO, MEMBER) "
            "SELECT 'C' || lpad(g::text, 7, '0'), "
            "       chr(65 + g % 26) || chr(65 + (g / 26) % 26) || lower(chr(65 + (g / 676) % 26)) || ' TRADERS ' || g, "
            "       CASE WHEN g % 10 = 0 THEN 'Bank Accounts' ELSE 'Sundry Debtors/Creditors' END, "
            "       'BR' || (g % 40), 'S' || g, 'PAN' || lpad(g::text, 7, '0'), "
            "       CASE WHEN g % 50 = 0 THEN 'Y' ELSE 'N' END "
            "FROM generate_series(1, 100000) g",
            s->table("PARTYMST")));
        con.exec("ANALYZE " + s->table("PARTYMST"));
    });
    std::printf("loaded 100000 accounts in %.0f ms\n", load);

    const auto& cfg = pick_list("clienthelp");
    PickList list(*s, cfg);
    auto fill = [&](const char* label, PickState st) {
        size_t rows = 0;
        double best = 1e9, total = 0;
        for (int i = 0; i < 5; ++i) {
            double ms = millis_of([&] { rows = list.fill(st).rows.size(); });
            best = std::min(best, ms);
            total += ms;
        }
        std::printf("%-34s %5zu rows  best %6.2f ms  mean %6.2f ms\n", label, rows, best, total / 5);
    };

    fill("open (no search text)", {});
    for (const char* typed : {"A", "AB", "ABC", "ABC ", "ABC TRADERS 1"})
        fill(fmt::format("name '{}'", typed).c_str(), {.search = typed});
    for (const char* typed : {"C", "C00", "C0012", "C0012345"})
        fill(fmt::format("code '{}'", typed).c_str(), {.search = typed, .search_on = 0});
    fill("PAN 'PAN00999'", {.search = "PAN00999", .search_on = 6});
    fill("control accounts, name 'K'", {.search = "K", .inputs = {{"Kind", "Control A/c"}}});
    fill("branch BR7, name 'Z'", {.search = "Z", .inputs = {{"Branch", "BR7"}}});

    for (const auto& [label, st] : {std::pair<const char*, PickState>{"opening", {}},
                                    {"a name search", {.search = "ABC"}},
                                    {"a code search", {.search = "C00", .search_on = 0}}}) {
        auto q = list.query(st);
        std::printf("\nplan of %s:\n", label);
        for (auto row : con.exec("EXPLAIN " + q.sql, q.params)) std::printf("  %s\n", row[0].text().c_str());
    }
    return 0;
}
