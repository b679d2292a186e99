// `ContRateUpd` ("Contracts Without Closing Rates"): the contracts traded on
// a date without a closing price, and the rates the operator types. Bill
// posting calls Run() and goes on only when V_Continue is true: no futures
// contract of the date and exchange is left without a rate.
#pragma once

#include "common/session.h"
#include "masters/contracts/closing_rates.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvex::ui {

class ContRateUpd : public QDialog {
    Q_OBJECT
public:
    ContRateUpd(Session& s, const contracts::ClosingRateRequest& req, QWidget* parent = nullptr);

    static bool Run(Session& s, const contracts::ClosingRateRequest& req, QWidget* parent);

    QLineEdit* Text2;   // "Date"
    QComboBox* Combo1;  // "Exchange"
    QPushButton* Command1;  // "Save(F9)"
    QPushButton* Command2;  // "Exit(Esc)"
    QTableWidget* Grid1;

    void ShowList();
    void Save();
    bool V_Continue = false;

private:
    contracts::ClosingRateRequest request() const;
    Session& s_;
    std::vector<contracts::MissingRateRow> listed_;
};

}  // namespace tarvex::ui
