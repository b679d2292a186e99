/*
 * Drives the rights windows offscreen with MessageBoxes answering every box. The fixture signs on
 * ADMIN (type "00", newer scheme) and seeds three users. It leaves no menu rows, so each test
 * inserts the rows it needs. sectype reads one user's flags for one menu id.
 */
#include "users/ui/security_windows.h"

#include "message_boxes.h"
#include "pg_harness.h"
#include "users/ui/user_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace tarvex::users::ui {
namespace {

class RightsWindows : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        test::qt_app();
        for (const char* t : {"USERFILE", "FOMNUFILE", "FOMNUFILENEW", "PARA", "PARAMETERS"})
            con().exec("DELETE FROM " + table(t));
        con().exec("INSERT INTO " + table("PARA") + " (COMPANY) VALUES ('TEST')");
        con().exec("INSERT INTO " + table("PARAMETERS") + " (EXCHANGE) VALUES ('NFO')");
        con().exec("INSERT INTO " + table("USERFILE") + " (USERID, RECORDID1) VALUES ('ADMIN', '00'), ('CLERK', '01'),"
                   " ('OTHER', '01')");
        session().login = SignedOnUser{};
        session().login.LoginUserId = "ADMIN";
        session().login.LoginRecordId = "00";
        session().login.NewSecurity = "Y";
        session().login.signed_on = true;
    }
    std::string sectype(const char* tbl, const char* user, const char* id) {
        return con().exec(std::string("SELECT SECTYPE FROM ") + table(tbl) + " WHERE USERID = $1 AND MNUID = $2",
                          {user, id})
            .value<std::string>();
    }
};

// As CLERK with no "&Security" row, each window shows the refusal when built and stays disabled.
// The unique_ptr deletes it before the next one is made.
TEST_F(RightsWindows, AWindowThatAdministersRightsRefusesAUserWithoutTheRight) {
    session().login.LoginUserId = "CLERK";
    session().login.LoginRecordId = "01";
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"FrmSecurity", [&] { return new FrmSecurity(session()); }},
        {"FrmSecurityNew", [&] { return new FrmSecurityNew(session()); }},
        {"FrmSecurityPara", [&] { return new FrmSecurityPara(session()); }},
        {"FrmCreateUser", [&] { return new FrmCreateUser(session()); }},
        {"Clntsec", [&] { return new Clntsec(session()); }},
        {"GroupHelpNew", [&] { return new GroupHelpNew(session(), [] { return std::string("CLERK"); }); }},
    };
    for (auto& [name, make] : windows) {
        test::MessageBoxes boxes;
        std::unique_ptr<QWidget> w(make());
        EXPECT_TRUE(boxes.saw("You are not allowed to administer users and rights.")) << name;
        EXPECT_FALSE(w->isEnabled()) << name;
    }
}

