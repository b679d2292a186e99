// NSE F&O bhavcopy import of 100,000 lines into a day that already has
// prices, against a plain COPY of the same file into a table of the CN
// layout, in one run. Prints rows per second of both and their ratio, and
// for comparison the same import into an empty day and a re-import where
// every price has changed (nothing of the day's rows can stay).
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

// The bhavcopy of the bench; `shift` moves every closing price.
std::string bhavcopy(int rows, int shift) {
    const char* months[] = {"25-APR-2024", "30-MAY-2024", "27-JUN-2024"};
    std::ostringstream file;
    for (int i = 0; i < rows; ++i) {
        int sym = i / 300;
        const char* exp = months[(i / 100) % 3];
        bool fut = i % 100 == 0;
        file << "28-MAR-2024," << (fut ? "FUTSTK" : "OPTSTK") << ",SYM" << sym << "," << exp << ","
             << (fut ? 0 : 1000 + (i % 100) * 5) << "," << (fut ? "FF" : (i % 2 ? "CE" : "PE"))
             << ",x,500,a,b,c,d,e,f,g,h,i," << (i % 50) << "." << (i % 7) << "," << 100 + shift + (i % 997)
             << ".25," << 2000 + sym << ",j,SYM" << sym << ",k\n";
    }
    return file.str();
}

struct Run {
    double seconds = 0;
    std::vector<std::pair<std::string, double>> steps;
};

// One timed import of the text as the day's file.
Run timed_import(Session& s, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / "F_CN01_NSE_28032024.Csv";
    std::ofstream(path) << text;
    prices::PriceImportInput in;
    in.trade_date = "28-03-2024";
    in.file = path.string();
    in.TimerImportMode = true;
    StepTimer steps;
    steps.start();
    auto t0 = std::chrono::steady_clock::now();
    auto r = prices::ImportClosingPrices(s, in, steps);
    auto t1 = std::chrono::steady_clock::now();
    steps.finish();
    std::filesystem::remove(path);
    if (r.outcome != prices::ImportOutcome::Imported)
        throw std::runtime_error("import failed: " + (steps.shown.empty() ? std::string() : steps.shown.back().text));
    return {std::chrono::duration<double>(t1 - t0).count(), steps.times};
}

void print_run(std::string_view what, int rows, const Run& r) {
    fmt::print("{}: {} rows in {:.3f} s, {:.0f} rows/s\n", what, rows, r.seconds, rows / r.seconds);
    for (auto& [step, secs] : r.steps) fmt::print("  {:<30} {:.3f} s\n", step, secs);
}

}  // namespace

int main() {
    auto& cluster = test::PgCluster::instance();
    auto s = test::make_session(cluster.create_database("price_bench"));
    const int rows = 100000;
    const auto file = bhavcopy(rows, 0);
    const auto changed = bhavcopy(rows, 1);

    auto empty_day = timed_import(*s, changed);  // the day had no prices
    auto other = timed_import(*s, file);         // every price of the day changes
    auto same = timed_import(*s, file);          // the measured import: the day has the file's prices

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
    auto report = db::bulk_load_text(con, layout, file);
    auto t3 = std::chrono::steady_clock::now();
    double copy = std::chrono::duration<double>(t3 - t2).count();

    print_run("price import", rows, same);
    fmt::print("plain COPY:   {} rows in {:.3f} s, {:.0f} rows/s\n", report.rows_loaded, copy, rows / copy);
    fmt::print("ratio import/COPY: {:.2f}x\n", same.seconds / copy);
    fmt::print("for comparison (ratio to the same COPY):\n");
    print_run(fmt::format("  into an empty day ({:.2f}x)", empty_day.seconds / copy), rows, empty_day);
    print_run(fmt::format("  over other prices ({:.2f}x)", other.seconds / copy), rows, other);
    return 0;
}
