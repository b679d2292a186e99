// "Backup of Database" (backup): the schema owner's objects and data dumped
// by pg_dump into "<folder>/<name>.dat", its messages into "<name>.log".
//
// The dump runs on a thread of its own so the window stays responsive; a
// busy bar shows while it runs, and its exit status and log are shown when
// it ends. Start stays disabled while a dump of this window runs. Closing
// the window does not stop a running dump.
#pragma once

#include "common/session.h"

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tarvex::schema::ui {

class backup : public QDialog {
    Q_OBJECT
public:
    // `program`: the pg_dump to run, found through the search path.
    explicit backup(Session& s, QWidget* parent = nullptr, std::string program = "pg_dump");
    bool running() const { return running_; }

signals:
    // A dump ended: its exit status, -1 when it could not be started.
    void runFinished(int exit_status);

private:
    void start();
    void view_log();
    Session& s_;
    std::string program_;
    bool running_ = false;
    QLineEdit *Text1, *Text2;
    QPushButton *Command1, *Command3, *Command2;
    QProgressBar* progress_;
    QLabel* status_;
    QPlainTextEdit* log_;
};

}  // namespace tarvex::schema::ui