// Only CLERK's rows under main menu A are loaded and saved. B and OTHER's rows keep "00000".
TEST_F(RightsWindows, TheNewerEditorSavesTheGridIntoOneUsersRowsOfOneMainMenu) {
    for (const char* user : {"CLERK", "OTHER"})
        con().exec("INSERT INTO " + table("FOMNUFILENEW") + " (MNUID, MNUNAME, USERID, SECTYPE, MNUTYPE) VALUES"
                   " ('A', '&Masters', $1, '00000', '1'), ('A01', 'Contract Specification', $1, '00000', '0'),"
                   " ('A02', 'Symbol Master', $1, '00000', '0'), ('B', '&Process', $1, '00000', '1')",
                   {user});
    test::MessageBoxes boxes;
    FrmSecurityNew w(session());
    ASSERT_EQ(w.Combo2->count(), 2);
    EXPECT_EQ(w.Combo2->itemText(0), "A-Masters");
    // Combo1 lists the three USERFILE users; the lower-case edit text still selects CLERK.
    EXPECT_EQ(w.Combo1->count(), 3);
    w.Combo1->setEditText("clerk");
    w.Combo2->setCurrentIndex(0);
    w.chooseMainMenu();
    ASSERT_EQ(w.Grid1->rowCount(), 3);
    EXPECT_EQ(w.Grid1->item(0, 0)->text(), "A");
    EXPECT_EQ(w.Grid1->item(0, 1)->text(), "Masters");

    // Ticking column 3 (View) on the first row copies it to every row, giving "01000".
    w.Grid1->item(0, 3)->setCheckState(Qt::Checked);  // "View" of the first row goes to every row
    for (int r = 0; r < 3; ++r) EXPECT_EQ(w.rowAt(r).flags, "01000") << r;
    w.Grid1->setCurrentCell(2, 2);
    w.Grid1->item(2, 2)->setCheckState(Qt::Checked);
    // Column 2 is Full Lock. Leaving its ticked cell clears the row's other flags, so row 2 ends
    // "10000".
    w.Grid1->setCurrentCell(2, 0);  // leaving a ticked "Full Lock" clears the rest of its row
    EXPECT_EQ(w.rowAt(2).flags, "10000");

    w.Save();
    EXPECT_TRUE(boxes.saw("Security Settings Successfully Saved\n3 rights changed."));
    EXPECT_EQ(sectype("FOMNUFILENEW", "CLERK", "A"), "01000");
    EXPECT_EQ(sectype("FOMNUFILENEW", "CLERK", "A01"), "01000");
    EXPECT_EQ(sectype("FOMNUFILENEW", "CLERK", "A02"), "10000");
    EXPECT_EQ(sectype("FOMNUFILENEW", "CLERK", "B"), "00000");
    EXPECT_EQ(sectype("FOMNUFILENEW", "OTHER", "A01"), "00000");
}

// Each click in the older window is stored at once. Full Lock stores "001", a flag clicked while
// it holds is unticked again, and clearing it stores "000".
TEST_F(RightsWindows, TheOlderEditorStoresEachClickAndFullLockClearsTheOtherFlags) {
    con().exec("INSERT INTO " + table("FOMNUFILE") + " (MNUID, MNUNAME, USERID, SECTYPE) VALUES"
               " ('A', '&Masters', 'CLERK', '000'), ('A01', 'Contract Specification', 'CLERK', '110')");
    test::MessageBoxes boxes;
    FrmSecurity w(session());
    // A flag clicked before any user is chosen only shows "Select User".
    w.ChkViewPrint->click();  // no user yet
    EXPECT_TRUE(boxes.saw("Select User"));
    w.UserDisplay();
    ASSERT_EQ(w.TrVw->topLevelItemCount(), 1);
    QTreeWidgetItem* masters = w.TrVw->topLevelItem(0)->child(0);
    ASSERT_EQ(masters->childCount(), 1);
    w.CmbUserID->setCurrentText("CLERK");
    // Selecting A01 loads its "110", which ticks Edit/Delete and View/Print.
    w.nodeClicked(masters->child(0));
    EXPECT_TRUE(w.ChkEditDel->isChecked());
    EXPECT_TRUE(w.ChkViewPrint->isChecked());
    EXPECT_FALSE(w.ChkFullLock->isChecked());

    w.ChkFullLock->click();
    EXPECT_FALSE(w.ChkEditDel->isChecked());
    EXPECT_EQ(sectype("FOMNUFILE", "CLERK", "A01"), "001");
    w.ChkViewPrint->click();  // undone while Full Lock holds
    EXPECT_FALSE(w.ChkViewPrint->isChecked());
    EXPECT_EQ(sectype("FOMNUFILE", "CLERK", "A01"), "001");
    w.ChkFullLock->click();
    EXPECT_EQ(sectype("FOMNUFILE", "CLERK", "A01"), "000");
}

}  // namespace
}  // namespace tarvex::users::ui
