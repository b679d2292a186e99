#include "startup/ui/login.h"

#include "pg_harness.h"

#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>

#include <fstream>

namespace tarvex::ui {
namespace {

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
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(w.Text1, &key);
    }
    EXPECT_EQ(w.Text1->text(), "CLERK");

    w.Text1->clear();
    w.readDbIni();  // missing: created empty, nothing else
    EXPECT_TRUE(std::filesystem::exists(s.program_folder / "db.ini"));
    EXPECT_EQ(w.Text1->text(), "");
    std::ofstream(s.program_folder / "db.ini") << "clerk\n";
    w.readDbIni();  // one line: the boxes stay empty
    EXPECT_EQ(w.Text1->text(), "");
    EXPECT_EQ(w.Text2->text(), "");
    std::filesystem::remove_all(s.program_folder);
}

}  // namespace
}  // namespace tarvex::ui
