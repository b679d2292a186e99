/*
 * Shows the financial-year selection dialog, which lists the rows of dblist.dbl. Choosing one, by
 * click, Enter or a queued start-up click, connects to its database, runs the start-up schema
 * additions, loads the company, checks the version, then closes and hands the sign-on credentials
 * to Main's signOn callback. Command2 and Command3 are hidden buttons used as triggers: Command2
 * runs chooseRow and Command3 calls Main's keyFileSignOn. Most errors are shown and the dialog
 * stays for another choice; a failed connection on every account and a too-old program exit the
 * application with code 1.
 */
#include "startup/ui/db_list.h"

#include "app/main_window.h"
#include "common/ui/show_error.h"
#include "schema/later/start_up_additions.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvex::ui {

DbList::DbList(Main& main) : QDialog(&main), main_(main) {
    setObjectName("DbList");
    setWindowTitle("Financial Year Selection");
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel("Financial Year Selection", this);
    Label1->setObjectName("Label1");
    Grid1 = new QTableWidget(this);
    Grid1->setObjectName("Grid1");
    Grid1->setColumnCount(5);
    Grid1->setHorizontalHeaderLabels({"", "", "Company Name", "Database", "DB User"});
    // Column 0 is hidden and column 1 is a narrow empty column, which is the cell made current
    // after filling.
    Grid1->setColumnHidden(0, true);
    Grid1->setColumnWidth(1, 27);
    Grid1->setColumnWidth(2, 247);
    Grid1->setColumnWidth(3, 110);
    Grid1->setColumnWidth(4, 90);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->setVisible(false);
    Command1 = new QPushButton("&Exit", this);
    Command1->setObjectName("Command1");
    Command2 = new QPushButton(this);
    Command2->setObjectName("Command2");
    Command2->setVisible(false);
    Command3 = new QPushButton(this);
    Command3->setObjectName("Command3");
    Command3->setVisible(false);
    Command3->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(Label1);
    layout->addWidget(Grid1);
    layout->addWidget(Command1, 0, Qt::AlignRight);
    resize(520, 320);

    // Exit quits the whole application, not only the dialog.
    connect(Command1, &QPushButton::clicked, qApp, &QApplication::quit);
    connect(Command2, &QPushButton::clicked, this, &DbList::chooseRow);
    // Does nothing unless Main supplies keyFileSignOn. LoginCode later reads keyFileUserId and
    // keyFilePassword, which the dialog itself only clears.
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (main_.keyFileSignOn) main_.keyFileSignOn(main_, *this);
    });
    // A single click on any cell chooses that row at once.
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int, int) { Command2->click(); });

    try {
        rows_ = ReadDbList(main_.programFolder() / "dblist.dbl");
    } catch (const std::exception& e) {
        // The window stays, with nothing to choose, and says what is wrong.
        QTimer::singleShot(0, this, [this, msg = QString::fromUtf8(e.what())] {
            QMessageBox::information(this, "Validate", msg);
        });
        // Returning before the grid is filled leaves rows_ empty, so LoginCode's bounds check
        // refuses every choice.
        return;
    }
    Grid1->setRowCount(int(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r) {
        Grid1->setItem(r, 2, new QTableWidgetItem(QString::fromStdString(rows_[size_t(r)].company)));
        Grid1->setItem(r, 3, new QTableWidgetItem(QString::fromStdString(rows_[size_t(r)].database)));
        Grid1->setItem(r, 4, new QTableWidgetItem(QString::fromStdString(rows_[size_t(r)].owner)));
    }
    Grid1->setCurrentCell(0, 1);

    // Queued clicks run once the window is on the screen.
    if (main_.session().IsCmdLineStart) {
        // A command-line start chooses without waiting for the user; the row is ignored in that
        // case because LoginCode uses the session's values.
        QTimer::singleShot(0, Command2, &QPushButton::click);
        QTimer::singleShot(0, Command3, &QPushButton::click);
    } else if (!main_.AutoLoginDone) {
        // In an interactive start, the key-file sign-on is tried only when Main has not already
        // signed on automatically.
        QTimer::singleShot(0, Command3, &QPushButton::click);
    }
}

void DbList::keyPressEvent(QKeyEvent* e) {
    // Return and Enter choose the current row instead of taking the dialog's default action.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Command2->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void DbList::chooseRow() {
    // A hidden dialog acts only during a command-line start, whose queued click may arrive before
    // the dialog is shown.
    if (!isVisible() && !main_.session().IsCmdLineStart) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoginCode();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

bool DbList::LoginCode() {
    Session& s = main_.session();
    // A command-line start uses the session's COMDB and user as they stand, without OwnerOfRow's
    // upper-casing.
    std::string data_source = s.COMDB, owner = s.user;
    if (!s.IsCmdLineStart) {
        int r = Grid1->currentRow();
        // No current row, or an empty list after a read failure, chooses nothing.
        if (r < 0 || r >= int(rows_.size())) return false;
        owner = OwnerOfRow(rows_[size_t(r)]);
        data_source = rows_[size_t(r)].database;
    }
    try {
        ConnectSession(s, main_.settings(), data_source, owner);
        schema::RunStartUpAdditions(s);
        CompanyOpening opening = LoadCompany(s);
        main_.companyOpened(opening);
        // Runs after companyOpened, so the main window already shows the company when the
        // old-program message appears.
        if (CheckVersion(s) == VersionOutcome::ProgramTooOld) {
            QMessageBox::information(this, "Validate", "You are Running Old File,plz Update new Version File!");
            std::string url = main_.settings().value("UPDATE_URL");
            if (!url.empty()) QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
            // Ends the event loop with code 1 and returns false, so no sign-on follows.
            qApp->exit(1);
            return false;
        }
    } catch (const UnableToConnect& e) {
        QMessageBox::information(this, "Validate", e.what());
        qApp->exit(1);
        return false;
    } catch (const std::exception& e) {
        // Any other failure is shown and the dialog stays open for another row.
        ShowError(this, e);
        return false;
    }
    // Set only once connection, company and version have all succeeded.
    main_.log = true;

    SignOnHandOver handover;
    if (s.IsCmdLineStart) {
        handover = {main_.commandLine().LoginUserId, main_.commandLine().CmdLinePassword, true};
    } else {
        // Key-file credentials are used once and then cleared; the automatic flag is true only
        // when a key-file id was given.
        handover = {keyFileUserId, keyFilePassword, !keyFileUserId.empty()};
        keyFileUserId.clear();
        keyFilePassword.clear();
    }
    hide();
    Main& main = main_;
    close();
    // The callback is reached through a local reference taken before close(), not through the
    // dialog's member.
    if (main.signOn) main.signOn(main, handover);
    return true;
}

}  // namespace tarvex::ui
