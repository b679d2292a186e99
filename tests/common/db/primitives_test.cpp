/*
 * Tests the numeric, date, error-classification, child-process and data-dictionary helpers. Each
 * case pins an edge: exact halves, negatives, floating-point residue, out-of-range values, empty
 * text and upper-case dictionary names. Only DictionaryTest needs a database through DbTest; the
 * other tests run without a fixture.
 */
#include "common/db/primitives.h"

#include "db/error.h"
#include "pg_harness.h"

namespace tarvex {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// 2.675 and 1.005 are stored as doubles just below the half, yet the expected results round them
// up, and negative places round to the left of the point, so 1234.5 at -2 gives 1200.
TEST(Rounding, DecimalDigitsHalvesAwayFromZero) {
    struct Case {
        double value;
        int places;
        double want;
    } cases[] = {{2.675, 2, 2.68}, {-2.5, 0, -3}, {2.5, 0, 3}, {1.005, 2, 1.01}, {0.125, 2, 0.13},
                 {-0.125, 2, -0.13}, {1234.5, -2, 1200}, {0.004, 2, 0}, {123456789.125, 2, 123456789.13}};
    // The streamed value and places name the failing case in the message.
    for (auto& c : cases) EXPECT_DOUBLE_EQ(RoundNumber(c.value, c.places), c.want) << c.value << " " << c.places;
}

TEST(Rounding, CeilTruncateAndRoundUpToCents) {
    // Truncation moves toward zero, so -2.7 gives -2, and ceiling moves up, so -2.7 also gives -2.
    EXPECT_EQ(TruncateNumber(2.7), 2);
    EXPECT_EQ(TruncateNumber(-2.7), -2);
    EXPECT_EQ(TruncateNumber(0), 0);
    EXPECT_EQ(CeilNumber(2.1), 3);
    EXPECT_EQ(CeilNumber(-2.7), -2);
    EXPECT_EQ(CeilNumber(0.1 + 0.2 - 0.3), 1);  // a tiny positive remainder as the database sees it
    EXPECT_EQ(CeilNumber(2.0000000000000004), 2);  // beyond 15 digits: an exact 2
    // Values as large as 3e9, in either sign, raise db::Error rather than returning a number.
    EXPECT_THROW(CeilNumber(3e9), db::Error);
    EXPECT_THROW(TruncateNumber(-3e9), db::Error);
    EXPECT_DOUBLE_EQ(RoundUpTo2Decimals(1.23), 1.23);
    // 1.231 goes up to the next cent, 1.24, while an exact 1.23 stays as it is.
    EXPECT_DOUBLE_EQ(RoundUpTo2Decimals(1.231), 1.24);
    EXPECT_DOUBLE_EQ(RoundUpTo2Decimals(-1.234), -1.22);
}

TEST(Dates, ParseDateReadsDayMonthYear) {
    EXPECT_EQ(ParseDate("05-01-2024"), (db::Date{year(2024), month(1), day(5)}));
    // Empty text stands for today's date rather than raising.
    EXPECT_EQ(ParseDate(""), today());
    EXPECT_THROW(ParseDate("31-02-2024"), db::Error);
    // Only day-month-year with dashes is read: an impossible day such as 31 February raises, and
    // so does year-first order.
    EXPECT_THROW(ParseDate("2024-01-05"), db::Error);
    EXPECT_EQ(ParseDateWithFormat("05JAN2024", "DDMONYYYY"), (db::Date{year(2024), month(1), day(5)}));
    EXPECT_THROW(ParseDateWithFormat("", "DDMONYYYY"), db::Error);
    EXPECT_TRUE(IsOnOrAfter01Sep2019("01-09-2019"));
    EXPECT_FALSE(IsOnOrAfter01Sep2019("31-08-2019"));
    // Empty text gives false here, even though ParseDate reads it as today.
    EXPECT_FALSE(IsOnOrAfter01Sep2019(""));
}

TEST(ShowError, MessagesFollowTheFailure) {
    struct Case {
        const char* description;
        const char* sqlstate;
        const char* text;
        const char* title;
        bool duplicates;
    } cases[] = {
        {"could not connect to server", "08001", "Database Service Not Started!", "Validate", false},
        {"ORA-12500: TNS:listener failed", "", "Database Service Not Started!", "Validate", false},
        {"more than one row returned by a subquery", "21000", "Duplicate Entry Exist in Data!", "Validate", true},
        {"Crystal report failed with ORA-01427", "", "Error occured while collecting data!", "Error", false},
        {"duplicate key value", "23505", "duplicate key value", "Error", false},
    };
    // Connection failures are recognised either by SQLSTATE 08001 or, when the state is empty, by
    // the listener text. A 21000 state offers to show duplicates, and an unrecognised 23505 keeps
    // its own text under the Error title.
    for (auto& c : cases) {
        auto r = classify_error_text(c.description, c.sqlstate);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.show_duplicates, c.duplicates);
    }
}

TEST(ShellAndWait, ReturnsTheExitStatusAndPassesTheEnvironment) {
    // The child's exit status comes back as the result.
    EXPECT_EQ(ShellAndWait({"sh", "-c", "exit 3"}), 3);
    // The child itself compares the variable, so the value arrives whole, with its space and
    // semicolon, and the exit status 0 proves the match.
    EXPECT_EQ(ShellAndWait({"sh", "-c", "test \"$SECRET_FOR_CHILD\" = 'a b;c'"}, {"SECRET_FOR_CHILD=a b;c"}), 0);
    // A program that cannot be started raises instead of returning a status.
    EXPECT_THROW(ShellAndWait({"/no/such/program"}), std::runtime_error);
}

class DictionaryTest : public test::DbTest {};

// Names are matched as the dictionary stores them, in upper case, so lower-case spellings of an
// existing table or column are not found.
TEST_F(DictionaryTest, NamesAreComparedInUpperCase) {
    con().exec("CREATE TABLE " + table("DICT_T") + " (code varchar(10) NOT NULL, note varchar(5))");
    EXPECT_TRUE(TableExists(session(), "DICT_T"));
    EXPECT_FALSE(TableExists(session(), "dict_t"));
    EXPECT_TRUE(ColumnExists(session(), "DICT_T", "NOTE"));
    EXPECT_FALSE(ColumnExists(session(), "DICT_T", "note"));
    EXPECT_EQ(GetColumnNullable(session(), "DICT_T", "CODE"), "N");
    EXPECT_EQ(GetColumnNullable(session(), "DICT_T", "NOTE"), "Y");
    // Nullability reads N for a NOT NULL column, Y for a nullable one, and C for a column that
    // does not exist.
    EXPECT_EQ(GetColumnNullable(session(), "DICT_T", "NONE"), "C");
    // Two calls in a row step the sequence by exactly one.
    long long a = GetNextSequenceNo(session());
    EXPECT_EQ(GetNextSequenceNo(session()), a + 1);
}

}  // namespace
}  // namespace tarvex
