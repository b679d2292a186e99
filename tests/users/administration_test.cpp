/*
 * Checks the user administration rules against a fresh database: the password change policy and
 * reuse ban, who may edit users, creating, changing and deleting users, and both menu rights
 * schemes. It also covers group, field and data lock rights. Each test runs on the fixture's reset
 * tables and drives the users functions through a scripted prompter. The prompter records each
 * message shown and supplies the answers to questions, so tests check both the stored rows and the
 * exact message texts.
 */
#include "pg_harness.h"
#include "users/account_rights.h"
#include "users/menu_rights.h"
#include "users/password_change.h"
#include "users/passwords.h"
#include "users/rights_editors.h"
#include "users/user_maintenance.h"

namespace tarvex::users {
namespace {

// Every test starts with one company row, one parameters row and a single user CLERK of record
// type "01", whose password is OLD123.
class Administration : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The suite's database is shared by all tests of the suite, so each table a test touches
        // is emptied first to keep tests independent of their order.
        for (const char* t : {"USERFILE", "USERPASSHISTORY", "FOMNUFILE", "FOMNUFILENEW", "CLNTSEC", "VOUUSERFILE",
                              "GROUPMAST", "PARA", "PARAMETERS"})
            con().exec("DELETE FROM " + table(t));
        con().exec("INSERT INTO " + table("PARA") + " (COMPANY) VALUES ('TEST')");
        con().exec("INSERT INTO " + table("PARAMETERS") + " (EXCHANGE) VALUES ('NFO')");
        con().exec("INSERT INTO " + table("USERFILE") + " (USERID, PASSWRD1, RECORDID1) VALUES ('CLERK', $1, '01')",
                   {hash_password("OLD123")});
    }
    // Reads one column of a USERFILE row as text. The cast follows the expression, so callers may
    // pass an expression such as COALESCE(...) or length(...). A NULL or missing row goes to
    // value<std::string>() as it stands.
    std::string stored(const char* col, const char* id = "CLERK") {
        return con().exec(std::string("SELECT ") + col + "::text FROM " + table("USERFILE") + " WHERE USERID = $1", {id})
            .value<std::string>();
    }
    // Scripted prompter shared by a test's calls. Assigning {} resets its recorded messages and
    // answers between checks.
    ScriptedPrompter p;
};

// Each refusal is checked on its own: nothing changes, its exact message is shown, and the
// password boxes are cleared only for a mismatch or a wrong old password.
TEST_F(Administration, ThePasswordPolicyRefusesWithItsMessages) {
    struct Case {
        const char *old_pw, *new_pw, *confirm, *message;
        bool clears;
    } cases[] = {
        {"OLD123", "", "", "Password Cannot be Blank", false},
        {"OLD123", "AB12", "AB12", "Password Length must be greater than 5 and less than 8", false},
        {"OLD123", "ABCDE1234", "ABCDE1234", "Password Length must be greater than 5 and less than 8", false},
        {"OLD123", "abcde1", "abcde1", "Password must be AlphaNumeric", false},
        {"OLD123", "ABCDEF", "ABCDEF", "Password must be AlphaNumeric", false},
        {"OLD123", "NEW123", "NEW124", "Both Password Not Same.", true},
        {"WRONG1", "NEW123", "NEW123", "Password Change Not Successfully, Provide Correct Detail", true},
    };
    for (auto& c : cases) {
        // Resetting the prompter keeps a message from an earlier case from satisfying saw() for
        // this one.
        p = {};
        auto r = change_password(session(), {"CLERK", c.old_pw, c.new_pw, c.confirm}, p);
        EXPECT_FALSE(r.changed) << c.message;
        EXPECT_EQ(r.clear_password_boxes, c.clears) << c.message;
        EXPECT_TRUE(p.saw(c.message)) << c.message;
    }
    // After seven refusals the stored hash still matches OLD123 and no history row was written.
    EXPECT_TRUE(verify_password("OLD123", stored("PASSWRD1")));
    EXPECT_EQ(con().exec("SELECT count(*) FROM " + table("USERPASSHISTORY")).value<long long>(), 0);

    p = {};
    // The lower-case user id and old password still match. The stored hash and the history row
    // verify against the upper-cased "NEW12", and the five-character new password is accepted.
    auto r = change_password(session(), {"clerk", "old123", "New12", "New12"}, p);  // 5 characters, mixed case
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(p.saw("Password Change Successfully."));
    EXPECT_TRUE(verify_password("NEW12", stored("PASSWRD1")));
    auto res = con().exec("SELECT USRID, NEWPASS FROM " + table("USERPASSHISTORY"));
    auto row = res.one_row();
    EXPECT_EQ(row[0].text(), "CLERK");
    EXPECT_TRUE(verify_password("NEW12", row[1].text()));
}

