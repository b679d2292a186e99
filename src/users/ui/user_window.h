// "Create New User" (FrmCreateUser): users added, changed and deleted, their
// sign-on restrictions and unlock days, and the company's data lock date.
// From it open the account-group rights of the user shown (GroupHelpNew,
// GroupHelp_Opbal) and the client-master field rights (Clntsec).
#pragma once

#include "common/session.h"
#include "users/account_rights.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tarvex::users::ui {

class FrmCreateUser : public QDialog {
    Q_OBJECT
public:
    explicit FrmCreateUser(Session& s, QWidget* parent = nullptr);

    QLineEdit *TxtLogonName, *TxtUserName, *TxtPassword;
    QComboBox *Combo1, *Combo2;  // Multi Login, Active Exch
    QLineEdit *Text1, *Text4, *Text5, *Text6, *Text2, *Text3;
    QCheckBox* Check1;
    QPushButton *Command1, *Command2, *Command3, *Command7, *Command5, *Command6;
    QToolButton* Command4;

    // The user fields back to their reset values; login name and data lock
    // date stay.
    void REF();
    void lookUp();
    void Save();
    void Delete();
    void Change();

private:
    void showUserLockDate();
    void pickGroup();
    Session& s_;
};

// The account groups a user may use (GroupHelpNew: vouchers) or enter
// opening balances for (GroupHelp_Opbal). The user is the login name of the
// user window, read when the window opens and again when it saves.
class GroupRightsWindow : public QDialog {
    Q_OBJECT
public:
    GroupRightsWindow(Session& s, GroupRightsTable table, std::function<std::string()> login_name,
                      QWidget* parent = nullptr);

    QTableWidget* Grid1;
    QCheckBox* Check1;      // "Select All"
    QPushButton* Command1;  // Save
    QPushButton* Command2;  // "Exit(Esc)"

    void Save();

private:
    Session& s_;
    GroupRightsTable table_;
    std::function<std::string()> login_name_;
};

class GroupHelpNew : public GroupRightsWindow {
    Q_OBJECT
public:
    GroupHelpNew(Session& s, std::function<std::string()> login_name, QWidget* parent = nullptr);
};

class GroupHelp_Opbal : public GroupRightsWindow {
    Q_OBJECT
public:
    GroupHelp_Opbal(Session& s, std::function<std::string()> login_name, QWidget* parent = nullptr);
};

// "Client Master Sec": the client-master field rights of one user, saved
// as one row, and copied to another user or to every user.
class Clntsec : public QDialog {
    Q_OBJECT
public:
    explicit Clntsec(Session& s, QWidget* parent = nullptr);

    QComboBox* Combo1;      // user
    QPushButton* Command1;  // "Save"
    QPushButton* Command2;  // "Exit(Esc)"
    QCheckBox* Check1;      // "Select All"
    QTableWidget* Grid1;
    QComboBox *Combo3, *Combo4;  // copy from, to
    QPushButton* Command3;       // "Proceed"

    // The chosen user's ticks into the grid.
    void CLNTSEC_DETAIL();
    void Save();
    void Proceed();

private:
    Session& s_;
};

}  // namespace tarvex::users::ui
