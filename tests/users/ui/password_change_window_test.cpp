/*
 * Drives the password change dialog with a real offscreen window and a MessageBoxes helper. The
 * helper answers each box and records its text, so Save() returns and the messages can be checked.
 * The fixture resets CLERK's password to OLD123 and signs on as "clerk".
 */
#include "users/ui/password_change_window.h"

#include "message_boxes.h"
#include "pg_harness.h"
#include "users/passwords.h"

#include <QLineEdit>

namespace tarvex::users::ui {
namespace {

class PasswordChangeWindow : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        test::qt_app();
        for (const char* t : {"USERFILE", "USERPASSHISTORY"}) con().exec("DELETE FROM " + table(t));
        con().exec("INSERT INTO " + table("USERFILE") + " (USERID, PASSWRD1, RECORDID1) VALUES ('CLERK', $1, '01')",
                   {hash_password("OLD123")});
        session().login.LoginUserId = "clerk";
        session().login.signed_on = true;
    }
    std::string stored() {
        return con().exec("SELECT PASSWRD1 FROM " + table("USERFILE") + " WHERE USERID = 'CLERK'").value<std::string>();
    }
};

TEST_F(PasswordChangeWindow, AMismatchEmptiesThePasswordsAndACorrectedSaveChangesIt) {
    test::MessageBoxes boxes;
    // The window shows the signed-on id upper-cased in a read-only box.
    FrmPasswordChange w(session());
    EXPECT_EQ(w.Text2->text(), "CLERK");
    EXPECT_TRUE(w.Text2->isReadOnly());
    w.OldPass->setText("old123");
    w.NewPass->setText("New123");
    w.ConfPass->setText("New124");
    w.Save();
    EXPECT_TRUE(boxes.saw("Both Password Not Same."));
    // A mismatch clears all three password boxes but leaves the user id box and the dialog open.
    for (QLineEdit* e : {w.OldPass, w.NewPass, w.ConfPass}) EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    EXPECT_EQ(w.Text2->text(), "CLERK");
    EXPECT_NE(w.result(), QDialog::Accepted);

    // The length refusal happens before the mismatch check, so the boxes keep their text.
    w.NewPass->setText("AB12");  // a refusal before the mismatch keeps the boxes
    w.ConfPass->setText("AB12");
    w.Save();
    EXPECT_TRUE(boxes.saw("Password Length must be greater than 5 and less than 8"));
    EXPECT_EQ(w.NewPass->text(), "AB12");

    w.OldPass->setText("old123");
    w.NewPass->setText("New123");
    w.ConfPass->setText("New123");
    // The workstation address set here is what the history row records.
    w.workstation_ip = "10.0.0.5";
    w.Save();
    EXPECT_TRUE(boxes.saw("Password Change Successfully."));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(verify_password("NEW123", stored()));
    EXPECT_EQ(con().exec("SELECT IP FROM " + table("USERPASSHISTORY")).value<std::string>(), "10.0.0.5");
}

}  // namespace
}  // namespace tarvex::users::ui
