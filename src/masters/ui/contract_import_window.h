// The window `contimp` ("Contract Master Import"): reads its fields into a
// ContractImportInput, runs the import, and keeps the double-contract panel.
#pragma once

#include "common/session.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvex::ui {

class contimp : public QWidget {
    Q_OBJECT
public:
    contimp(Session& s, const QString& main_exchange, QWidget* parent = nullptr);

    QLineEdit* Text1;   // "Date"
    QComboBox* Combo1;  // "Exchange"
    QLineEdit* Text2;   // "File"
    QPushButton* Command1;
    QLineEdit* Text3;   // "Records"
    QCheckBox* Check1;  // "Using Loader"
    QCheckBox* Check2;  // "New BSEFO File EQD_CODDMMYY.CSV"
    QCheckBox* Check3;  // "New F_CN01_BSE_DDMMYYYY.CSV"
    QCheckBox* Check4;  // "ICCL BSE SYMBOL"
    QPushButton* Command2;  // "Import(F9)"
    QPushButton* Command3;  // "Exit(Esc)"
    QComboBox* Combo2;  // double-contract exchange
    QLineEdit* Text4;   // "Expiry Date >="
    QPushButton* Command4;  // "Show"
    QPushButton* Command5;  // "Delete"
    QTableWidget* Grid2;

    void Import();
    void ShowDoubles();
    void DeleteDoubles();

private:
    Session& s_;
};

}  // namespace tarvex::ui
