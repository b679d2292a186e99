/*
 * Drives the parameter windows offscreen against tables seeded by the fixture. PARAM1 is opened on
 * an exchange and checked for that exchange's values. The posting-parameter window enables Save
 * only once the administrator's password is typed. The tax and expense windows fill their account
 * box from a client pick list, and the remaining windows are only constructed. Each test builds
 * its windows directly on the fixture's session, finds controls by object name and checks their
 * state. Only the pick lists are run modally, and answer_pick_list answers them from inside their
 * event loop.
 */
#include "masters/ui/expense_windows.h"
#include "masters/ui/holiday_window.h"
#include "masters/ui/param1_window.h"
#include "masters/ui/posting_para_window.h"
#include "users/passwords.h"

#include "common/ui/pick_list.h"
#include "pg_harness.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tarvex::masters::ui {
namespace {

class ParameterWindows : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        test::qt_app();
        // Empties the four parameter tables before seeding, so each test sees exactly one row per
        // table: NFO in the plain tables and BFO in the _FIXES tables.
        for (auto t : {"PARA", "PARA_FIXES", "PARAMETERS", "PARAMETERS_FIXES"}) con().exec("DELETE FROM " + table(t));
        con().exec("INSERT INTO " + table("PARA") + " (exchange, bsefo, staxcd) VALUES ('NFO', 'Y', 'NTAX')");
        con().exec("INSERT INTO " + table("PARA_FIXES") + " (exchange, staxcd, fodatelocknew)"
                   " VALUES ('BFO', 'BTAX', DATE '2024-03-31')");
        con().exec("INSERT INTO " + table("PARAMETERS") + " (exchange) VALUES ('NFO')");
        con().exec("INSERT INTO " + table("PARAMETERS_FIXES") + " (exchange) VALUES ('BFO')");
    }
};

TEST_F(ParameterWindows, Param1OpensOnTheMainWindowsExchange) {
    session().login.IsAdminUser = false;
    // BFO's values live only in PARA_FIXES, so the checks below show the window reads that table
    // for this exchange: tax code BTAX and the lock date from fodatelocknew.
    PARAM1 w(session(), "BFO");
    auto* combo = w.findChild<QComboBox*>("Combo24");
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 2);  // BFO, then NFO
    EXPECT_EQ(combo->currentText(), "BFO");
    EXPECT_EQ(w.findChild<QLineEdit*>("Text1")->text(), "BTAX");
    auto* lock = w.findChild<QLineEdit*>("FoDateLock");
    // The stored date 2024-03-31 is shown as day, month and year joined by dashes.
    EXPECT_EQ(lock->text(), "31-03-2024");
    // The box is read-only with the user set as a non-administrator above; the administrator case
    // is not exercised here.
    EXPECT_TRUE(lock->isReadOnly());
    EXPECT_EQ(w.findChild<QComboBox*>("Combo4")->currentText(), "N");
}

TEST_F(ParameterWindows, PostingParametersSaveWaitsForTheAdministratorsPassword) {
    users::create_admin_user(session(), "ADMIN", "SECRET1");
    Posting_Para w(session(), "NFO");
    auto* save = w.findChild<QPushButton*>("Command1");
    auto* pass = w.findChild<QLineEdit*>("Text1");
    EXPECT_FALSE(save->isEnabled());
    // A prefix of the password leaves Save disabled, the exact password enables it, and a longer
    // text that starts with the password still leaves it enabled.
    pass->setText("SECRET");
    EXPECT_FALSE(save->isEnabled());
    pass->setText("SECRET1");
    EXPECT_TRUE(save->isEnabled());
    pass->setText("SECRET12");
    EXPECT_TRUE(save->isEnabled());
}

// Answers the next client pick list: chooses its first row, or leaves it.
void answer_pick_list(bool choose_first) {
    // The zero-delay timer fires once the pick list's own modal loop is running, so the dialog is
    // found as the active modal widget; it must be armed before the click that opens it.
    QTimer::singleShot(0, [choose_first] {
        auto* dialog = qobject_cast<tarvex::ui::PickListDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        if (!choose_first) return dialog->reject();
        dialog->grid()->setCurrentIndex(dialog->model()->index(0, 0));
        // Return on the grid chooses its current row, which is row 0 as set just above.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dialog->grid(), &enter);
    });
}

TEST_F(ParameterWindows, ControlAccountButtonsTakeThePickedClientAndEmptyOnNoChoice) {
    con().exec("DELETE FROM " + table("PARTYMST"));
    con().exec("INSERT INTO " + table("PARTYMST") + " (par_code, par_name, groupcode) VALUES ('CL001', 'ONE', 'Sundry Debtors')");
    Tax_Detail t(session());
    Exp_Mst m(session());
    // Both windows go through the same steps; only the name of their pick button differs.
    for (QWidget* w : {static_cast<QWidget*>(&t), static_cast<QWidget*>(&m)}) {
        auto* box = w->findChild<QLineEdit*>("Text2");
        auto* pick = w->findChild<QPushButton*>(w == &t ? "Command4" : "Command1");
        ASSERT_TRUE(pick) << w->objectName().toStdString();
        answer_pick_list(true);
        pick->click();
        EXPECT_EQ(box->text(), "CL001");
        // Cancelling the pick list empties the box, even though it held CL001 from the first pick.
        answer_pick_list(false);
        pick->click();
        EXPECT_EQ(box->text(), "");
    }
}

TEST_F(ParameterWindows, OtherWindowsAreConstructibleOnTheirOwn) {
    Holiday h(session(), "NFO");
    EXPECT_EQ(h.findChild<QComboBox*>("Combo1")->currentText(), "NFO");
    Tax_Detail t(session());
    EXPECT_EQ(t.findChild<QComboBox*>("Combo2")->currentText(), "FO");
    Exp_Mst m(session());
    Exp_Sch sch(session());
    // Built with an empty exchange, the window keeps Command1 disabled.
    Mcx_Enable mcx(session(), "");
    EXPECT_FALSE(mcx.findChild<QPushButton*>("Command1")->isEnabled());
}

}  // namespace
}  // namespace tarvex::masters::ui
