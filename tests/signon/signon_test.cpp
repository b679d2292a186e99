/*
 * Exercises sign-on and sign-off against a real database. Each case seeds the user, parameter and
 * status tables and calls SignOn through a scripted prompter. It then checks the returned outcome,
 * the messages the prompter recorded, the user row's workstation mark and dates, and the LOGIN and
 * LOGOUT rows in SESSION_INFO. SetUp gives every test the same starting rows and a reset signed-on
 * user, and the sign_on helpers clear the prompter so `shown` holds only the latest call's
 * messages. A few free functions (the bill deletion notice, the batch clock tick, the caption) are
 * also checked on their own.
 */
#include "startup/signon.h"

#include "app/menu_table.h"
#include "app/toolbar_rights.h"
#include "db/error.h"
#include "pg_harness.h"
#include "users/passwords.h"

#include <QAction>
#include <QApplication>

#include <thread>

namespace tarvex::startup {
namespace {

// Widgets and actions need the application object; one per program.
void ensure_app() {
    static int argc = 1;
    static char name[] = "signon_tests";
    static char* argv[] = {name, nullptr};
    // An application is created only when none exists yet, so this can run after another part of
    // the program made one. argc and argv are static because QApplication keeps referring to them
    // for as long as it lives.
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

// Two workstations for the same user; the mark written to USERFILE.MACHINEIP is the name followed
// by the address in brackets, as checked below.
const Workstation kHere{"10.0.0.5", "PC7"};
const Workstation kThere{"10.0.0.9", "PC9"};

class SignOnTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Every table SignOn reads or writes is emptied, so rows left by an earlier test in the
        // same suite database cannot change an outcome.
        for (const char* t : {"USERFILE", "SESSION_INFO", "FOMNUFILE", "FOMNUFILENEW", "PARA", "PARAMETERS",
                              "CURRENT_STATUS"})
            con().exec("DELETE FROM " + table(t));
        // SOFT_TYPE 'MAIN' makes this a head-office installation, which applies menu rights;
        // PASSEXPDAYS 0 turns password expiry off, as the expiry cases show.
        con().exec("INSERT INTO " + table("PARA") + " (COMPANY, SOFT_TYPE, STTCALIMP, PASSEXPDAYS)"
                   " VALUES ('TEST BROKING LTD', 'MAIN', 'N', 0)");
        // SignOn needs this settings row; with it deleted, SignOn throws db::Error.
        con().exec("INSERT INTO " + table("PARAMETERS") + " (FONEWSECURITY) VALUES ('Y')");
        add_user("CLERK", "PASS12");
        // The harness session starts as a signed-on administrator, so it is reset here; otherwise
        // the refusal cases could not show that signed_on stays false.
        session().login = SignedOnUser{};
    }
    // Record id '01' makes a non-administrator, while '00' makes an administrator. set_sql is
    // pasted into the UPDATE as it is, so it must be a valid SET list.
    void add_user(const std::string& id, const std::string& pw, const std::string& set_sql = "") {
        con().exec("INSERT INTO " + table("USERFILE") + " (USERID, PASSWRD1, RECORDID1) VALUES ($1, $2, '01')",
                   {id, users::hash_password(pw)});
        if (!set_sql.empty()) con().exec("UPDATE " + table("USERFILE") + " SET " + set_sql + " WHERE USERID = $1", {id});
    }
    // The prompter is cleared first so that messages shown by an earlier sign-on are not counted.
    SignOnResult sign_on(Session& s, const std::string& id, const std::string& pw, const Workstation& w = kHere) {
        prompter = {};
        return SignOn(s, {id, pw, w}, app::menu_controls(), prompter);
    }
    SignOnResult sign_on(const std::string& id, const std::string& pw, const Workstation& w = kHere) {
        return sign_on(session(), id, pw, w);
    }
    // col may be any SQL expression and is cast to text; callers wrap nullable columns in COALESCE
    // so that NULL reads as an empty string.
    std::string user_col(const std::string& col, const std::string& id = "CLERK") {
        return con().exec("SELECT " + col + "::text FROM " + table("USERFILE") + " WHERE USERID = $1", {id})
            .value<std::string>();
    }
    long long log_rows(const char* action) {
        return con().exec("SELECT count(*) FROM " + table("SESSION_INFO") + " WHERE ACTION = $1", {action})
            .value<long long>();
    }
    ScriptedPrompter prompter;
};

TEST_F(SignOnTest, RefusalsComeInTheirOrderWithTheirMessagesAndWriteNothing) {
    struct Case {
        const char* setup;  // SQL SET clause for CLERK, or ""
        const char* id;
        const char* pw;
        SignOnOutcome outcome;
        const char* message;
    };
    // The cases layer their conditions so the order of the checks shows. The lower-case id and the
    // lower-case password are both refused, so both compare case-sensitively. The row that is
    // marked elsewhere, locked and restricted reports MultipleLogin, so that check comes first;
    // restriction then wins over the lock flag.
    const Case cases[] = {
        {"", "CLERK", "WRONG1", SignOnOutcome::InvalidCredentials, "Invalid User Id or Password!"},
        {"", "clerk", "PASS12", SignOnOutcome::InvalidCredentials, "Invalid User Id or Password!"},
        {"", "CLERK", "pass12", SignOnOutcome::InvalidCredentials, "Invalid User Id or Password!"},
        {"", "CLERK", "", SignOnOutcome::InvalidCredentials, "Invalid User Id or Password!"},
        {"MACHINEIP = 'PC9(10.0.0.9)', USER_LOCK_FLAG = 'Y', USER_DEF_IP = '1.2.3.4'", "CLERK", "PASS12",
         SignOnOutcome::MultipleLogin, "Multiple Login Not Allowed for this user!"},
        {"USER_DEF_IP = '10.0.0.9', USER_LOCK_FLAG = 'Y'", "CLERK", "PASS12", SignOnOutcome::RestrictedMachine,
         "This User is Restricted on your Machine! Please contact to Admin "},
        {"USER_LOCK_FLAG = 'Y'", "CLERK", "PASS12", SignOnOutcome::Locked, "This User is Lock "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // All three columns are cleared before each case, so the setup of the previous case cannot
        // carry over.
        con().exec("UPDATE " + table("USERFILE") + " SET MACHINEIP = NULL, USER_LOCK_FLAG = NULL, USER_DEF_IP = NULL");
        if (*c.setup) con().exec("UPDATE " + table("USERFILE") + " SET " + c.setup);
        const std::string mark_before = user_col("COALESCE(MACHINEIP, '')");
        auto r = sign_on(c.id, c.pw);
        EXPECT_EQ(r.outcome, c.outcome);
        // Only bad credentials let the user try again; every other refusal ends the program.
        EXPECT_EQ(r.ends_program(), c.outcome != SignOnOutcome::InvalidCredentials);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, c.message);
        // A refusal must leave the mark, the last-login date and the log exactly as they were.
        EXPECT_EQ(user_col("COALESCE(MACHINEIP, '')"), mark_before);
        EXPECT_EQ(user_col("COALESCE(USER_LASTLOGIN_DATE::text, '')"), "");
        EXPECT_EQ(log_rows("LOGIN"), 0);
        EXPECT_FALSE(session().login.signed_on);
    }
}

TEST_F(SignOnTest, ASignOnSetsTheUserLogsMarksAndAppliesTheRights) {
    // With both columns NULL, the session gets an empty group and contra enabled 'Y', which shows
    // the defaults SignOn supplies.
    con().exec("UPDATE " + table("USERFILE") + " SET GROUPSEC = NULL, CONTRA_ENABLE = NULL");
    auto r = sign_on("CLERK", "PASS12");
    ASSERT_EQ(r.outcome, SignOnOutcome::SignedOn);
    EXPECT_TRUE(prompter.shown.empty());
    auto& u = session().login;
    EXPECT_EQ(u.LoginUserId, "CLERK");
    EXPECT_EQ(u.LoginRecordId, "01");
    EXPECT_FALSE(u.IsAdminUser);
    EXPECT_EQ(u.UserContraEnable, "Y");
    EXPECT_EQ(u.UserGroupSec, "");
    EXPECT_EQ(u.WorkstationIp, "10.0.0.5");
    EXPECT_EQ(user_col("MACHINEIP"), "PC7(10.0.0.5)");
    // add_user never set this date, so SignOn must have filled it in.
    EXPECT_NE(user_col("COALESCE(USER_LASTPASS_CHNGDATE::text, '')"), "");
    auto res = con().exec("SELECT USERID, MACHINEIP, SOFTWARE, MACHINENAME FROM " + table("SESSION_INFO") +
                          " WHERE ACTION = 'LOGIN'");
    auto row = res.one_row();
    EXPECT_EQ(row[0].text(), "CLERK");
    EXPECT_EQ(row[1].text(), "10.0.0.5");
    EXPECT_EQ(row[2].text(), "TARVEX");
    EXPECT_EQ(row[3].text(), "PC7");
    EXPECT_TRUE(r.head_office);
    // FOMNUFILENEW was empty, so a head-office sign-on for a user with no rights rows adds them
    // all, and new rows start locked.
    EXPECT_GT(r.rights_rows_added, 100);
    EXPECT_FALSE(r.menu_enabled.at("m_contspec"));  // a new user starts locked
    EXPECT_TRUE(r.menu_enabled.at("Exit"));
    EXPECT_TRUE(r.menu_enabled.at("m_sttcal"));
    // The same workstation signs on again over its own mark.
    EXPECT_EQ(sign_on("CLERK", "PASS12").outcome, SignOnOutcome::SignedOn);
}

// MULTILOGIN 'Y' skips the other-workstation check, and the existing mark is kept rather than
// overwritten.
TEST_F(SignOnTest, AMultiLoginUserIsNeitherCheckedNorMarked) {
    add_user("TRADER", "TRADE9", "MULTILOGIN = 'Y', MACHINEIP = 'PC9(10.0.0.9)'");
    EXPECT_EQ(sign_on("TRADER", "TRADE9").outcome, SignOnOutcome::SignedOn);
    EXPECT_EQ(user_col("MACHINEIP", "TRADER"), "PC9(10.0.0.9)");
}

TEST_F(SignOnTest, APasswordAsOldAsTheLimitHasExpired) {
    struct Case {
        int limit, age;
        bool expired;
    } cases[] = {{30, 30, true}, {30, 29, false}, {0, 400, false}};
    for (auto c : cases) {
        con().exec("UPDATE " + table("PARA") + " SET PASSEXPDAYS = $1", {c.limit});
        // Each round starts unmarked with the password changed `age` days ago.
        con().exec("UPDATE " + table("USERFILE") + " SET MACHINEIP = NULL, USER_LASTLOGIN_DATE = NULL,"
                   " USER_LASTPASS_CHNGDATE = current_date - $1::int", {c.age});
        // The log is emptied so that log_rows counts only this round's sign-on.
        con().exec("DELETE FROM " + table("SESSION_INFO"));
        auto r = sign_on("CLERK", "PASS12");
        EXPECT_EQ(r.outcome == SignOnOutcome::PasswordExpired, c.expired) << c.limit << "/" << c.age;
        if (!c.expired) continue;
        // The text must match the message exactly as SignOn spells it.
        EXPECT_TRUE(prompter.saw("Password Pass Expied Must Change"));
        EXPECT_EQ(r.expired_user_id, "CLERK");
        EXPECT_NE(user_col("COALESCE(USER_LASTLOGIN_DATE::text, '')"), "");  // written before the check
        // An expired password is refused after the last-login date is written, but before the mark
        // and the LOGIN row.
        EXPECT_EQ(user_col("COALESCE(MACHINEIP, '')"), "");
        EXPECT_EQ(log_rows("LOGIN"), 0);
    }
}

TEST_F(SignOnTest, ABranchInstallationAppliesNoRights) {
    // A NULL installation type is read as a branch ("BR"): no rights rows are written and the menu
    // map stays empty.
    con().exec("UPDATE " + table("PARA") + " SET SOFT_TYPE = NULL");
    auto r = sign_on("CLERK", "PASS12");
    ASSERT_EQ(r.outcome, SignOnOutcome::SignedOn);
    EXPECT_EQ(r.SoftType, "BR");
    EXPECT_FALSE(r.head_office);
    EXPECT_TRUE(r.menu_enabled.empty());
    EXPECT_EQ(con().exec("SELECT count(*) FROM " + table("FOMNUFILENEW")).value<long long>(), 0);
    EXPECT_EQ(main_caption(r.SoftType), "Tarvex(Branch Module) Ver(" + program_version() + ")");
}

TEST_F(SignOnTest, OfTwoWorkstationsSigningOnAtOnceExactlyOneWins) {
    for (int round = 0; round < 3; ++round) {
        con().exec("UPDATE " + table("USERFILE") + " SET MACHINEIP = NULL");
        // Each thread has its own session and connection, so the two sign-ons really overlap in
        // the database; three rounds repeat the race.
        auto s1 = test::make_session(database_), s2 = test::make_session(database_);
        SignOnResult r1, r2;
        ScriptedPrompter p1, p2;
        std::thread a([&] { r1 = SignOn(*s1, {"CLERK", "PASS12", kHere}, app::menu_controls(), p1); });
        std::thread b([&] { r2 = SignOn(*s2, {"CLERK", "PASS12", kThere}, app::menu_controls(), p2); });
        a.join();
        b.join();
        int wins = (r1.outcome == SignOnOutcome::SignedOn) + (r2.outcome == SignOnOutcome::SignedOn);
        EXPECT_EQ(wins, 1);
        // The loser must see the winner's mark and be refused as a multiple login.
        EXPECT_TRUE(r1.outcome == SignOnOutcome::MultipleLogin || r2.outcome == SignOnOutcome::MultipleLogin);
        const Workstation& winner = r1.outcome == SignOnOutcome::SignedOn ? kHere : kThere;
        EXPECT_EQ(user_col("MACHINEIP"), winner.mark());
    }
}

TEST_F(SignOnTest, SignOffClearsTheMarkLogsAndForgetsTheUser) {
    ASSERT_EQ(sign_on("CLERK", "PASS12").outcome, SignOnOutcome::SignedOn);
    // This second connection is opened before SignOff because SignOff disconnects session(), and
    // the checks below must still read the database.
    auto other = test::make_session(database_);
    SignOff(session());
    EXPECT_FALSE(session().connected());
    EXPECT_FALSE(session().login.signed_on);
    EXPECT_EQ(session().login.LoginUserId, "");
    auto res = other->db().exec("SELECT COALESCE(MACHINEIP, ''), (SELECT count(*) FROM " + table("SESSION_INFO") +
                                " WHERE ACTION = 'LOGOUT' AND USERID = 'CLERK') FROM " + table("USERFILE") +
                                " WHERE USERID = 'CLERK'");
    auto row = res.one_row();
    EXPECT_EQ(row[0].text(), "");
    EXPECT_EQ(row[1].as<long long>(), 1);
}

TEST_F(SignOnTest, ToolbarRightsOfOneUserNeverCarryOverToTheNext) {
    add_user("VIEWER", "VIEW12");
    ASSERT_EQ(sign_on("CLERK", "PASS12").outcome, SignOnOutcome::SignedOn);
    // This changes the rights rows that the sign-on just wrote, before the toolbar states are read
    // from them.
    con().exec("UPDATE " + table("FOMNUFILENEW") + " SET SECTYPE = '01111' WHERE MNUNAME = 'Query Builder'");
    ensure_app();
    std::vector<std::unique_ptr<QAction>> buttons;
    for (int i = 0; i < 10; ++i) buttons.push_back(std::make_unique<QAction>());
    // Buttons are numbered from 1, as apply_toolbar_rights calls them.
    auto button = [&](int n) { return buttons[n - 1].get(); };
    auto states = app::ToolBar_Setting(session());
    app::apply_toolbar_rights(button, states);
    EXPECT_FALSE(button(1)->isEnabled());  // "Client Master" locked by default
    EXPECT_TRUE(button(10)->isEnabled());
    EXPECT_TRUE(button(5)->isEnabled());   // no row names it

    // The next user, an administrator, starts from a reset toolbar.
    con().exec("UPDATE " + table("USERFILE") + " SET RECORDID1 = '00' WHERE USERID = 'VIEWER'");
    ASSERT_EQ(sign_on("VIEWER", "VIEW12").outcome, SignOnOutcome::SignedOn);
    app::apply_toolbar_rights(button, app::ToolBar_Setting(session()));
    // The administrator's states must enable every button, including the one CLERK had locked.
    for (int n = 1; n <= 10; ++n) EXPECT_TRUE(button(n)->isEnabled()) << n;
}

TEST_F(SignOnTest, TheNoticeShowsTheLatestBillDeletionOfNseFo) {
    // With no deletion rows, the notice is empty.
    EXPECT_EQ(bill_deletion_notice(session()), "");
    con().exec("INSERT INTO " + table("CURRENT_STATUS") +
               " (CHNGDATE, CHNGTIME, USERID, REMARK, SETTNO, STATUS, EXCHANGE) VALUES"
               " ('2024-04-01', '10:00:00', 'CLERK', 'MTMBILL', '01-04-2024', 'DELETION', 'FO'),"
               " ('2024-04-02', '09:00:00', 'BOSS', 'OPTBILL', '02-04-2024', 'DELETION', 'FO'),"
               " ('2024-04-02', '08:00:00', 'CLERK', 'MTMBILL', '30-03-2024', 'DELETION', 'FO'),"
               " ('2024-04-05', '08:00:00', 'CLERK', 'MTMBILL', '05-04-2024', 'DELETION', 'BFO'),"
               " ('2024-04-06', '08:00:00', 'CLERK', 'BILLS', '05-04-2024', 'DELETION', 'FO')");
    // The chosen row is the latest by date, then by time, among the FO rows. The later rows on
    // exchange BFO, or with remark BILLS, are passed over. The text joins remark, settlement,
    // user, change date and time in this fixed layout.
    EXPECT_EQ(bill_deletion_notice(session()), "OPTBILL()Bill Deleted of: 02-04-2024 by BOSS on 02-04-2024(09:00:00)");
}

TEST_F(SignOnTest, TheBatchClockStartsOnlyOnTheBatchWorkstationOfItsFirms) {
    // The batch workstation address and batch time are read from PARA.
    con().exec("UPDATE " + table("PARA") + " SET LOCAL_IP_FO = '10.0.0.5', BATCH_TIME_FO = '18:30:00'");
    struct Case {
        const char* company;
        Workstation w;
        bool clock;
    } cases[] = {{"LUFTON SECURITIES", kHere, true}, {"LUFTON SECURITIES", kThere, false}, {"TEST BROKING LTD", kHere, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.company) + " " + c.w.ip);
        con().exec("UPDATE " + table("USERFILE") + " SET MACHINEIP = NULL");
        session().company.CompanyName = c.company;
        auto r = sign_on("CLERK", "PASS12", c.w);
        ASSERT_EQ(r.outcome, SignOnOutcome::SignedOn);
        EXPECT_EQ(r.batch_clock, c.clock);
        EXPECT_EQ(r.exchange.Exchange, "NFO");
        EXPECT_EQ(r.exchange.ExchBatchTime, "18:30:00");
    }
}

