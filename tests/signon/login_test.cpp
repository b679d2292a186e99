/*
 * Tests the login window: letters typed into the user box are stored in capitals, db.ini is read
 * only when it has both of its lines, and signing on with a password past its expiry opens the
 * password change window for the typed user and reports the outcome.
 */
#include "startup/ui/login.h"

#include "pg_harness.h"
#include "users/passwords.h"
#include "users/ui/message_boxes.h"
#include "users/ui/password_change_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <fstream>

namespace tarvex::ui {
namespace {

// Reuses an application object if one already exists, otherwise creates it once; argc and argv are
// static because QApplication keeps references to them for as long as it lives.
QApplication& app() {
    static int argc = 1;
    static char name[] = "signon_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!a) a = new QApplication(argc, argv);
    return *a;
}

TEST(LoginWindow, TypedKeysBecomeCapitalsAndDbIniNeedsBothLines) {
    app();
    Session s;
    s.program_folder = std::filesystem::temp_directory_path() / "tarvex_login_test";
    std::filesystem::remove_all(s.program_folder);
    std::filesystem::create_directories(s.program_folder);
    login w(s);
    EXPECT_EQ(w.objectName(), "login");
    for (char c : std::string("clerk")) {
        // The key event carries a lower-case letter; the window turns it into a capital.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(w.Text1, &key);
    }
    EXPECT_EQ(w.Text1->text(), "CLERK");

    w.Text1->clear();
    w.readDbIni();  // missing: created empty, nothing else
    EXPECT_TRUE(std::filesystem::exists(s.program_folder / "db.ini"));
    EXPECT_EQ(w.Text1->text(), "");
    // Only one line, so db.ini does not fill the boxes.
    std::ofstream(s.program_folder / "db.ini") << "clerk\n";
    w.readDbIni();  // one line: the boxes stay empty
    EXPECT_EQ(w.Text1->text(), "");
    EXPECT_EQ(w.Text2->text(), "");
    std::filesystem::remove_all(s.program_folder);
}

class LoginSignOn : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        app();
        // The tables are emptied so the rows inserted below are the only ones present.
        for (const char* t : {"USERFILE", "SESSION_INFO", "PARA", "PARAMETERS"}) con().exec("DELETE FROM " + table(t));
        // Passwords expire after 30 days and CLERK's last change was 40 days ago, so it is 10 days
        // past expiry.
        con().exec("INSERT INTO " + table("PARA") + " (COMPANY, SOFT_TYPE, PASSEXPDAYS) VALUES ('TEST', 'MAIN', 30)");
        con().exec("INSERT INTO " + table("PARAMETERS") + " (FONEWSECURITY) VALUES ('Y')");
        con().exec("INSERT INTO " + table("USERFILE") + " (USERID, PASSWRD1, RECORDID1, USER_LASTPASS_CHNGDATE)"
                   " VALUES ('CLERK', $1, '01', current_date - 40)",
                   {users::hash_password("PASS12")});
        // Starts every test with nobody signed on.
        session().login = SignedOnUser{};
    }
};

TEST_F(LoginSignOn, AnExpiredPasswordOpensItsChangeForTheTypedUser) {
    test::MessageBoxes boxes;
    std::string shown_user;
    QTimer closer;
    closer.setInterval(5);
    // The change window is shown from inside the click handler, so a repeating timer records the
    // user shown in Text2 and rejects the window to let click() return.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* change = qobject_cast<users::ui::FrmPasswordChange*>(w); change && change->isVisible()) {
                shown_user = change->Text2->text().toStdString();
                change->reject();
            }
    });
    closer.start();
    login w(session());
    w.Text1->setText("CLERK");
    w.Text2->setText("PASS12");
    w.Command2->click();
    // The message text is matched exactly as the window shows it.
    EXPECT_TRUE(boxes.saw("Password Pass Expied Must Change"));
    EXPECT_EQ(shown_user, "CLERK");
    // The sign-on ends as PasswordExpired and the session is left signed off.
    EXPECT_EQ(w.result().outcome, startup::SignOnOutcome::PasswordExpired);
    EXPECT_FALSE(session().login.signed_on);
}

}  // namespace
}  // namespace tarvex::ui
