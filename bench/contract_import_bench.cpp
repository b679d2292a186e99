// Contract master import speed: an NSE contract file of 100,000 contracts
// imported into an empty master and again into the full one, against a plain
// COPY of the same file into a bare table of text columns, in the same run.
// Prints rows per second and the ratio; run by hand.
#include "common/prompter.h"
#include "masters/contracts/contract_import.h"
#include "pg_harness.h"

#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>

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

}  // namespace

int main() {
    auto& cluster = test::PgCluster::instance();
    auto session = test::make_session(cluster.create_database("bench_contracts"));
    auto dir = std::filesystem::temp_directory_path() / "tarvex_contract_bench";
    std::filesystem::create_directories(dir);
    auto file = make_file(dir / "contracts.csv", 50);
    auto changed = make_file(dir / "contracts_changed.csv", 75);

    // Plain COPY of the same file into a bare table.
    auto& con = session->db();
    con.exec("CREATE TABLE " + session->table("BARE_CONTRACTS") + " (" + [] {
        std::string cols;
        for (int i = 1; i <= 23; ++i) cols += fmt::format("{}f{} text", i > 1 ? ", " : "", i);
        return cols;
    }() + ")");
    auto t0 = std::chrono::steady_clock::now();
    {
        std::ifstream in(file);
        std::string line;
        con.copy_in("COPY " + session->table("BARE_CONTRACTS") + " FROM STDIN (FORMAT csv)",
                    [&](const db::Connection::CopyWriter& w) {
                        while (std::getline(in, line)) w(line);
                    });
    }
    double copy_s = seconds_since(t0);

    ScriptedPrompter quiet;
    contracts::ContractImportInput in{.date = "01-01-2030", .exchange = "NFO", .file = file};
    auto run = [&](const char* what, const std::string& path) {
        in.file = path;
        auto t = std::chrono::steady_clock::now();
        auto r = contracts::ImportContractMaster(*session, in, quiet);
        double s = seconds_since(t);
        fmt::print("{:<34} {:>8.3f} s {:>10.0f} rows/s  added {:>6}  updated {:>6}  ratio to COPY {:.2f}\n", what, s,
                   kContracts / s, r.records, r.updated, s / copy_s);
    };
    fmt::print("{:<34} {:>8.3f} s {:>10.0f} rows/s\n", "plain COPY into a bare table", copy_s, kContracts / copy_s);
    {
        std::ifstream f(file);
        std::string content((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        auto t = std::chrono::steady_clock::now();
        auto parsed = contracts::parse_nse_contract_file(content);
        fmt::print("{:<34} {:>8.3f} s  ({} rows)\n", "of which parsing the file", seconds_since(t),
                   parsed.rows.size());
    }
    run("import into an empty master", file);
    run("import into the full master", file);
    run("import with every lot size changed", changed);
    std::filesystem::remove_all(dir);
    return 0;
}
