// `expupdate` ("Expiry Update"): moves an expiry date of an exchange, or of
// one symbol, through every table that holds it. The step that runs shows
// under "Working File :".
#pragma once

#include "common/session.h"
#include "masters/ui/contract_ui_support.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvex::ui {

class expupdate : public QWidget {
    Q_OBJECT
public:
    expupdate(Session& s, const QString& main_exchange, QWidget* parent = nullptr);

    QComboBox* Combo1;  // "Exchange"
    QLineEdit* Text5;   // "Old Expiry Date"
    QLineEdit* Text6;   // "New Expiry Date"
    QLineEdit* Text7;   // "Symbol"
    QPushButton* Command1;  // "&Update"
    QPushButton* Command2;  // "&Exit"
    QPushButton* Command3;  // "Click here for Backup"
    QLabel* Label10;        // "Working File :"
    QLabel* Label11;        // the step

    // Opens the backup ("backup") and duplicate-deletion ("dup") windows.
    WindowOpener open_window;

    void Update();

private:
    Session& s_;
};

}  // namespace tarvex::ui
