/*
 * Drives the rate entry window against a fixture of two instrument types and two FUTSTK contracts.
 * The test sets combo and text fields directly, reads the grid the window fills, and calls the
 * Update handler. BoxCloser accepts the message boxes that Update raises so the call can return,
 * and it keeps their texts for comparison.
 */
#include "masters/ui/price_rate_entry_window.h"

#include "prices/prices_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>

namespace tarvex::prices::test {
namespace {

// Closes every message box that appears while it lives, keeping its text.
class BoxCloser {
public:
    BoxCloser() {
        // Polling is needed because a modal box blocks in its own event loop. The timer still
        // fires inside that loop every 10 ms and accepts the box, which lets the caller go on.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text().toStdString());
                box->accept();
            }
        });
        timer_.start(10);
    }
    std::vector<std::string> texts;

private:
    // Declared after texts, so it is destroyed first and no timeout can reach the lambda once
    // texts is gone.
    QTimer timer_;
};

class RateEntryWindowTest : public PricesTest {
protected:
    void SetUp() override {
        PricesTest::SetUp();
        tarvex::test::qt_app();
        // Replaces every instrument so the type combo holds exactly the two inserted here.
        con().exec("DELETE FROM " + table("INSTRUMENTS"));
        con().exec("INSERT INTO " + table("INSTRUMENTS") + " (instrument_type) VALUES ('FUTIDX'), ('FUTSTK')");
        con().exec("INSERT INTO " + table("CONTRACTS") +
                   " (instrument_type, symbol, expirydate, contname, exchange) VALUES "
                   "('FUTSTK', 'ACC', DATE '2099-04-30', 'FUTSTKACC30APR2099', 'NFO'), "
                   "('FUTSTK', 'ABB', DATE '2099-04-30', 'FUTSTKABB30APR2099', 'NFO')");
    }
};

TEST_F(RateEntryWindowTest, TypingASymbolListsItsContractsAndUpdateWritesTheTypedRate) {
    // Passes the exchange list with NFO selected. The type combo starts with no selection.
    ui::rateentry w(session(), {"BFO", "NFO"}, "NFO");
    EXPECT_EQ(w.Combo4->currentText(), "NFO");
    EXPECT_EQ(w.Combo1->count(), 2);
    EXPECT_EQ(w.Combo1->currentIndex(), -1);
    w.Combo1->setCurrentText("FUTSTK");
    // The partial text "AC" matches ACC but not ABB, so the grid gets one row.
    w.Text1->setText("AC");
    ASSERT_EQ(w.Grid1->rowCount(), 1);
    EXPECT_EQ(w.Grid1->item(0, 0)->text(), "ACC");
    EXPECT_EQ(w.Grid1->item(0, 1)->text(), "30-Apr-2099");
    EXPECT_FALSE(w.Grid1->item(0, 0)->flags() & Qt::ItemIsEditable);
    // Column 2 takes the rate. Command2_Click is the Update whose success message and stored row
    // are checked next.
    w.Grid1->item(0, 2)->setText("101.25");
    BoxCloser boxes;
    w.Command2_Click();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Closing Rates Successfully Updated!"});
    EXPECT_EQ(count("FODAILYPRICE", "contname = 'FUTSTKACC30APR2099' AND closprice = 101.25 AND exchange = 'NFO'"),
              1);
    // The date box changed after Show: Update refuses and writes nothing.
    w.Text2->setText("01-01-2099");
    w.Command2_Click();
    EXPECT_EQ(boxes.texts.back(), "The selection was changed after Show! Press Show again before Update.");
    EXPECT_EQ(count("FODAILYPRICE"), 1);
}

}  // namespace
}  // namespace tarvex::prices::test
