// "Day Debtors / Creditors List" (dayDRCRLIST): the window of the reports
// menu whose controls have no actions yet; it shows its buttons, its filter
// label and its "&Options" menu and does nothing with them.
#pragma once

#include <QWidget>

namespace tarvex::users::ui {

class dayDRCRLIST : public QWidget {
    Q_OBJECT
public:
    explicit dayDRCRLIST(QWidget* parent = nullptr);
};

}  // namespace tarvex::users::ui
