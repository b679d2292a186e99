// A fresh price schema per test, price files written into a temporary
// folder, and small readers of what an import left behind.
#pragma once

#include "masters/prices/price_import.h"
#include "pg_harness.h"

#include <filesystem>
#include <fstream>

namespace tarvex::prices::test {

// Base fixture for the price tests: DbTest's connection with the price tables emptied, and a
// folder per test for input files.
class PricesTest : public tarvex::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Every test starts with these five tables empty, so counts reflect only its own inserts
        // and imports.
        for (const char* t : {"FODAILYPRICE", "FOSYMBOLCLOSPRICE", "CONTRACTS", "FOMTMPER", "FOTRNMAST"})
            con().exec("TRUNCATE " + table(t));
        // The process id and test name keep the folders of concurrent runs and of different tests
        // apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("prices_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        DbTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& content) {
        auto path = dir_ / name;
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before an import opens it.
        std::ofstream(path) << content;
        return path.string();
    }
    // The where text is spliced into the query as given; the default true counts every row.
    long long count(const std::string& tbl, const std::string& where = "true") {
        return con().exec("SELECT count(*) FROM " + table(tbl) + " WHERE " + where).value<long long>();
    }
    std::string one(const std::string& sql) { return con().exec(sql).one_row()[0].text(); }
    // Inserts strike 0 and a default price of 1, which tests filter out with closprice <> 1;
    // expirydate is left unset.
    void price(const std::string& date, const std::string& contname, const std::string& exchange,
               const std::string& close = "1") {
        con().exec("INSERT INTO " + table("FODAILYPRICE") +
                       " (wdate, contname, strikeprice, closprice, exchange) VALUES ($1::date, $2, 0, $3::numeric, $4)",
                   {date, contname, close, exchange});
    }
    std::filesystem::path dir_;
};

}  // namespace tarvex::prices::test