// Under this company name a change to any of the last three passwords is refused. The fourth one
// back is allowed again. Under "TEST" even the current password may be reused.
TEST_F(Administration, TheReuseBanRefusesTheLastThreePasswordsInItsFirms) {
    session().company.CompanyName = "LUF SECURITIES";
    std::string current = "OLD123";
    // Four changes in a row, so the history holds PASS1A to PASS4A and the current password is
    // PASS4A.
    for (const char* next : {"PASS1A", "PASS2A", "PASS3A", "PASS4A"}) {
        ASSERT_TRUE(change_password(session(), {"CLERK", current, next, next}, p).changed);
        current = next;
    }
    for (const char* banned : {"PASS4A", "PASS3A", "PASS2A"}) {
        p = {};
        EXPECT_FALSE(change_password(session(), {"CLERK", current, banned, banned}, p).changed) << banned;
        EXPECT_TRUE(p.saw("This Password is not compatable as per Password Policy! Please select other password"));
    }
    // PASS1A is four changes back, so it falls outside the ban.
    EXPECT_TRUE(change_password(session(), {"CLERK", current, "PASS1A", "PASS1A"}, p).changed);
    session().company.CompanyName = "TEST";
    EXPECT_TRUE(change_password(session(), {"CLERK", "PASS1A", "PASS1A", "PASS1A"}, p).changed);
}

// A type "01" user under the newer scheme is refused until a FOMNUFILENEW row for "&Security"
// exists with the first flag clear ("01111").
TEST_F(Administration, OnlyAnAdministratorOrAnUnlockedSecurityRightMayChangeUsers) {
    session().login.LoginUserId = "CLERK";
    session().login.LoginRecordId = "01";
    session().login.NewSecurity = "Y";
    UserFields f = reset_user_fields();
    EXPECT_FALSE(save_user(session(), "NEWBIE", f, p));
    EXPECT_TRUE(p.saw("You are not allowed to administer users and rights."));
    con().exec("INSERT INTO " + table("FOMNUFILENEW") + " (MNUID, MNUNAME, USERID, SECTYPE, MNUTYPE)"
               " VALUES ('J23', '&Security', 'CLERK', '01111', '0')");
    EXPECT_TRUE(save_user(session(), "NEWBIE", f, p));
}

// save_user upper-cases the id, the password and the machine address. It defaults the record type
// to "01" and leaves UNLOCKVOU NULL. It writes a SECURITY string of length 1800.
TEST_F(Administration, UsersAreCreatedChangedAndDeleted) {
    UserFields f = reset_user_fields();
    f.user_name = "New Person";
    f.password = "abc1";
    f.ip_address = "pc1(1.1.1.1)";
    ASSERT_TRUE(save_user(session(), "newbie", f, p));
    EXPECT_TRUE(p.saw("User Created Successfully."));
    EXPECT_EQ(stored("RECORDID1", "NEWBIE"), "01");
    EXPECT_EQ(stored("MACHINEIP", "NEWBIE"), "PC1(1.1.1.1)");
    EXPECT_EQ(stored("COALESCE(UNLOCKVOU::text, 'none')", "NEWBIE"), "none");
    EXPECT_EQ(stored("length(SECURITY)", "NEWBIE"), "1800");
    EXPECT_TRUE(verify_password("ABC1", stored("PASSWRD1", "NEWBIE")));

    // The lookup ignores case and never hands back the password, so the edit form starts with it
    // empty.
    auto loaded = lookup_user(session(), "NewBie");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->password, "");
    loaded->voucher_unlock_days = "";
    loaded->all_groups = true;
    loaded->ip_address = "";
    // An empty password on update keeps the stored hash. Empty unlock days are stored as 0,
    // all_groups becomes GRPCODE "ALL", and an empty address stores no address.
    ASSERT_TRUE(save_user(session(), "NEWBIE", *loaded, p));
    EXPECT_TRUE(p.saw("User Detail Updated Successfully"));
    EXPECT_TRUE(verify_password("ABC1", stored("PASSWRD1", "NEWBIE")));  // kept
    EXPECT_EQ(stored("UNLOCKVOU", "NEWBIE"), "0");
    EXPECT_EQ(stored("GRPCODE", "NEWBIE"), "ALL");
    EXPECT_EQ(stored("COALESCE(MACHINEIP, '')", "NEWBIE"), "");

    // The first delete meets the scripted "no" and is refused. With that answer used up, the
    // second call deletes.
    p.answers = {false};
    EXPECT_FALSE(delete_user(session(), "newbie", p));
    EXPECT_TRUE(delete_user(session(), "newbie", p));
    EXPECT_FALSE(lookup_user(session(), "NEWBIE"));
    // The lock date is the given date less the days. Here "5x" counts as five, so 10-04-2024 gives
    // 05-04-2024. An empty date gives an empty result.
    EXPECT_EQ(user_lock_date("10-04-2024", "5x"), "05-04-2024");
    EXPECT_EQ(user_lock_date("", "5"), "");
}

