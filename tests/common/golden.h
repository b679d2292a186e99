// Golden files: the expected text of something the system writes (a printed
// report, an export), kept beside the test that makes it. The first line of
// a golden file says why the file exists and is not part of the text. Run
// with TARVEX_UPDATE_GOLDEN=1 to write the files anew from the output
// (their first line kept), then read the difference before committing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tarvex::test {

// `relative` is under tests/.
inline void expect_golden(const std::string& relative, const std::string& actual) {
    const char* root = std::getenv("TARVEX_TEST_DATA");
    const std::filesystem::path tests =
        root && *root ? std::filesystem::path(root) : std::filesystem::path(__FILE__).parent_path().parent_path();
    const auto file = tests / relative;
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden file " << file;
    std::string why;
    std::getline(in, why);
    std::stringstream rest;
    rest << in.rdbuf();
    if (const char* update = std::getenv("TARVEX_UPDATE_GOLDEN"); update && *update == '1') {
        in.close();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << why << '\n' << actual;
        return;
    }
    EXPECT_EQ(rest.str(), actual) << "differs from " << file;
}

}  // namespace tarvex::test