TEST_F(SignOnTest, SettingsThatCannotBeReadLeaveNobodySignedOn) {
    // Without the settings row SignOn throws, and nothing is marked, logged or signed on.
    con().exec("DELETE FROM " + table("PARAMETERS"));
    EXPECT_THROW(sign_on("CLERK", "PASS12"), db::Error);
    EXPECT_EQ(user_col("COALESCE(MACHINEIP, '')"), "");
    EXPECT_EQ(log_rows("LOGIN"), 0);
    EXPECT_FALSE(session().login.signed_on);
}

TEST(BatchClock, SplitsTheTimeAndFallsDueOnTheBatchTimeAsText) {
    struct Case {
        const char *now, *batch, *hour, *minute, *second;
        bool due;
    } cases[] = {
        {"18:30:00", "18:30:00", "18", "30", "00", true},
        {"06:30:05 PM", "06:30:05", "06", "30", "05", true},  // the seconds lose the suffix
        {"09:05:00", "9:05:00", "09", "05", "00", false},      // compared as text
        {"00:00:00", "0", "00", "00", "00", false},            // unset batch time
        {"18:30:01", "18:30:00", "18", "30", "01", false},
    };
    for (const Case& c : cases) {
        auto t = batch_clock_tick(c.now, c.batch);
        EXPECT_EQ(t.hour, c.hour) << c.now;
        EXPECT_EQ(t.minute, c.minute) << c.now;
        EXPECT_EQ(t.second, c.second) << c.now;
        EXPECT_EQ(t.due, c.due) << c.now;
    }
}

}  // namespace
}  // namespace tarvex::startup
