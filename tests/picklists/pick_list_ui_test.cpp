// The pick-list window driven offscreen: typing narrows, Enter or a click in
// the pick column chooses, Esc leaves with nothing even after an earlier
// choice, and the multi-client list refuses a duplicate and a sixteenth code.
#include "common/picklists/ui/client_help_new.h"
#include "common/ui/pick_list.h"

#include "pg_harness.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <fmt/format.h>

#include <functional>

namespace tarvex::ui {
namespace {

// Creates one QApplication per process if none exists yet. argc and argv are static because
// QApplication keeps referring to them for as long as it lives.
void ensure_app() {
    static int argc = 1;
    static char name[] = "picklists_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

void press(QWidget* w, int key, const QString& text = {}) {
    // Sends only the key press, with no release, which is all the pick-list handlers are tested
    // with.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
}

void type(QWidget* w, const QString& text) {
    // Each character goes out as key code 0 with the character as its text, so the box receives it
    // as typed input.
    for (QChar c : text) press(w, 0, QString(c));
}

// Runs `drive` on the modal window once it is shown.
template <typename Dialog>
void when_shown(std::function<void(Dialog*)> drive) {
    // The zero-delay timer runs once the modal dialog's loop opened by pick is spinning, so it
    // must be set before pick is called.
    QTimer::singleShot(0, [drive] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        drive(d);
    });
}

class PickListWindowTest : public test::DbTest {
protected:
    static void SetUpTestSuite() {
        DbTest::SetUpTestSuite();
        ensure_app();
    }
    void SetUp() override {
        DbTest::SetUp();
        con().exec("TRUNCATE " + table("PARTYMST") + ", " + table("BRANCHMST"));
        // Twenty clients C01 to C20 plus A1 give the 21 rows the tests expect.
        con().exec(fmt::format("INSERT INTO {} (PAR_CODE, PAR_NAME, GROUPCODE) SELECT 'C' || lpad(g::text, 2, '0'), "
                               "'client ' || g, 'Sundry Debtors/Creditors' FROM generate_series(1, 20) g",
                               table("PARTYMST")));
        con().exec("INSERT INTO " + table("PARTYMST") +
                   " (PAR_CODE, PAR_NAME, GROUPCODE) VALUES ('A1', 'acme traders', 'Sundry Debtors/Creditors')");
    }
};

TEST_F(PickListWindowTest, EnterChoosesTheNarrowedRowAndEscAfterwardsGivesNothing) {
    QString shown;
    when_shown<PickListDialog>([&](PickListDialog* d) {
        EXPECT_EQ(d->objectName(), "clienthelp");
        EXPECT_EQ(d->windowTitle(), "Client Help");
        EXPECT_EQ(d->model()->rowCount(), 21);
        type(d->search_box(), "acm");
        shown = d->search_box()->text();
        ASSERT_EQ(d->model()->rowCount(), 1);
        d->grid()->setCurrentIndex(d->model()->index(0, 0));
        press(d->grid(), Qt::Key_Return);
    });
    // pick returns the chosen row's result variables, looked up by name.
    auto first = PickListDialog::pick(nullptr, session(), "clienthelp");
    // The lower-case typing shows up in upper case in the search box.
    EXPECT_EQ(shown, "ACM");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ((*first)["client"], "A1");
    EXPECT_EQ((*first)["v_name"], "acme traders");

    // A fresh pick after an earlier choice still returns no value when it is left with Esc.
    when_shown<PickListDialog>([](PickListDialog* d) { press(d, Qt::Key_Escape); });
    EXPECT_FALSE(PickListDialog::pick(nullptr, session(), "clienthelp").has_value());
}

TEST_F(PickListWindowTest, BranchListChoosesOnlyInItsPickColumn) {
    con().exec("INSERT INTO " + table("BRANCHMST") + " (CODE, NAME) VALUES ('B1', 'BOMBAY')");
    bool open_after_other_column = false;
    when_shown<PickListDialog>([&](PickListDialog* d) {
        // A click in column 1 leaves the dialog open; only the click in the pick column, column 0,
        // chooses.
        emit d->grid()->clicked(d->model()->index(0, 1));
        open_after_other_column = d->isVisible();
        emit d->grid()->clicked(d->model()->index(0, 0));
    });
    auto r = PickListDialog::pick(nullptr, session(), "BRHELP");
    EXPECT_TRUE(open_after_other_column);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ((*r)["v_brcode"], "B1");
}

TEST_F(PickListWindowTest, ClientListRefusesADuplicateAndASixteenthAndFinishHandsBackTheSlots) {
    when_shown<ClientHelpNew>([](ClientHelpNew* d) {
        ASSERT_EQ(d->model()->rowCount(), 21);
        // Row 0 added twice is refused the second time; rows 1 to 14 bring the count to fifteen,
        // and row 15 is refused.
        EXPECT_TRUE(d->add_row(0));
        EXPECT_FALSE(d->add_row(0));
        for (int row = 1; row < 15; ++row) EXPECT_TRUE(d->add_row(row));
        EXPECT_FALSE(d->add_row(15));
        EXPECT_EQ(d->selection().codes().size(), 15u);
        d->finish();
    });
    auto r = ClientHelpNew::pick(nullptr, session());
    ASSERT_TRUE(r.has_value());
    ASSERT_TRUE(r->selected.has_value());
    EXPECT_FALSE(r->client.has_value());
    // In code order A1 is row 0 and C14 is row 14; finish hands back the slots and no single
    // client.
    EXPECT_EQ((*r->selected)[0], "A1");
    EXPECT_EQ((*r->selected)[14], "C14");
    EXPECT_EQ((*r->selected)[15], "");

    when_shown<ClientHelpNew>([](ClientHelpNew* d) {
        d->add_row(0);
        // Esc after adding a row returns no value at all, not a partial selection.
        press(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(ClientHelpNew::pick(nullptr, session()).has_value());
}

}  // namespace
}  // namespace tarvex::ui
