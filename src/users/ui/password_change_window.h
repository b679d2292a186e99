// "Password Change ": a user replaces their own password. Opened from the
// menu for the signed-on user, or by the sign-on for a user whose password
// has expired (the sign-on fills the User Id box first).
#pragma once

#include "common/session.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tarvex::users::ui {

class FrmPasswordChange : public QDialog {
    Q_OBJECT
public:
    explicit FrmPasswordChange(Session& s, QWidget* parent = nullptr);

    QLineEdit* Text2;     // user id, not editable
    QLineEdit* OldPass;
    QLineEdit* NewPass;
    QLineEdit* ConfPass;
    QPushButton* Command1;  // "Save(F9)"
    QPushButton* Command3;  // "Exit(Esc)"
    // The workstation written to the password history; the signed-on
    // user's when empty.
    std::string workstation_ip;

    void Save();

private:
    Session& s_;
};

}  // namespace tarvex::users::ui
