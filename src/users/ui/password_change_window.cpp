/*
 * Lays out the password change dialog and hands its four boxes to change_password, which decides
 * the outcome and talks to the user through a BoxPrompter. Save runs from both the button and the
 * F9 menu action. A successful change accepts the dialog. A refused one either empties the
 * password boxes or moves focus back to the new password, as the result and the lengths ask. The
 * Exit button and the Exit menu action reject the dialog.
 */
#include "users/ui/password_change_window.h"

#include "common/ui/box_prompter.h"
#include "common/ui/show_error.h"
#include "users/password_change.h"
#include "users/passwords.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace tarvex::users::ui {

namespace {

// A password-echo box whose mask character is set through a style-sheet property, given as the
// character's code point. The old password masks with '*', the new ones with 'x'.
QLineEdit* password_box(const char* name, QChar mask, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QString("QLineEdit { lineedit-password-character: %1; }").arg(mask.unicode()));
    return e;
}

}  // namespace

FrmPasswordChange::FrmPasswordChange(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("FrmPasswordChange");
    setWindowTitle("Password Change ");
    Text2 = new QLineEdit(this);
    Text2->setObjectName("Text2");
    Text2->setReadOnly(true);
    Text2->setFocusPolicy(Qt::NoFocus);
    OldPass = password_box("OldPass", '*', this);
    NewPass = password_box("NewPass", 'x', this);
    ConfPass = password_box("ConfPass", 'x', this);
    Command1 = new QPushButton("Save(F9)", this);
    Command1->setObjectName("Command1");
    // Auto-default is off on both buttons, so pressing Enter in a password box does not press Save
    // by itself.
    Command1->setAutoDefault(false);
    Command3 = new QPushButton("Exit(Esc)", this);
    Command3->setObjectName("Command3");
    Command3->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    auto* bar = new QMenuBar(this);
    grid->setMenuBar(bar);
    QMenu* options = bar->addMenu("&Options");
    QAction* save = options->addAction("Save");
    save->setShortcut(Qt::Key_F9);
    QAction* exit = options->addAction("Exit");
    int row = 0;
    for (auto [label, box] : {std::pair{"User Id", Text2}, {"Old Password", OldPass}, {"New Password", NewPass},
                              {"Confirm Password", ConfPass}}) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(box, row++, 1);
    }
    grid->addWidget(Command1, row, 0);
    grid->addWidget(Command3, row, 1);
    // The tab order skips the read-only user id box, which takes no focus at all.
    setTabOrder(OldPass, NewPass);
    setTabOrder(NewPass, ConfPass);
    setTabOrder(ConfPass, Command1);
    setTabOrder(Command1, Command3);

    connect(Command1, &QPushButton::clicked, this, &FrmPasswordChange::Save);
    connect(save, &QAction::triggered, this, &FrmPasswordChange::Save);
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);
    connect(exit, &QAction::triggered, this, &QDialog::reject);

    // The box shows the session's sign-on id upper-cased, and Save passes exactly what this box
    // holds.
    Text2->setText(QString::fromStdString(upper(s_.login.LoginUserId)));
    OldPass->setFocus();
}

void FrmPasswordChange::Save() {
    tarvex::ui::BoxPrompter p(this);
    PasswordChangeInput in{Text2->text().toStdString(), OldPass->text().toStdString(), NewPass->text().toStdString(),
                           ConfPass->text().toStdString(), workstation_ip};
    try {
        const PasswordChangeResult r = change_password(s_, in, p);
        if (r.changed) {
            accept();
            return;
        }
        if (r.clear_password_boxes) {
            OldPass->clear();
            NewPass->clear();
            ConfPass->clear();
        } else if (!in.new_password.empty() && !in.confirm_password.empty() && (in.new_password.size() < 5 || in.new_password.size() > 8)) {
            NewPass->setFocus();
        }
    } catch (const std::exception& e) {
        tarvex::ui::ShowError(this, e);
    }
}

}  // namespace tarvex::users::ui
