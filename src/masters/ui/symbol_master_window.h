// `SymbolMst` ("Symbol Master"): one FOINSTRUMENTS row per instrument type
// and symbol with its regular lot size and MTM percentage.
#pragma once

#include "common/session.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvex::ui {

class SymbolMst : public QWidget {
    Q_OBJECT
public:
    SymbolMst(Session& s, QWidget* parent = nullptr);

    QComboBox* Combo1;      // Index
    QLineEdit* Text1;       // Symbol
    QPushButton* Command1;  // symbol pick list
    QLineEdit* Text2;       // Regular Lot
    QLineEdit* Text3;       // MTM %
    QPushButton* Command2;  // "&Save"
    QPushButton* Command3;  // "&Refresh"
    QPushButton* Command4;  // "&Exit"

    void SymbolData(const std::string& type, const std::string& symbol);
    void Save();
    void Refresh();

private:
    Session& s_;
};

}  // namespace tarvex::ui
