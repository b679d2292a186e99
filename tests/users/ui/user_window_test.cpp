/*
 * Tests the user-maintenance window and the group-rights dialog against a database fixture. Before
 * each test the fixture empties four tables, seeds a lock date and two users, and signs the
 * session in as ADMIN. The first test takes FrmCreateUser through lookup, save and delete. The
 * second checks that select-all in GroupHelpNew grants every main group.
 */
#include "users/ui/user_window.h"

#include "message_boxes.h"
#include "pg_harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace tarvex::users::ui {
namespace {

class UserWindow : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        test::qt_app();
        // Clearing every table first keeps rows left by an earlier test from changing counts or
        // lookups.
        for (const char* t : {"USERFILE", "GROUPMAST", "VOUUSERFILE", "PARA"}) con().exec("DELETE FROM " + table(t));
        con().exec("INSERT INTO " + table("PARA") + " (COMPANY, FODATELOCKNEW) VALUES ('TEST', DATE '2024-03-31')");
        con().exec("INSERT INTO " + table("USERFILE") + " (USERID, RECORDID1) VALUES ('ADMIN', '00')");
        // CLERK's NULL MULTILOGIN and ACTIVEEXCH let the test check the combo defaults, and
        // FOUNLOCKDAYS 10 drives the unlock date.
        con().exec("INSERT INTO " + table("USERFILE") + " (USERID, USERNAME, MULTILOGIN, ACTIVEEXCH, FOUNLOCKDAYS,"
                   " UNLOCKVOU, GRPCODE, RECORDID1) VALUES ('CLERK', 'Desk clerk', NULL, NULL, 10, 2, 'ALL', '01')");
        session().login = SignedOnUser{};
        session().login.LoginUserId = "ADMIN";
        session().login.LoginRecordId = "00";
        session().login.signed_on = true;
    }
};

TEST_F(UserWindow, LeavingTheLoginNameShowsTheUserAndEverySaveResetsTheFields) {
    test::MessageBoxes boxes;
    FrmCreateUser w(session());
    EXPECT_EQ(w.Text5->text(), "31-03-2024");
    // The lowercase name still finds the CLERK row, so the lookup does not depend on case.
    w.TxtLogonName->setText("clerk");
    w.lookUp();
    EXPECT_EQ(w.TxtUserName->text(), "Desk clerk");
    EXPECT_EQ(w.Combo1->currentText(), "N");    // no value stored
    EXPECT_EQ(w.Combo2->currentText(), "ALL");  // no value stored
    EXPECT_EQ(w.Text4->text(), "10");
    // This is the 31-03-2024 lock date less CLERK's 10 days.
    EXPECT_EQ(w.Text6->text(), "21-03-2024");
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_EQ(w.Text3->text(), "");

    w.TxtUserName->setText("Senior clerk");
    w.Save();
    EXPECT_TRUE(boxes.saw("User Detail Updated Successfully"));
    // After a save the login name stays, while the other fields go back to their defaults, such as
    // Text4 returning to "0".
    EXPECT_EQ(w.TxtLogonName->text(), "clerk");
    EXPECT_EQ(w.TxtUserName->text(), "");
    EXPECT_EQ(w.Text4->text(), "0");
    EXPECT_EQ(con().exec("SELECT USERNAME FROM " + table("USERFILE") + " WHERE USERID = 'CLERK'").value<std::string>(),
              "Senior clerk");

    w.Delete();
    EXPECT_TRUE(boxes.saw("User deleted."));
    EXPECT_EQ(w.TxtLogonName->text(), "");
    EXPECT_EQ(w.Text5->text(), "");
}

TEST_F(UserWindow, GroupRightsSelectAllThenSaveGrantsEveryMainGroupOfTheUserShown) {
    con().exec("INSERT INTO " + table("GROUPMAST") + " (GROUPCD, SUBGROUP, GROUPDES) VALUES"
               " ('G1', NULL, 'Sundry Debtors'), ('G2', NULL, 'Bank Accounts'), ('G1', 'S1', 'Clients')");
    test::MessageBoxes boxes;
    std::string login = "clerk";
    // The lambda gives the login name to the dialog, and the stored grants come out as uppercase
    // CLERK.
    GroupHelpNew w(session(), [&] { return login; });
    // Only the two rows with a NULL SUBGROUP are listed, so G1/S1 is left out.
    ASSERT_EQ(w.Grid1->rowCount(), 2);
    w.Check1->click();
    w.Save();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(con().exec("SELECT string_agg(USERID || ':' || GROUPCODE, ',' ORDER BY GROUPCODE) FROM " +
                         table("VOUUSERFILE"))
                  .value<std::string>(),
              "CLERK:G1,CLERK:G2");
}

}  // namespace
}  // namespace tarvex::users::ui
