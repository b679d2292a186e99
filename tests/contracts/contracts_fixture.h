// Fixture of the contract tests: a fresh set of the tables they touch for
// every test, and small helpers to write files and read contracts back.
#pragma once

#include "common/prompter.h"
#include "pg_harness.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <string>
#include <vector>

namespace tarvex::contracts::test {

// Tests built on it get the database harness setup, emptied contract tables and a private
// temporary directory for import files.
class ContractsTest : public tarvex::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Emptying these tables means each test sees only the rows it inserts itself.
        for (const char* t : {"CONTRACTS", "FOINSTRUMENTS", "INSTRUMENTS", "FODAILYPRICE", "FOTRNMAST", "FOCTRNMAST",
                              "FOTRNMAST_SUMM", "FOSYMBOLCLOSPRICE", "REPCAT$_PARAM_FILE", "SHAREMST", "SYMBOL_CLOSE",
                              "CA_RUNS", "PARTYMST", "TMMASTER", "PARA", "PARAMETERS"})
            con().exec("TRUNCATE " + table(t));
        // The directory name joins the process id and a counter, so concurrent processes and
        // successive tests in one process do not share a directory.
        dir_ = std::filesystem::temp_directory_path() /
               fmt::format("contracts_test_{}_{}", ::getpid(), ++counter_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing, so the harness's TearDown
        // still runs.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        DbTest::TearDown();
    }
    std::string write_file(const std::string& name, const std::string& content) {
        auto path = dir_ / name;
        // Binary mode writes the content byte for byte, so "\n" line ends stay as written. The
        // temporary stream is flushed and closed at the end of the statement.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    // "CONTNAME/EXCHANGE/LOTSIZE" of every contract, in name order.
    std::vector<std::string> contracts() {
        std::vector<std::string> out;
        // A NULL exchange or lot is shown as "-". Sorting by exchange and row_id gives rows of one
        // name a stable order.
        for (auto row : con().exec("SELECT contname, COALESCE(exchange, '-'), COALESCE(lotsize::text, '-') FROM " +
                                   table("CONTRACTS") + " ORDER BY contname, exchange, row_id"))
            out.push_back(row[0].text() + "/" + row[1].text() + "/" + row[2].text());
        return out;
    }
    // Runs a single-value query and reads its result as a count.
    long long count(const std::string& sql) { return con().exec(sql).value<long long>(); }

    // This test's file directory; write_file puts files here and TearDown removes it.
    std::filesystem::path dir_;
    // Shared by every fixture in the process and raised on each SetUp.
    static inline int counter_ = 0;
};

}  // namespace tarvex::contracts::test
