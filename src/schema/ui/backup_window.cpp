/*
 * Builds the backup dialog and runs one pg_dump at a time from it. start checks the typed folder
 * and name, then builds the command on the window's thread through prepare_backup. It hands only
 * that command to a QThread running run_backup. A finished handler on the window then restores the
 * buttons, shows the status and log, and emits runFinished. running_ links these steps and blocks
 * a second start. view_log reads the log of an earlier backup straight from disk.
 */
#include "schema/ui/backup_window.h"

#include "common/ui/show_error.h"
#include "schema/tools/backup.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <memory>

namespace tarvex::schema::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

backup::backup(Session& s, QWidget* parent, std::string program)
    : QDialog(parent), s_(s), program_(std::move(program)) {
    setObjectName("backup");
    setWindowTitle("Backup of Database");
    auto* g = new QGridLayout(this);
    Text1 = new QLineEdit;
    Text1->setObjectName("Text1");
    Text2 = new QLineEdit;
    Text2->setObjectName("Text2");
    g->addWidget(new QLabel("Full path for backup file"), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(new QLabel("File Name (without Ext.)"), 1, 0);
    g->addWidget(Text2, 1, 1);
    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton("&Start");
    Command1->setObjectName("Command1");
    Command3 = new QPushButton("&View Log");
    Command3->setObjectName("Command3");
    // View Log becomes enabled once a backup has started.
    Command3->setEnabled(false);
    Command2 = new QPushButton("&Exit");
    Command2->setObjectName("Command2");
    for (auto* b : {Command1, Command3, Command2}) {
        // Turning auto-default off keeps Enter in a line edit from pressing a button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    g->addLayout(buttons, 2, 0, 1, 2);
    progress_ = new QProgressBar;
    progress_->setRange(0, 0);  // busy: pg_dump reports no count
    progress_->setVisible(false);
    status_ = new QLabel;
    status_->setObjectName("lblStatus");
    status_->setWordWrap(true);
    log_ = new QPlainTextEdit;
    log_->setObjectName("txtLog");
    log_->setReadOnly(true);
    g->addWidget(progress_, 3, 0, 1, 2);
    g->addWidget(status_, 4, 0, 1, 2);
    g->addWidget(log_, 5, 0, 1, 2);
    resize(640, 420);

    connect(Command1, &QPushButton::clicked, this, &backup::start);
    connect(Command3, &QPushButton::clicked, this, &backup::view_log);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void backup::start() {
    // A second click while a dump runs is ignored, and the button is also disabled below.
    if (running_) return;
    BackupInput in{.folder = Text1->text().toStdString(), .file_name = Text2->text().toStdString(),
                   .program = program_};
    // Refused input is shown as information, and the buttons and log are left untouched.
    if (auto refusal = check_backup_input(in)) {
        QMessageBox::information(this, "Information", q(*refusal));
        return;
    }
    BackupCommand cmd;
    try {
        // This can still fail after the input check, for example when the connection's parameters
        // can't be read.
        cmd = prepare_backup(s_, in);
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
        return;
    }
    Command3->setEnabled(true);
    running_ = true;
    Command1->setEnabled(false);
    progress_->setVisible(true);
    log_->clear();
    status_->setText(q("Backing up " + s_.user + " into " + cmd.dump.string() + " ..."));

    // The thread gets only the command; the window may be closed meanwhile.
    auto result = std::make_shared<BackupResult>();
    // Results come back through objects that the thread and the handler share, so neither depends
    // on the window outliving the thread.
    auto failure = std::make_shared<std::string>();
    // The lambda copies the command, so the thread reads no session and no widget.
    QThread* worker = QThread::create([cmd, result, failure] {
        try {
            *result = run_backup(cmd);
        } catch (const std::exception& e) {
            *failure = e.what();
        }
    });
    // The thread object deletes itself once it has finished.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // With the window as context, this handler runs on the window's thread and is dropped if the
    // window is destroyed first.
    connect(worker, &QThread::finished, this, [this, result, failure] {
        running_ = false;
        Command1->setEnabled(true);
        progress_->setVisible(false);
        // run_backup threw, so there is no exit status, and -1 is reported.
        if (!failure->empty()) {
            status_->setStyleSheet("color: red; font-weight: bold;");
            status_->setText(q("The backup could not be started: " + *failure));
            emit runFinished(-1);
            return;
        }
        log_->setPlainText(q(result->log_text));
        // An empty style sheet clears the red text left by an earlier failure.
        status_->setStyleSheet(result->ok() ? QString() : "color: red; font-weight: bold;");
        if (result->ok()) {
            status_->setText(q("Backup completed (exit status 0): " + result->dump.string()));
        } else {
            status_->setText(
                q("Backup FAILED (exit status " + std::to_string(result->exit_status) + "); see its log below."));
        }
        emit runFinished(result->exit_status);
    });
    worker->start();
}

void backup::view_log() {
    BackupInput in{.folder = Text1->text().toStdString(), .file_name = Text2->text().toStdString()};
    // The result is also empty when the typed input is refused, so both cases get the same
    // message.
    auto log = backup_log(in);
    if (!log) {
        QMessageBox::information(this, "Information", "Specified File Does not Exist");
        return;
    }
    QFile f(q(log->string()));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QMessageBox::information(this, "Information", "Specified File Does not Exist");
        return;
    }
    // The log is decoded with the local 8-bit encoding.
    log_->setPlainText(QString::fromLocal8Bit(f.readAll()));
}

}  // namespace tarvex::schema::ui
