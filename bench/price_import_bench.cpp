// NSE F&O bhavcopy import of 100,000 lines into a day that already has
// prices, against a plain COPY of the same file into a table of the CN
// layout, in one run. Prints rows per second of both and their ratio.
#include "masters/prices/price_import.h"
#include "pg_harness.h"

#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

using namespace tarvex;

namespace {

// Times the import's steps by its progress reports.
class StepTimer : public ScriptedPrompter {
public:
    using Clock = std::chrono::steady_clock;
    void progress(std::string_view step, long, long) override {
        auto now = Clock::now();
        if (!current_.empty()) times.emplace_back(current_, std::chrono::duration<double>(now - since_).count());
        current_ = std::string(step);
        since_ = now;
    }
    void finish() { progress("", 0, 0); }
    void start() { times.clear(), current_ = "Reading and checking the file", since_ = Clock::now(); }
    std::vector<std::pair<std::string, double>> times;

private:
    std::string current_;
    Clock::time_point since_;
};

}  // namespace

int main() {
    auto& cluster = test::PgCluster::instance();
    auto s = test::make_session(cluster.create_database("price_bench"));
    const int rows = 100000;
    const char* months[] = {"25-APR-2024", "30-MAY-2024", "27-JUN-2024"};
    std::ostringstream file;
    for (int i = 0; i < rows; ++i) {
        int sym = i / 300;
        const char* exp = months[(i / 100) % 3];
        bool fut = i % 100 == 0;
        file << "28-MAR-2024," << (fut ? "FUTSTK" : "OPTSTK") << ",SYM" << sym << "," << exp << ","
             << (fut ? 0 : 1000 + (i % 100) * 5) << "," << (fut ? "FF" : (i % 2 ? "CE" : "PE"))
             << ",x,500,a,b,c,d,e,f,g,h,i," << (i % 50) << "." << (i % 7) << "," << 100 + (i % 997) << ".25,"
             << 2000 + sym << ",j,SYM" << sym << ",k\n";
    }
    auto path = std::filesystem::temp_directory_path() / "F_CN01_NSE_28032024.Csv";
    std::ofstream(path) << file.str();

    prices::PriceImportInput in;
    in.trade_date = "28-03-2024";
    in.file = path.string();
    in.TimerImportMode = true;
    ScriptedPrompter quiet;
    if (!std::getenv("EMPTY_DAY")) prices::ImportClosingPrices(*s, in, quiet);  // the day already has prices

    StepTimer steps;
    steps.start();
    auto t0 = std::chrono::steady_clock::now();
    auto r = prices::ImportClosingPrices(*s, in, steps);
    auto t1 = std::chrono::steady_clock::now();
    steps.finish();
    if (r.outcome != prices::ImportOutcome::Imported) {
        fmt::print("import failed: {}\n", quiet.shown.empty() ? "" : quiet.shown.back().text);
        return 1;
    }

    auto& con = s->db();
    con.exec("CREATE TABLE cn_copy (LIKE " + s->table("CN_LOADER") + ")");
    db::LoadLayout layout{.table = "cn_copy"};
    const char* cols[] = {"WDATE", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE",
                          "TEMP1", "LOTSIZE", "TEMP2", "TEMP3", "TEMP4", "TEMP5", "TEMP6", "TEMP7", "TEMP8",
                          "TEMP9", "TEMP10", "TEMP11", "CLOSPRICE", "TEMP12", "TEMP13", "TEMP14", "TEMP15"};
    for (int i = 0; i < 23; ++i) {
        db::LoadColumn c{.name = cols[i], .field = i + 1};
        if (i == 4 || i == 18) c.kind = db::LoadColumn::Kind::Decimal;
        if (i == 7) c.kind = db::LoadColumn::Kind::Integer;
        layout.columns.push_back(c);
    }
    auto t2 = std::chrono::steady_clock::now();
    auto report = db::bulk_load_text(con, layout, file.str());
    auto t3 = std::chrono::steady_clock::now();
    std::filesystem::remove(path);

    double imp = std::chrono::duration<double>(t1 - t0).count();
    double copy = std::chrono::duration<double>(t3 - t2).count();
    fmt::print("price import: {} rows in {:.3f} s, {:.0f} rows/s\n", rows, imp, rows / imp);
    fmt::print("plain COPY:   {} rows in {:.3f} s, {:.0f} rows/s\n", report.rows_loaded, copy, rows / copy);
    fmt::print("ratio import/COPY: {:.2f}x\n", imp / copy);
    for (auto& [step, secs] : steps.times) fmt::print("  {:<30} {:.3f} s\n", step, secs);
    return 0;
}
