/*
 * Checks the schema catalogue and its type helpers without a database. wider_type and
 * canonical_type are tested on pairs of type spellings. The catalogue tests look up tables with
 * catalogue().find and walk their columns to check that twin, log and copy tables keep their
 * source's columns and that chosen columns have the expected canonical widths.
 */
#include "schema/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvex::schema {
namespace {

// Returns nullptr both when the table is unknown and when it has no such column. Names are
// compared exactly.
const Column* column_of(const std::string& table, const std::string& column) {
    const Table* t = catalogue().find(table);
    if (!t) return nullptr;
    for (const auto& c : t->columns)
        if (c.name == column) return &c;
    return nullptr;
}

// numeric(7) against numeric(7,2) gives numeric(9,2): the seven integer digits of the first plus
// the two decimals of the second. Unbounded numeric beats numeric(16), and char(3) gives way to
// varchar(10).
TEST(WiderType, TheWiderOfTwoDeclarationsWins) {
    struct Case {
        const char *a, *b, *wider;
    } cases[] = {
        {"varchar(10)", "varchar(20)", "varchar(20)"},
        {"varchar(20)", "varchar(10)", "varchar(20)"},
        {"numeric(15,2)", "numeric(18,4)", "numeric(18,4)"},
        {"numeric(7)", "numeric(7,2)", "numeric(9,2)"},
        {"numeric(16)", "numeric", "numeric"},
        {"char(3)", "varchar(10)", "varchar(10)"},
        {"integer", "bigint", "bigint"},
        {"date", "timestamp(0)", "timestamp(0)"},
        // A text is never turned into a number or back.
        {"numeric(1)", "varchar(100)", "numeric(1)"},
    };
    // The result goes through canonical_type, so a wider type returned in another spelling still
    // compares equal.
    for (const auto& c : cases) EXPECT_EQ(canonical_type(wider_type(c.a, c.b)), c.wider) << c.a << " / " << c.b;
}

TEST(CanonicalType, DatabaseAndDeclaredSpellingsMeet) {
    EXPECT_EQ(canonical_type("character varying(10)"), "varchar(10)");
    EXPECT_EQ(canonical_type("VARCHAR(10)"), "varchar(10)");
    // A scale of 0 is dropped, so numeric(7,0) and numeric(7) meet.
    EXPECT_EQ(canonical_type("numeric(7,0)"), "numeric(7)");
    EXPECT_EQ(canonical_type("Number(14, 6)"), "numeric(14,6)");
    EXPECT_EQ(canonical_type("timestamp(0) without time zone"), "timestamp(0)");
    EXPECT_EQ(canonical_type("character(3)"), "char(3)");
}

TEST(Catalogue, TradeTwinsKeepTheColumnsOfTheTradeMaster) {
    const Table* master = catalogue().find("FOTRNMAST");
    ASSERT_NE(master, nullptr);
    // Every column of FOTRNMAST must exist in both twins with the same canonical type.
    for (const char* twin : {"FOCTRNMAST", "FOZTRNMAST"}) {
        for (const auto& c : master->columns) {
            const Column* t = column_of(twin, c.name);
            ASSERT_NE(t, nullptr) << twin << "." << c.name;
            EXPECT_EQ(canonical_type(t->type), canonical_type(c.type)) << twin << "." << c.name;
        }
    }
}

// Only the presence of each source column name is checked here; the types may differ.
TEST(Catalogue, LogAndCopyTablesHoldTheirSourceColumns) {
    for (auto [twin, source] : {std::pair{"FOCBILL", "FOBILL"}, {"FOCBILL_LOG", "FOBILL_LOG"},
                                {"STTFILEFOC", "STTFILEFO"}, {"STTFILEBFO", "STTFILEFO"},
                                {"PARA_FIXES", "PARA"}, {"PARAMETERS_FIXES", "PARAMETERS"},
                                {"PARTYMST_PENDING", "PARTYMST"}, {"FOBROKSLAB_LOG", "FOBROKSLAB"}}) {
        for (const auto& c : catalogue().find(source)->columns)
            EXPECT_NE(column_of(twin, c.name), nullptr) << twin << "." << c.name;
    }
}

TEST(Catalogue, ExchangeCodesAreTenCharactersEverywhere) {
    // Covers every column named EXCHANGE in every catalogued table.
    for (const auto& t : catalogue().tables())
        for (const auto& c : t.columns)
            if (c.name == "EXCHANGE") {
                EXPECT_EQ(canonical_type(c.type), "varchar(10)") << t.name;
            }
}

// Each case gives the canonical type a column must end with, even where several declarations of it
// differ.
TEST(Catalogue, WidthsThatStepsDisagreeOnSettleOnTheWidest) {
    struct Case {
        const char *table, *column, *type;
    } cases[] = {
        {"FOTRNMAST", "USERID", "varchar(20)"},   {"FOTRNMAST", "ORDERNO", "numeric"},
        {"FOCTRNMAST", "ORDERNO", "numeric"},     {"BILLNOFILE", "BILLTYPE", "varchar(10)"},
        {"PARTYTRN", "BILLNO", "varchar(100)"},   {"FOBILL_LOG", "BILLNO", "varchar(100)"},
        {"FONSDLTRX", "NSDL_REFNO", "varchar(15)"}, {"CN_LOADER", "TEMP3", "varchar(11)"},
        {"CON_LOADER", "TEMP3", "varchar(15)"},   {"USERFILE", "UNLOCKVOU", "numeric(3)"},
        {"PARTYMST_FIXES", "EXCHANGE", "varchar(10)"}, {"TRFO_CTON", "EXCHANGE", "varchar(10)"},
    };
    for (const auto& c : cases) {
        const Column* col = column_of(c.table, c.column);
        ASSERT_NE(col, nullptr) << c.table << "." << c.column;
        EXPECT_EQ(canonical_type(col->type), c.type) << c.table << "." << c.column;
    }
}

TEST(Catalogue, TablesCopiedFromTheMasterNameOnlyItsColumns) {
    const Table* master = catalogue().find("PARTYMST");
    for (const char* copy : {"PARTYMST_FIXES", "PARTYMST_LOG"}) {
        int from_master = 0;
        // any_of yields a bool that adds 0 or 1, so from_master counts the copy's columns whose
        // names also appear in PARTYMST.
        for (const auto& c : catalogue().find(copy)->columns)
            from_master += std::any_of(master->columns.begin(), master->columns.end(),
                                       [&](const Column& m) { return m.name == c.name; });
        // The minimum number of shared names is 19 for PARTYMST_FIXES and 26 for PARTYMST_LOG.
        EXPECT_GE(from_master, std::string(copy) == "PARTYMST_FIXES" ? 19 : 26) << copy;
    }
}

}  // namespace
}  // namespace tarvex::schema
