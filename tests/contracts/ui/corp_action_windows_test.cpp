/*
 * Checks that each contract and corporate-action window builds under a Qt application with a title
 * and a control named Command1. It also checks that the symbol-close window's text fields become
 * an import input, and that after the import its grid shows the loaded rows.
 */
#include "masters/ui/corp_action_windows.h"

#include "masters/contracts/corporate_actions/adjustment.h"
#include "masters/contracts/corporate_actions/symbol_close.h"
#include "masters/ui/contract_master_windows.h"
#include "masters/ui/expiry_update_window.h"
#include "masters/ui/symbol_master_window.h"

#include "contracts/contracts_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace tarvex::ui {
namespace {

class ContractWindowsTest : public contracts::test::ContractsTest {
protected:
    void SetUp() override {
        ContractsTest::SetUp();
        // A Qt application has to exist before any widget is built below.
        tarvex::test::qt_app();
    }
};

TEST_F(ContractWindowsTest, EveryWindowOpensWithItsNamedControls) {
    // The single seeded contract row is expected to give FOSymbolChng's Combo3 one entry.
    con().exec("INSERT INTO " + table("CONTRACTS") + " (symbol, contname) VALUES ('ABC', 'FUTSTKABC28JAN2021')");
    con().exec("INSERT INTO " + table("PARA") + " (bsefo) VALUES ('N')");
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(new Adjusment_Symbol(session()));
    windows.emplace_back(new FOAdjustment(session(), "NFO"));
    windows.emplace_back(new FOSymbolChng(session(), "NFO"));
    windows.emplace_back(new expupdate(session(), "NFO"));
    windows.emplace_back(new contspec(session()));
    windows.emplace_back(new FrmInstrumentMaster(session()));
    windows.emplace_back(new SCRIPMAIN(session()));
    windows.emplace_back(new RateEntry_New(session()));
    windows.emplace_back(new SymbolMst(session()));
    for (const auto& w : windows) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_FALSE(w->windowTitle().isEmpty());
        EXPECT_NE(w->findChild<QWidget*>("Command1"), nullptr);
    }
    // Index 2 is FOSymbolChng by the emplace order above, which makes this cast valid.
    auto* chng = static_cast<FOSymbolChng*>(windows[2].get());
    EXPECT_EQ(chng->Combo3->count(), 1);
    auto in = chng->input();
    // Default operations: price multiplied and quantity divided by a factor of 1.
    EXPECT_EQ(in.price_op, "Multiply");
    EXPECT_EQ(in.qty_op, "Divide");
    EXPECT_EQ(in.qty_factor, "1");
}

TEST_F(ContractWindowsTest, SymbolCloseWindowImportsAndShowsItsRows) {
    Adjusment_Symbol w(session());
    // 'Y' books no clearing rows, so only the client trades from these files are booked.
    con().exec("INSERT INTO " + table("PARA") + " (focmid, not_cr_contra_fo) VALUES ('CM01', 'Y')");
    // The existing line has 17 fields with long 10 and short 0; the adjusted line has 22 fields
    // with long 20 at value 40.
    std::string existing = ",,,,,M1,C,O1,OPTSTK,ABC,28-JAN-2021,500,CE,,10,,0";
    std::string adjusted = ",,,,,M1,C,O1,OPTSTK,ABC,28-JAN-2021,250,CE,,,,,,20,40,0,0";
    w.Text4->setText("ABC");
    w.Text1->setText("11-01-2021");
    w.Text3->setText(QString::fromStdString(write_file("exist.csv", existing)));
    w.Text5->setText(QString::fromStdString(write_file("adjust.csv", adjusted)));
    auto in = w.input();
    // The import type and exchange are not set by the test, so these are the window's defaults.
    EXPECT_EQ(in.import_type, "SHORT");
    EXPECT_EQ(in.exchange, "NFO");
    ScriptedPrompter p;
    ASSERT_TRUE(contracts::SymbolCloseImport(session(), in, p).done);
    w.showdata();
    // One existing and one adjusted row are loaded, and column 2 names the file each came from.
    ASSERT_EQ(w.Grid1->rowCount(), 2);
    EXPECT_EQ(w.Grid1->item(0, 2)->text().toStdString() + w.Grid1->item(1, 2)->text().toStdString(),
              "EXISTINGADJUSTED");
}

}  // namespace
}  // namespace tarvex::ui
