/*
 * Tests the holiday calendar: saving and deleting single days, looking up reasons, and importing a
 * CSV file into HOLIDAY. SetUp seeds a day with a null exchange, which the code reads as NFO, and
 * a BFO day. An import stores either every line or none, and when two lines give the same day, the
 * later line wins. file() rewrites one fixed temporary file for each call, and rows() renders the
 * table as ordered text lines.
 */
#include "masters/params/holidays.h"

#include "pg_harness.h"

#include <filesystem>
#include <fstream>

namespace tarvex::masters::params {
namespace {

namespace fs = std::filesystem;

class HolidayCalendar : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        con().exec("DELETE FROM " + table("HOLIDAY"));
        con().exec("INSERT INTO " + table("HOLIDAY") + " (hdate, reason, exchange) VALUES "
                   "(DATE '2024-01-26', 'OLD REASON', NULL), (DATE '2024-03-08', 'BFO DAY', 'BFO')");
    }
    fs::path file(const std::string& content) {
        fs::path p = fs::temp_directory_path() / "tarvex-holiday-test.csv";
        // Binary mode writes "\r\n" endings exactly as given, and trunc discards content from a
        // previous call.
        std::ofstream(p, std::ios::trunc | std::ios::binary) << content;
        return p;
    }
    std::string rows() {
        std::string out;
        // COALESCE shows a null exchange as '-' so those rows are visible in the text.
        for (auto r : con().exec("SELECT to_char(hdate,'DD-MM-YYYY') || ' ' || reason || ' ' || COALESCE(exchange,'-')"
                                 " FROM " + table("HOLIDAY") + " ORDER BY hdate, exchange"))
            out += r[0].text() + "\n";
        return out;
    }
};

// Records whether a transaction was open on the connection at each message.
class WatchingPrompter : public ScriptedPrompter {
public:
    // Holds a reference to the connection, so the connection must outlive the prompter.
    explicit WatchingPrompter(db::Connection& con) : con_(con) {}
    void show(MsgKind kind, std::string_view text) override {
        // The flag stays set once any message arrives during an open transaction.
        open_during_message = open_during_message || con_.in_transaction();
        ScriptedPrompter::show(kind, text);
    }
    bool open_during_message = false;

private:
    db::Connection& con_;
};

TEST_F(HolidayCalendar, RefusedDayIsReportedAfterItsTransactionEnds) {
    WatchingPrompter p(con());
    // 26-01-2024 is already stored with a null exchange, which counts as NFO, so saving it again
    // with an empty exchange is refused. The refusal must be shown only after the transaction has
    // ended.
    EXPECT_FALSE(SaveHoliday(session(), {"26-01-2024", "AGAIN", ""}, p));
    EXPECT_TRUE(p.saw("Update not allowed ! Delete First to change!"));
    EXPECT_FALSE(p.open_during_message);
    EXPECT_FALSE(con().in_transaction());
}

TEST_F(HolidayCalendar, ImportReplacesReasonsAndTheLaterLineWins) {
    ScriptedPrompter p;
    // The header line is skipped, and the extra third field on one line is ignored. The two
    // 15-08-2024 lines name one day, so three data lines give n = 2.
    int n = ImportHolidayFile(session(), file("Date,Reason\r\n26-01-2024,REPUBLIC DAY\r\n15-08-2024,FIRST,extra\r\n"
                                              "15-08-2024,INDEPENDENCE DAY\r\n"),
                              "NFO", p);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(p.saw("Holiday File Imported Successfully"));
    // The seeded 26-01-2024 row now has the new reason and exchange NFO instead of null. The BFO
    // day is untouched.
    EXPECT_EQ(rows(), "26-01-2024 REPUBLIC DAY NFO\n08-03-2024 BFO DAY BFO\n15-08-2024 INDEPENDENCE DAY NFO\n");
}

TEST_F(HolidayCalendar, MalformedDateLineImportsNothingAndIsNamed) {
    ScriptedPrompter p;
    std::string before = rows();
    int n = ImportHolidayFile(session(), file("Date,Reason\n01-05-2024,MAY DAY\n31-13-2024,BAD\n02-10-2024\n"), "NFO", p);
    EXPECT_EQ(n, 0);
    auto errors = p.texts(MsgKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("line 3: \"31-13-2024\" is not a date"), std::string::npos);
    EXPECT_NE(errors[0].find("line 4"), std::string::npos);
    EXPECT_EQ(rows(), before);
}

TEST_F(HolidayCalendar, ImportRefusesMissingFileAndEmptyFile) {
    ScriptedPrompter p;
    // An empty path gives the only validation message. A missing file and a file with just a
    // header each give one error.
    EXPECT_EQ(ImportHolidayFile(session(), "", "NFO", p), 0);
    EXPECT_EQ(ImportHolidayFile(session(), "/nonexistent/holidays.csv", "NFO", p), 0);
    EXPECT_EQ(ImportHolidayFile(session(), file("Date,Reason\n"), "NFO", p), 0);
    EXPECT_EQ(p.texts(MsgKind::Validate), std::vector<std::string>{"File Name is Missing!"});
    EXPECT_EQ(p.texts(MsgKind::Error).size(), 2u);
}

TEST_F(HolidayCalendar, SaveRefusesADayTheExchangeHasAndDeleteMatchesTheReason) {
    ScriptedPrompter p;
    EXPECT_FALSE(SaveHoliday(session(), {"26-01-2024", "NEW", "NFO"}, p));
    EXPECT_TRUE(p.saw("Update not allowed ! Delete First to change!"));
    EXPECT_EQ(HolidayReason(session(), "26-01-2024", "NFO"), "OLD REASON");  // empty exchange reads as NFO
    // The same day is accepted for BFO because that exchange has no row for it yet.
    EXPECT_TRUE(SaveHoliday(session(), {"26-01-2024", "REPUBLIC DAY", "BFO"}, p));
    // Delete matches the reason as well as the day and exchange, so "WRONG" deletes nothing.
    DeleteHoliday(session(), {"26-01-2024", "WRONG", "NFO"}, p);
    EXPECT_EQ(HolidayReason(session(), "26-01-2024", "NFO"), "OLD REASON");
    DeleteHoliday(session(), {"26-01-2024", "OLD REASON", "NFO"}, p);
    EXPECT_EQ(HolidayReason(session(), "26-01-2024", "NFO"), std::nullopt);
    EXPECT_EQ(HolidayReason(session(), "26-01-2024", "BFO"), "REPUBLIC DAY");
    EXPECT_EQ(ListHolidays(session()).size(), 2u);
}

}  // namespace
}  // namespace tarvex::masters::params
