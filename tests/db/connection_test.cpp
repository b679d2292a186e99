/*
 * Exercises the database connection layer against a live server through the harness's DbTest
 * fixture. It covers parameter binding, result-shape helpers, classification of server errors,
 * nested transaction guards, sequence reads, bulk text loading, catalogue look-ups and COPY-text
 * escaping. Every ConnectionTest case starts from a T1 table that was just dropped and recreated,
 * so no test sees another test's rows. Error is expected to carry the failing statement and its
 * SQLSTATE. The last test needs no database and checks append_copy_field on its own.
 */
#include "db/bulk_load.h"
#include "db/catalog.h"
#include "pg_harness.h"

#include <fmt/format.h>

namespace tarvex::db {
namespace {

class ConnectionTest : public test::DbTest {
protected:
    // The base SetUp must run first so that con() is usable. T1 is then rebuilt with note limited
    // to five characters, a width the bulk-load tests depend on.
    void SetUp() override {
        DbTest::SetUp();
        con().exec("DROP TABLE IF EXISTS " + table("T1"));
        con().exec("CREATE TABLE " + table("T1") +
                   " (code varchar(10), amt numeric(15,2), dt date, n integer, note varchar(5))");
    }
};

TEST_F(ConnectionTest, EmptyTextBindsAsNullAndNullReadsAsEmpty) {
    // The empty string bound for code is expected to reach the server as NULL, not as an empty
    // varchar. The value 12.5 is bound as a number.
    con().exec("INSERT INTO " + table("T1") + " (code, amt) VALUES ($1, $2)", {"", 12.5});
    auto r = con().exec("SELECT code, code IS NULL AS isnull, amt FROM " + table("T1"));
    auto row = r.one_row();
    // A NULL reads back as empty text, so text() alone cannot tell NULL from ''. The isnull column
    // is what proves the row holds NULL.
    EXPECT_EQ(row["code"].text(), "");
    EXPECT_TRUE(row["isnull"].as<bool>());
    EXPECT_DOUBLE_EQ(row["amt"].as<double>(), 12.5);
    // The as<T>(fallback) form returns the fallback when the column is NULL, here giving "NFO".
    EXPECT_EQ(row["code"].as<std::string>("NFO"), "NFO");
}

TEST_F(ConnectionTest, ParametersNeverChangeTheStatement) {
    // substr(0, 10) trims the text to the varchar(10) width of code, leaving "x'); DROP ". Those
    // ten characters still include the quote, the parenthesis and the statement separator.
    std::string hostile = "x'); DROP TABLE t1; --";
    con().exec("INSERT INTO " + table("T1") + " (code, note) VALUES ($1, 'a')", {hostile.substr(0, 10)});
    // A count of exactly 1 shows the text was stored as data and matched itself as a bound value.
    // Neither statement was altered by it.
    EXPECT_EQ(con().exec("SELECT count(*) FROM " + table("T1") + " WHERE code = $1", {hostile.substr(0, 10)})
                  .value<long long>(),
              1);
}

TEST_F(ConnectionTest, ResultShapesNameTheStatement) {
    // one_row throws on zero rows, while optional_row returns an empty value for zero rows.
    EXPECT_THROW(con().exec("SELECT 1 WHERE false").one_row(), Error);
    EXPECT_FALSE(con().exec("SELECT 1 WHERE false").optional_row());
    try {
        // generate_series(1,2) yields two rows, so optional_row must throw. The error must be
        // flagged as a cardinality violation and must carry the statement text.
        con().exec("SELECT generate_series(1,2)").optional_row();
        // Reached only if no exception was thrown.
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.is_cardinality_violation());
        EXPECT_NE(e.statement().find("generate_series"), std::string::npos);
    }
}

TEST_F(ConnectionTest, RowsOutliveTheResultTheyCameFrom) {
    // Each Result is a temporary that ends with its full expression, yet row and opt are read
    // afterwards. The rows must therefore stay valid on their own.
    auto row = con().exec("SELECT 'kept' AS v, 7 AS n").one_row();
    auto opt = con().exec("SELECT 'also' AS v").optional_row();
    EXPECT_EQ(row["v"].text(), "kept");
    EXPECT_EQ(row["n"].as<int>(), 7);
    EXPECT_EQ((*opt)["v"].text(), "also");
}

TEST_F(ConnectionTest, ServerErrorsCarrySqlState) {
    try {
        con().exec("SELECT * FROM " + table("NO_SUCH_TABLE"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.is_undefined_table());
    }
    // The unique index makes the second 'A' insert fail as a unique violation.
    con().exec("CREATE UNIQUE INDEX t1_code ON " + table("T1") + " (code)");
    con().exec("INSERT INTO " + table("T1") + " (code) VALUES ('A')");
    try {
        con().exec("INSERT INTO " + table("T1") + " (code) VALUES ('A')");
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.is_unique_violation());
    }
}

TEST_F(ConnectionTest, TransactionRollsBackOnException) {
    try {
        // The second insert cannot convert 'not a number' to integer and throws before commit.
        // Unwinding the guard must then roll back the 'A' row too and leave the connection outside
        // any transaction.
        Transaction tx(con());
        con().exec("INSERT INTO " + table("T1") + " (code) VALUES ('A')");
        con().exec("INSERT INTO " + table("T1") + " (n) VALUES ('not a number')");
        tx.commit();
    } catch (const Error&) {
    }
    EXPECT_FALSE(con().in_transaction());
    EXPECT_EQ(con().exec("SELECT count(*) FROM " + table("T1")).value<long long>(), 0);
}

TEST_F(ConnectionTest, InnerGuardUndoesOnlyItsOwnWork) {
    {
        Transaction outer(con());
        con().exec("INSERT INTO " + table("T1") + " (code) VALUES ('OUTER')");
        {
            // The inner guard is destroyed without commit, which must undo only the INNER row.
            // OUTER survives the outer commit, so string_agg over the single row gives "OUTER".
            Transaction inner(con());
            con().exec("INSERT INTO " + table("T1") + " (code) VALUES ('INNER')");
        }  // not committed
        outer.commit();
    }
    auto r = con().exec("SELECT string_agg(code, ',') FROM " + table("T1"));
    EXPECT_EQ(r.value<std::string>(), "OUTER");
}

TEST_F(ConnectionTest, CommitAfterACaughtFailureRollsBackAndSaysSo) {
    // Outermost guard: the server would answer COMMIT with a silent ROLLBACK.
    {
        Transaction tx(con());
        con().exec("INSERT INTO " + table("T1") + " (code) VALUES ('LOST')");
        // The failed insert aborts the transaction, so commit must throw with SQLSTATE 25P02
        // instead of reporting success. The LOST row is gone afterwards.
        EXPECT_THROW(con().exec("INSERT INTO " + table("T1") + " (n) VALUES ('x')"), Error);
        try {
            tx.commit();
            FAIL() << "commit reported success";
        } catch (const Error& e) {
            EXPECT_EQ(e.sqlstate(), "25P02");
        }
    }
    EXPECT_FALSE(con().in_transaction());
    // Inner guard: its work is undone and the outer transaction stays usable.
    {
        Transaction outer(con());
        con().exec("INSERT INTO " + table("T1") + " (code) VALUES ('KEPT')");
        {
            Transaction inner(con());
            con().exec("INSERT INTO " + table("T1") + " (code) VALUES ('INNER')");
            EXPECT_THROW(con().exec("INSERT INTO " + table("T1") + " (n) VALUES ('x')"), Error);
            // Commit of the inner guard throws after its failed statement. Destroying the guard
            // undoes INNER, and the outer transaction can still commit KEPT.
            EXPECT_THROW(inner.commit(), Error);
        }
        outer.commit();
    }
    // Only KEPT remains: LOST went with the first rolled-back transaction and INNER with the inner
    // guard.
    EXPECT_EQ(con().exec("SELECT string_agg(code, ',') FROM " + table("T1")).value<std::string>(), "KEPT");
}

TEST_F(ConnectionTest, NextValueTakesTheQuotedSequenceName) {
    // The sequence name contains an apostrophe, and next_value must accept the quoted name from
    // table(). START 41 gives 41 on the first call and 42 on the second.
    con().exec("CREATE SEQUENCE " + table("Odd'Seq") + " START 41");
    EXPECT_EQ(con().next_value(table("Odd'Seq")), 41);
    EXPECT_EQ(con().next_value(table("Odd'Seq")), 42);
}

TEST_F(ConnectionTest, BulkLoadWithABadLineLoadsNothingAndNamesTheLine) {
    // CODE comes from field 1, is required and holds at most 10 characters. AMT is read as a
    // decimal from field 2, and DT as a date from field 3.
    LoadLayout layout{.table = table("T1"),
                      .columns = {{.name = "CODE", .field = 1, .max_width = 10, .required = true},
                                  {.name = "AMT", .kind = LoadColumn::Kind::Decimal, .field = 2},
                                  {.name = "DT", .kind = LoadColumn::Kind::Date, .field = 3}}};
    auto report = bulk_load_text(con(), layout, "A,1.50,05-01-2024\nB,x1,05-01-2024\nC,2,31-02-2024\n");
    ASSERT_EQ(report.rejected.size(), 2u);
    EXPECT_EQ(report.rejected[0].line, 2);
    EXPECT_NE(report.rejected[0].reason.find("AMT"), std::string::npos);
    EXPECT_EQ(report.rejected[1].line, 3);
    EXPECT_EQ(report.rows_loaded, 0);
    EXPECT_EQ(con().exec("SELECT count(*) FROM " + table("T1")).value<long long>(), 0);
}

TEST_F(ConnectionTest, BulkLoadReadsEnclosedFieldsAndFixedWidth) {
    // In the delimited layout, a quoted field may contain a comma, and a doubled quote inside
    // quotes reads as one quote. The result x"y is three characters, within NOTE's width of 5.
    LoadLayout csv{.table = table("T1"),
                   .columns = {{.name = "CODE", .field = 1}, {.name = "NOTE", .field = 2, .max_width = 5}}};
    auto r1 = bulk_load_text(con(), csv, "\"A,1\",\"x\"\"y\"\n");
    EXPECT_EQ(r1.rows_loaded, 1);
    // Positions are counted from 1. CODE takes characters 1–4 ("ABCD") and DT takes characters
    // 5–13 ("05JAN2024"), read with the DDMONYYYY format.
    LoadLayout fixed{.table = table("T1"),
                     .columns = {{.name = "CODE", .start = 1, .length = 4},
                                 {.name = "DT", .kind = LoadColumn::Kind::Date, .start = 5, .length = 9,
                                  .date_format = "DDMONYYYY"}},
                     .fixed_width = true};
    auto r2 = bulk_load_text(con(), fixed, "ABCD05JAN2024\n");
    EXPECT_EQ(r2.rows_loaded, 1);
    auto rows = con().exec("SELECT code, note, dt FROM " + table("T1") + " ORDER BY code");
    EXPECT_EQ(rows[0]["code"].text(), "A,1");
    EXPECT_EQ(rows[0]["note"].text(), "x\"y");
    // The date reads back in ISO form, 2024-01-05.
    EXPECT_EQ(rows[1]["dt"].text(), "2024-01-05");
}

TEST_F(ConnectionTest, CatalogueComparesUpperCaseNamesExactly) {
    // Table and column names are compared exactly, so lower-case spellings are not found.
    EXPECT_TRUE(table_exists(con(), test::kOwner, "T1"));
    EXPECT_FALSE(table_exists(con(), test::kOwner, "t1"));
    EXPECT_TRUE(column_exists(con(), test::kOwner, "T1", "AMT"));
    EXPECT_FALSE(column_exists(con(), test::kOwner, "T1", "amt"));
    // column_nullable gives "Y" or "N" for an existing column and "C" when the column is not
    // found.
    EXPECT_EQ(column_nullable(con(), test::kOwner, "T1", "AMT"), "Y");
    EXPECT_EQ(column_nullable(con(), test::kOwner, "T1", "NOPE"), "C");
    con().exec("ALTER TABLE " + table("T1") + " ALTER COLUMN code SET NOT NULL");
    EXPECT_EQ(column_nullable(con(), test::kOwner, "T1", "CODE"), "N");
}

TEST(AppendCopy, EscapesTheCopyTextSpecialsAndMarksNull) {
    // Each case lists the input, whether an empty value means NULL, and the expected appended
    // text. Tab, backslash, newline and carriage return become backslash escapes, and an empty
    // value with the flag set becomes \N.
    for (auto [in, null_when_empty, out] : std::vector<std::tuple<std::string, bool, std::string>>{
             {"", true, "\\N"},
             {"", false, ""},
             {"plain", true, "plain"},
             {"a\tb\\c\nd\re", true, "a\\tb\\\\c\\nd\\re"},
             {"\\", true, "\\\\"}}) {
        // Starting from "x" checks that the field is appended, not assigned.
        std::string got = "x";
        append_copy_field(got, in, null_when_empty);
        EXPECT_EQ(got, "x" + out) << in;
    }
}

}  // namespace
}  // namespace tarvex::db
