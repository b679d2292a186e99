// The small master windows of the contract area: `contspec` ("Contract
// Specification"), `FrmInstrumentMaster` ("Instrument Master "), `SCRIPMAIN`
// ("Scrip Maintenance Detail ( F & O Segment)") and `RateEntry_New`
// ("Closing Rate Entry").
#pragma once

#include "common/session.h"
#include "masters/contracts/closing_rates.h"
#include "masters/ui/contract_ui_support.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvex::ui {

class contspec : public QWidget {
    Q_OBJECT
public:
    contspec(Session& s, QWidget* parent = nullptr);

    QComboBox* Combo1;  // "Index Type"
    QLineEdit* Text1;   // "Underlying Symbol"
    QLineEdit* Text2;   // "Expiry Date"
    QLineEdit* Text3;   // "Contract Name"
    QLineEdit* BCODE;   // "B Code"
    QLineEdit* RCODE;   // "R Code"
    QPushButton* Command1;  // "Instrument Help"
    QPushButton* Command2;  // "Refresh"
    QPushButton* Command3;  // "Exit"
    QPushButton* Command4;  // "Delete"
    QPushButton* Command5;  // save
    WindowOpener open_window;  // "CONT CTT" opens ContCSTT

    void getcontdata();
    void Save();
    void Delete();
    void Refresh();

private:
    Session& s_;
};

class FrmInstrumentMaster : public QWidget {
    Q_OBJECT
public:
    FrmInstrumentMaster(Session& s, QWidget* parent = nullptr);

    QLineEdit* Text1;       // "Instrument Type"
    QLineEdit* Text2;       // "Lot Size"
    QPushButton* Command1;  // "&Save (F9)"
    QPushButton* Command2;  // "E&xit (Esc)"

    void Save();

private:
    Session& s_;
};

class SCRIPMAIN : public QWidget {
    Q_OBJECT
public:
    SCRIPMAIN(Session& s, QWidget* parent = nullptr);

    QLineEdit* Text1;  // "Scrip Code"
    QLineEdit* Text2;  // name
    QLineEdit* Text3;  // "Symbol"
    QLineEdit* Text4;  // "Series"
    QLineEdit* Text5;  // "ISIN Code"
    QLineEdit* Text6;  // "Variance %"
    QPushButton* Command1;  // "F4"
    QPushButton* Command2;  // save
    QPushButton* Command3;  // delete
    QPushButton* Command5;  // clear
    QPushButton* Command4;  // exit
    WindowOpener open_window;  // "Var Margin Import" opens varimp

    void showscrip();
    void ScripHelp();
    void Save();
    void Delete();
    void Clear();

private:
    Session& s_;
};

class RateEntry_New : public QWidget {
    Q_OBJECT
public:
    RateEntry_New(Session& s, QWidget* parent = nullptr);

    QLineEdit* Text2;       // "Trade Date"
    QComboBox* Combo1;      // "Index"
    QLineEdit* Text1;       // "Symbol"
    QPushButton* Command4;  // symbol pick list
    QCheckBox* Check1;      // "Remove Closing Price"
    QPushButton* Command1;  // "&Show"
    QPushButton* Command2;  // "&Update"
    QPushButton* Command3;  // "&Exit"
    QTableWidget* Grid1;

    void Show();
    void Update();

private:
    contracts::RateEntryFilter filter() const;
    Session& s_;
    std::vector<contracts::RateEntryRow> shown_;
};

}  // namespace tarvex::ui
