// The database list `DbList` ("Financial Year Selection"): the companies of
// dblist.dbl; choosing one connects, opens the company and hands over to the
// sign-on.
#pragma once

#include "startup/startup.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
class QLabel;

namespace tarvex::ui {

class Main;

class DbList : public QDialog {
    Q_OBJECT
public:
    explicit DbList(Main& main);

    QLabel* Label1;
    QTableWidget* Grid1;
    QPushButton* Command1;  // "&Exit"
    QPushButton* Command2;  // connect to the current row (target of queued clicks)
    QPushButton* Command3;  // key-file check (target of queued clicks)

    // Connects to the current row and opens the company. Returns false when it
    // failed (the failure was shown and the window stays).
    bool LoginCode();
    // The key-file sign-on leaves its user id and password here for the hand-over.
    std::string keyFileUserId, keyFilePassword;
    const std::vector<DbListRow>& rows() const { return rows_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void chooseRow();
    Main& main_;
    std::vector<DbListRow> rows_;
};

}  // namespace tarvex::ui