// Both users get the same three FOMNUFILENEW rows: main menu A, its item A01, and "&Security"
// under J.
TEST_F(Administration, TheNewerEditorSavesLocksAndCopiesSetBased) {
    auto add = [&](const char* user, const char* id, const char* name, const char* type, const char* sec) {
        con().exec("INSERT INTO " + table("FOMNUFILENEW") + " (MNUID, MNUNAME, USERID, SECTYPE, MNUTYPE)"
                   " VALUES ($1, $2, $3, $4, $5)", {id, name, user, sec, type});
    };
    for (const char* u : {"CLERK", "BOSS"}) {
        add(u, "A", "&Masters", "1", "10000");
        add(u, "A01", "Contract Specification", "0", "10000");
        add(u, "J23", "&Security", "0", "10000");
    }
    // Loading ignores case and returns only main menu A's rows, A and A01, so J23 is left out.
    auto rows = load_newer_rights(session(), "clerk", "A");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].MNUID, "A");
    rows[0].flags = "01111";
    rows[1].flags = "01100";
    // The save returns the count of rows changed and touches only CLERK; BOSS keeps "10000".
    EXPECT_EQ(save_newer_rights(session(), "CLERK", rows, p), 2);
    EXPECT_EQ(load_newer_rights(session(), "CLERK", "A")[1].flags, "01100");
    EXPECT_EQ(load_newer_rights(session(), "BOSS", "A")[1].flags, "10000");

    con().exec("UPDATE " + table("FOMNUFILENEW") + " SET SECTYPE = '01111' WHERE MNUNAME = '&Security' AND USERID = 'CLERK'");
    // The copy returns 2 because CLERK's "&Security" row is never copied, so BOSS's J23 keeps its
    // own flags.
    EXPECT_EQ(copy_newer_rights(session(), "CLERK", "boss", p), 2);
    EXPECT_EQ(load_newer_rights(session(), "BOSS", "A")[1].flags, "01100");
    EXPECT_EQ(load_newer_rights(session(), "BOSS", "J")[0].flags, "10000");  // "&Security" is not copied

    // Sets the first flag of A01 for every user who has that row: BOSS goes from "01100" to
    // "11100", two rows in all.
    EXPECT_EQ(lock_for_all_users(session(), rows[1], p), 2);
    EXPECT_EQ(load_newer_rights(session(), "BOSS", "A")[1].flags, "11100");
    // Main menu entries read as id, dash, caption without the ampersand.
    EXPECT_EQ(newer_main_menus(session())[0].entry(), "A-Masters");
}

// In the older scheme the third SECTYPE character is the full lock. When it is set, the other two
// are stored as zero.
TEST_F(Administration, TheOlderEditorStoresFlagsWithFullLockWinning) {
    for (const char* u : {"CLERK", "BOSS"})
        con().exec("INSERT INTO " + table("FOMNUFILE") + " (MNUID, MNUNAME, USERID, SECTYPE) VALUES"
                   " ('A', '&Masters', $1, '000'), ('A01', 'Contract Specification', $1, '111')", {u});
    // All three flags ticked give "001", one row changed.
    EXPECT_EQ(store_older_flags(session(), "CLERK", "Contract Specification", {true, true, true}, p), 1);
    EXPECT_EQ(read_older_flags(session(), "CLERK", "Contract Specification")->sectype(), "001");
    EXPECT_EQ(store_older_flags(session(), "CLERK", "Contract Specification", {true, true, false}, p), 1);
    // User ids must match exactly here: "clerk" finds no row and nothing is stored.
    EXPECT_EQ(store_older_flags(session(), "clerk", "Contract Specification", {}, p), 0);  // ids match exactly
    // BOSS receives both rows, so A01 becomes "110" from the second store.
    EXPECT_EQ(copy_older_rights(session(), "CLERK", "BOSS", p), 2);
    EXPECT_EQ(read_older_flags(session(), "BOSS", "Contract Specification")->sectype(), "110");
    auto tree = older_rights_tree(session());
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0].items, std::vector<std::string>{"Contract Specification"});
}

