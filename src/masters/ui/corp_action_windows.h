// The corporate-action windows: `Adjusment_Symbol` ("Symbol Close", the
// position files and their booking), `FOAdjustment` ("Adjustment on F&O
// COntracts", a factor adjustment) and `FOSymbolChng` ("F&O Symbol Change").
// Each reads its fields into the operation's input and reports the outcome.
#pragma once

#include "common/session.h"
#include "masters/ui/contract_ui_support.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvex::contracts {
struct SymbolCloseInput;
struct AdjustmentInput;
struct SymbolChangeInput;
}  // namespace tarvex::contracts

namespace tarvex::ui {

class Adjusment_Symbol : public QWidget {
    Q_OBJECT
public:
    Adjusment_Symbol(Session& s, QWidget* parent = nullptr);

    QComboBox* Combo2;      // "Import Type"
    QLineEdit* Text4;       // "SYMBOL"
    QPushButton* Command5;  // symbol pick list
    QComboBox* Combo1;      // exchange
    QLineEdit* Text1;       // "Trade Date"
    QLineEdit* Text3;       // "Existing Name"
    QPushButton* Command1;
    QLineEdit* Text5;       // "Adjusted"
    QPushButton* Command6;
    QLineEdit* Text6;       // "Rate Date"
    QPushButton* Command3;  // "Import"
    QPushButton* Command2;  // "Show"
    QPushButton* Command4;  // "Exit(Esc)"
    QTableWidget* Grid1;

    contracts::SymbolCloseInput input() const;
    void Import();
    void showdata();

private:
    Session& s_;
};

class FOAdjustment : public QWidget {
    Q_OBJECT
public:
    FOAdjustment(Session& s, const QString& main_exchange, QWidget* parent = nullptr);

    QComboBox* Combo4;  // "Exchange"
    QLineEdit* Text1;   // "Adjustment Effective Date"
    QLineEdit* Text2;   // "Adjustment EX Date(B/F Sauda)"
    QLineEdit* Text3;   // strike/price factor
    QComboBox* Combo1;  // its operation
    QLineEdit* Text4;   // quantity factor
    QComboBox* Combo2;  // its operation
    QLineEdit* Text5;   // "Old Lot Size"
    QComboBox* Combo3;  // "Instrument Name"
    QLineEdit* Text6;   // "New Lot Size"
    QComboBox* Combo5;
    QLineEdit* Text7;   // "New Lot Size 2"
    QComboBox* Combo6;
    QLineEdit* Text8;   // "New Lot Size 3"
    QComboBox* Combo7;
    QCheckBox* Check2;  // "Custodian Trades Only"
    QCheckBox* Check1;  // "Cancel Transfer"
    QPushButton* Command1;  // "Proceed(F9)"
    QPushButton* Command2;  // "Exit(Esc)"

    contracts::AdjustmentInput input() const;
    void Proceed();
    // The expiry lists from the first (0), second (1) or third (2) on.
    void FillExpiries(int from);

private:
    Session& s_;
};

class FOSymbolChng : public QWidget {
    Q_OBJECT
public:
    FOSymbolChng(Session& s, const QString& main_exchange, QWidget* parent = nullptr);

    QComboBox* Combo5;  // "Exchange"
    QLineEdit* Text1;   // "Adjustment Effective Date"
    QComboBox* Combo3;  // old symbol
    QLineEdit* Text2;   // "Adjustment EX Date(B/F Sauda)"
    QComboBox* Combo4;  // new symbol
    QLineEdit* Text3;
    QComboBox* Combo1;
    QLineEdit* Text4;
    QComboBox* Combo2;
    QCheckBox* Check2;  // "Custodian Trades"
    QCheckBox* Check1;  // "Cancel Transfer"
    QPushButton* Command1;  // "Proceed(F9)"
    QPushButton* Command2;  // "Exit(Esc)"

    contracts::SymbolChangeInput input() const;
    void Proceed();
    // "Adjustment Symbol File": the one Symbol Close window.
    void OpenSymbolClose();

private:
    Session& s_;
    QPointer<Adjusment_Symbol> symbol_close_;
};

}  // namespace tarvex::ui
