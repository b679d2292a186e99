// The two menu-rights editors, both captioned "Security": FrmSecurity for
// the older scheme (three flags per user and caption, written at each
// click) and FrmSecurityNew for the newer one (five flags per row in a grid,
// saved per user and main menu). Both open the user window and the
// data-lock parameters (FrmSecurityPara).
#pragma once

#include "common/session.h"
#include "users/rights_editors.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvex::users::ui {

class FrmSecurity : public QDialog {
    Q_OBJECT
public:
    explicit FrmSecurity(Session& s, QWidget* parent = nullptr);

    QComboBox* CmbUserID;
    QTreeWidget* TrVw;
    QCheckBox *ChkEditDel, *ChkViewPrint, *ChkFullLock;
    QToolButton *Command1, *CmdSecurityTransfer, *CmdOk, *Command3, *Command2;
    QComboBox *CmbFrom, *CmbTo;

    void UserDisplay();
    void nodeClicked(QTreeWidgetItem* node);
    // Stores the three boxes for the chosen user and the selected caption.
    void SECUPDATE();
    void copySecurity();

private:
    enum class Layout { Compact, Full, Copy };
    void setLayoutMode(Layout l);
    void boxClicked(QCheckBox* box);
    Session& s_;
    QWidget* copy_panel_;
    std::string selected_menu_;  // text of the node clicked last
};

class FrmSecurityNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmSecurityNew(Session& s, QWidget* parent = nullptr);

    QComboBox *Combo1, *Combo2, *Combo3, *Combo4;
    QTableWidget* Grid1;
    QPushButton *Command2, *Command1, *Command3;
    QMenu* menu_pop;

    // Fills the grid with the user's rows of the main menu chosen in Combo2.
    void chooseMainMenu();
    void Save();
    void lockForAllUsers();
    void saveForAllUsers();
    void Proceed();
    // The grid row as stored: id, name, type and the five flags.
    RightsRow rowAt(int row) const;

private:
    void fillUsers(bool copy_boxes_too);
    void setRow(int row, const RightsRow& r);
    void cellChanged(int row, int col);
    void popUp(int row);
    Session& s_;
    bool spreading_ = false;
};

class FrmSecurityPara : public QDialog {
    Q_OBJECT
public:
    explicit FrmSecurityPara(Session& s, QWidget* parent = nullptr);

    QLineEdit* Text1;       // data lock date
    QComboBox* Combo1;      // LockDate Auto Update
    QComboBox* Combo2;      // lock days
    QPushButton* Command1;  // "Save(F9)"
    QPushButton* Command2;  // "Exit(Esc)"

    void Save();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Session& s_;
};

}  // namespace tarvex::users::ui
