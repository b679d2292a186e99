// Contract master import speed: an NSE contract file of 100,000 contracts
// imported into an empty master and again into the full one, against a plain
// COPY of the same file into a bare table of text columns, in the same run.
// Prints rows per second and the ratio; run by hand, optionally with the
// number of rounds (3 by default).
#include "common/prompter.h"
#include "masters/contracts/contract_import.h"
#include "pg_harness.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <stdexcept>
#include <vector>

using namespace tarvex;

namespace {

constexpr int kContracts = 100000;

std::string make_file(const std::filesystem::path& path, int lot) {
    std::ofstream out(path);
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < kContracts; ++i) {
        const char* type = (i % 4 == 0) ? "FUTSTK" : (i % 4 == 1) ? "OPTSTK" : (i % 4 == 2) ? "FUTIDX" : "OPTIDX";
        out << fmt::format("01-01-2030,{},SYM{},{:02d}-{}-{},1000,CE,0,{},0,0,0,0,0,0,0,0,0,0,10.50,0,0,SYM{},0\n",
                           type, i / 48, 1 + i % 28, months[(i / 4) % 12], 2031 + (i / 48) % 3, lot, i / 48);
    }
    return path.string();
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

// Each round times the plain COPY, the parse and the three imports once; the
// figures are the medians over the rounds, and a ratio is taken within each
// round (the machine's load then weighs on both sides alike).
int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    auto& cluster = test::PgCluster::instance();
    auto session = test::make_session(cluster.create_database("bench_contracts"));
    auto dir = std::filesystem::temp_directory_path() / "tarvex_contract_bench";
    std::filesystem::create_directories(dir);
    auto file = make_file(dir / "contracts.csv", 50);
    auto changed = make_file(dir / "contracts_changed.csv", 75);

    auto& con = session->db();
    const auto bare = session->table("BARE_CONTRACTS");
    con.exec("CREATE TABLE " + bare + " (" + [] {
        std::string cols;
        for (int i = 1; i <= 23; ++i) cols += fmt::format("{}f{} text", i > 1 ? ", " : "", i);
        return cols;
    }() + ")");
    std::string content;
    {
        std::ifstream f(file);
        content.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    ScriptedPrompter quiet;
    struct Figure {
        const char* what;
        std::vector<double> seconds, ratios;
        long long added = 0, updated = 0;
    };
    Figure copy{"plain COPY into a bare table"}, parse{"of which parsing the file"},
        empty{"import into an empty master"}, full{"import into the full master"},
        relot{"import with every lot size changed"};
    for (int round = 0; round < rounds; ++round) {
        con.exec("TRUNCATE " + bare);
        con.exec("TRUNCATE " + session->table("CONTRACTS"));
        auto t0 = std::chrono::steady_clock::now();
        {
            // The plain COPY of the same file into a bare table.
            std::ifstream in(file);
            std::string line;
            con.copy_in("COPY " + bare + " FROM STDIN (FORMAT csv)", [&](const db::Connection::CopyWriter& w) {
                while (std::getline(in, line)) w(line);
            });
        }
        const double copy_s = seconds_since(t0);
        copy.seconds.push_back(copy_s);
        copy.ratios.push_back(1);

        t0 = std::chrono::steady_clock::now();
        auto parsed = contracts::parse_nse_contract_file(content);
        parse.seconds.push_back(seconds_since(t0));
        parse.ratios.push_back(parse.seconds.back() / copy_s);
        if (parsed.rows.size() != size_t(kContracts)) throw std::runtime_error("the file did not parse whole");

        auto run = [&](Figure& f, const std::string& path) {
            contracts::ContractImportInput in{.date = "01-01-2030", .exchange = "NFO", .file = path};
            auto t = std::chrono::steady_clock::now();
            auto r = contracts::ImportContractMaster(*session, in, quiet);
            f.seconds.push_back(seconds_since(t));
            f.ratios.push_back(f.seconds.back() / copy_s);
            f.added = r.records;
            f.updated = r.updated;
        };
        run(empty, file);
        run(full, file);
        run(relot, changed);
    }
    fmt::print("{} rounds of {} contracts; medians\n", rounds, kContracts);
    for (const Figure* f : {&copy, &parse, &empty, &full, &relot}) {
        double s = median(f->seconds);
        fmt::print("{:<36} {:>7.3f} s {:>9.0f} rows/s  ratio to COPY {:>5.2f}", f->what, s, kContracts / s,
                   median(f->ratios));
        if (f == &empty || f == &full || f == &relot)
            fmt::print("  added {:>6}  updated {:>6}", f->added, f->updated);
        fmt::print("\n");
    }
    std::filesystem::remove_all(dir);
    return 0;
}
