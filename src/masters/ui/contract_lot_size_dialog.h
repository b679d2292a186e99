// `LotSizeUpd` ("Contract Lot Size Entry/Edit"): lists the contracts of a
// request and writes the typed lot sizes. Other runs call Run(): it shows the
// dialog modally with "Blank or Zero Lotsize" ticked and locked, and returns
// V_Continue true only when every contract of the request then has a lot
// size above 0.
#pragma once

#include "common/session.h"
#include "masters/contracts/lot_size.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvex::ui {

class LotSizeUpd : public QDialog {
    Q_OBJECT
public:
    LotSizeUpd(Session& s, const contracts::LotSizeRequest& req, QWidget* parent = nullptr);

    // The confirmation step of trade imports and brokerage recalculation.
    static contracts::LotSizeOutcome Run(Session& s, const contracts::LotSizeRequest& req, QWidget* parent);

    QLineEdit* Text2;    // "Date"
    QComboBox* Combo3;   // "Exchange"
    QLineEdit* Text1;    // "Symbol"
    QCheckBox* Check1;   // "Blank or Zero Lotsize"
    QPushButton* Command3;  // "Show(F8)"
    QPushButton* Command1;  // "Save(F9)"
    QPushButton* Command2;  // "Exit(Esc)"
    QTableWidget* Grid1;

    void ShowList();
    void Save();
    bool V_Continue = false;

private:
    contracts::LotSizeRequest request() const;
    Session& s_;
    std::vector<contracts::LotSizeRow> listed_;
};

}  // namespace tarvex::ui