// G21 is a subgroup of G2, so only the top groups G1 and G2 are offered.
TEST_F(Administration, GroupAndFieldRightsReplaceTheUsersRowsWhole) {
    con().exec("INSERT INTO " + table("GROUPMAST") + " (GROUPCD, SUBGROUP, GROUPDES) VALUES"
               " ('G1', NULL, 'Debtors'), ('G2', NULL, 'Creditors'), ('G21', 'G2', 'Sub')");
    auto groups = load_group_rights(session(), GroupRightsTable::Voucher, "clerk");
    ASSERT_EQ(groups.size(), 2u);
    for (auto& g : groups) g.ticked = true;
    // Saving twice, once with a lower-case id, still leaves two VOUUSERFILE rows. The user's rows
    // are replaced, not added to, and the id is stored upper-cased.
    EXPECT_EQ(save_group_rights(session(), GroupRightsTable::Voucher, "clerk", groups, p), 2);
    EXPECT_EQ(save_group_rights(session(), GroupRightsTable::Voucher, "CLERK", groups, p), 2);
    EXPECT_EQ(con().exec("SELECT count(*) FROM " + table("VOUUSERFILE") + " WHERE USERID = 'CLERK'").value<long long>(), 2);
    groups[0].ticked = false;
    save_group_rights(session(), GroupRightsTable::Voucher, "CLERK", groups, p);
    EXPECT_FALSE(load_group_rights(session(), GroupRightsTable::Voucher, "CLERK")[0].ticked);

    // With no CLNTSEC row yet, the defaults apply: tick 0 is set and tick 15 is not.
    auto ticks = load_field_rights(session(), "CLERK");
    EXPECT_TRUE(ticks[0]);
    EXPECT_FALSE(ticks[15]);
    ticks[2] = false;
    save_field_rights(session(), "clerk", ticks, p);
    save_field_rights(session(), "CLERK", ticks, p);
    EXPECT_FALSE(load_field_rights(session(), "CLERK")[2]);
    con().exec("INSERT INTO " + table("USERFILE") + " (USERID) VALUES ('BOSS'), ('AUDIT')");
    con().exec("INSERT INTO " + table("CLNTSEC") + " (USERID) VALUES ('GHOST')");
    // Copying to "ALL" writes the CLERK ticks to each other USERFILE user, BOSS and AUDIT, so it
    // returns 2. The orphan GHOST row is gone, and all three rows end with the same DPACCOUNTNO
    // value.
    EXPECT_EQ(copy_field_rights(session(), "CLERK", "ALL", p), 2);
    EXPECT_EQ(con().exec("SELECT string_agg(USERID || DPACCOUNTNO, ',' ORDER BY USERID) FROM " + table("CLNTSEC"))
                  .value<std::string>(),
              "AUDITF,BOSSF,CLERKF");
}

// The parameters row holds only EXCHANGE, so loading reports the defaults: no lock date, auto
// update "N" and five lock days.
TEST_F(Administration, DataLockParametersSaveTogether) {
    auto d = load_data_lock_params(session());
    EXPECT_TRUE(d.found);
    EXPECT_EQ(d.lock_date, "");
    EXPECT_EQ(d.auto_update, "N");
    EXPECT_EQ(d.lock_days, "5");
    d.lock_date = "31-03-2024";
    d.auto_update = "Y";
    ASSERT_TRUE(save_data_lock_params(session(), d, p));
    EXPECT_TRUE(p.saw("Security Parameters Updated Successfully"));
    auto again = load_data_lock_params(session());
    EXPECT_EQ(again.lock_date, "31-03-2024");
    EXPECT_EQ(again.lock_days, "5");
    EXPECT_EQ(read_data_lock_date(session()), "31-03-2024");
    // Clearing the lock date asks first; the scripted yes lets it through.
    p.answers = {true};
    EXPECT_TRUE(change_data_lock_date(session(), "", p));
    EXPECT_EQ(read_data_lock_date(session()), "");
}

}  // namespace
}  // namespace tarvex::users
