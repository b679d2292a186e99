// The sign-on window `login` and the wiring of sign-on, menus, toolbar
// rights, the status notice and sign-off into the main window.
#pragma once

#include "startup/signon.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvex::ui {

class Main;

class login : public QDialog {
    Q_OBJECT
public:
    explicit login(Session& s, QWidget* parent = nullptr);

    QLineEdit* Text1;      // user id
    QLineEdit* Text2;      // password
    QPushButton* Command2; // "&Login"
    QPushButton* Command1; // "&Exit"
    QLabel *Label3, *Label1, *Label2;
    bool AutoLogin = false;

    // The outcome of the last sign-on run from this window.
    const startup::SignOnResult& result() const { return result_; }
    // Reads db.ini of the program folder into the boxes and signs on when it
    // holds both lines (not on a command-line start).
    void readDbIni();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void signOn();
    Session& s_;
    startup::SignOnResult result_;
};

// Builds the main window's menu bar from the menu table, connects the
// toolbar, the notice timer, "E&xit" and closing to their work, and sets the
// sign-on and key-file hooks of the main window and database list.
void install_sign_on(Main& main);

}  // namespace tarvex::ui
