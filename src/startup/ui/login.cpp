/*
 * The login dialog collects a user id and password, capitalises what is typed, and passes both to
 * startup::SignOn, keeping the result for whoever opened it. SignOnWiring is a QObject child of
 * the main window. It builds the menu bar and toolbar actions from the window registry, drives the
 * notice and batch-clock timers, and installs the main window's signOn and keyFileSignOn hooks. A
 * sign-on runs through the signOn hook: it creates a login dialog, then either shows it modally or
 * clicks Login directly for an unattended start, and applyRights sets menu and toolbar states from
 * the result. Signing off, from the menu or by closing the main window, stops the notice timer and
 * closes the task windows first.
 */
#include "startup/ui/login.h"

#include "app/main_window.h"
#include "app/menu_table.h"
#include "app/toolbar_rights.h"
#include "app/windows.h"
#include "common/ui/box_prompter.h"
#include "common/firm_variants.h"
#include "common/ui/show_error.h"
#include "schema/start_updation.h"
#include "startup/key_file.h"
#include "startup/ui/db_list.h"
#include "startup/ui/splash.h"
#include "users/passwords.h"
#include "users/ui/password_change_window.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include <fstream>

namespace tarvex::ui {

login::login(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("login");
    setWindowTitle(QString::fromStdString(startup::login_caption()));
    Label3 = new QLabel("User Login", this);
    Label3->setObjectName("Label3");
    Label1 = new QLabel("User Id", this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel("Password", this);
    Label2->setObjectName("Label2");
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setMaxLength(10);
    Text2 = new QLineEdit(this);
    Text2->setObjectName("Text2");
    Text2->setEchoMode(QLineEdit::Password);
    Text2->setMaxLength(20);
    Command2 = new QPushButton("&Login", this);
    Command2->setObjectName("Command2");
    Command1 = new QPushButton("&Exit", this);
    Command1->setObjectName("Command1");
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label3, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Text2, 2, 1);
    grid->addWidget(Command2, 3, 0);
    grid->addWidget(Command1, 3, 1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command2);
    setTabOrder(Command2, Command1);

    // Typed keys become capitals; values put in by the program stay as they are.
    for (QLineEdit* box : {Text1, Text2}) {
        // textEdited is emitted only for user edits, never for setText, so this handler does not
        // re-enter itself after rewriting the text.
        connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
            // setText moves the cursor to the end, so the old position is saved and restored;
            // otherwise typing in the middle of the box would jump to its end.
            int pos = box->cursorPosition();
            box->setText(QString::fromStdString(users::upper(t.toStdString())));
            box->setCursorPosition(pos);
        });
        // Both boxes go through eventFilter for Enter and focus-in handling.
        box->installEventFilter(this);
    }
    connect(Command2, &QPushButton::clicked, this, &login::signOn);
    // The connection is dropped before quitting, so Exit leaves no open session behind.
    connect(Command1, &QPushButton::clicked, this, [this] {
        s_.con.reset();
        reject();
        qApp->quit();
    });
}

// Return or Enter moves focus from the user id to the password, and from the password to Login.
// The key is consumed, so it goes no further and does not press any button on its own.
bool login::eventFilter(QObject* o, QEvent* e) {
    auto* box = qobject_cast<QLineEdit*>(o);
    if (box && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            (box == Text1 ? static_cast<QWidget*>(Text2) : Command2)->setFocus();
            return true;
        }
    }
    // On focus the whole text is selected, unless the firm variant keeps it. The selection is
    // deferred to the event loop so that it runs after the line edit's own focus handling, which
    // would otherwise undo it.
    if (box && e->type() == QEvent::FocusIn && !FirmVariants(s_.company.CompanyName).is(Variant::KeepBoxTextOnEntry))
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    return QDialog::eventFilter(o, e);
}

void login::readDbIni() {
    if (s_.IsCmdLineStart) return;
    const auto path = s_.program_folder / "db.ini";
    if (!std::filesystem::exists(path)) {
        // A missing db.ini is created empty, so later starts find the file and simply read nothing
        // from it.
        std::ofstream create(path);
        return;
    }
    std::ifstream in(path);
    std::string line1, line2;
    if (!std::getline(in, line1)) return;
    Text1->setText(QString::fromStdString(line1));
    if (!std::getline(in, line2)) {
        // A user id without a password line is not kept, and no sign-on is tried.
        Text1->clear();
        return;
    }
    Text2->setText(QString::fromStdString(line2));
    signOn();
}

void login::signOn() {
    BoxPrompter p(this);
    startup::SignOnInput in{Text1->text().toStdString(), Text2->text().toStdString(), startup::current_workstation(),
                            AutoLogin};
    try {
        // result_ is stored before the outcome is checked, so result() reflects the last attempt
        // even when it was refused.
        result_ = startup::SignOn(s_, in, app::menu_controls(), p);
    } catch (const std::exception& e) {
        // A thrown error is shown and the dialog stays open, while result_ keeps the previous
        // attempt.
        ShowError(this, e);
        return;
    }
    if (result_.outcome == startup::SignOnOutcome::SignedOn) {
        accept();
        return;
    }
    if (result_.outcome == startup::SignOnOutcome::InvalidCredentials) {
        // Wrong credentials keep the dialog open for another try, starting again at the user id.
        Text1->setFocus();
        return;
    }
    // Every other refusal ends the program; an expired password is changed
    // first, and the user signs on again with the new one.
    if (result_.outcome == startup::SignOnOutcome::PasswordExpired) {
        // The change window is prefilled with the expired account's id and this workstation's IP.
        users::ui::FrmPasswordChange change(s_, this);
        change.Text2->setText(QString::fromStdString(result_.expired_user_id));
        change.workstation_ip = in.workstation.ip;
        change.exec();
    }
    reject();
    qApp->exit(0);
}

namespace {

// The main window's share of the sign-on: window registry, task windows and
// the notice count.
class SignOnWiring : public QObject {
public:
    // registry_ is declared before windows_, so it already exists when windows_ is constructed
    // with it. The registry is then filled in the body.
    explicit SignOnWiring(Main& m) : QObject(&m), main_(m), windows_(m.session(), registry_, m.mdiArea(), &m) {
        app::register_all_windows(registry_);
    }

    void install() {
        app::build_main_menu(main_.menuBar(), registry_, [this](const app::MenuEntry& e) { trigger(e); });
        // Toolbar button n maps to toolbar_buttons()[n-1]; positions without an action are
        // skipped. An unavailable button is disabled and labelled, but its trigger is still
        // connected.
        for (int n = 1; n <= 10; ++n) {
            QAction* b = main_.toolbarButton(n);
            if (!b) continue;
            const bool available = registry_.has(app::toolbar_buttons()[size_t(n - 1)].opens);
            b->setProperty("tarvex_available", available);
            if (!available) {
                b->setEnabled(false);
                b->setToolTip("Not available yet");
            }
            connect(b, &QAction::triggered, this, [this, n] { windows_.open(app::toolbar_window(n, context())); });
        }
        // The notice is refreshed on every tenth timeout. Starting from 10, ticks 1 to 9 take the
        // countdown down to 1, and tick 10 reaches 0, refreshes the notice and resets the
        // countdown to 10.
        connect(main_.TradeTimer, &QTimer::timeout, this, [this] {
            if (--countdown_ > 0) return;
            countdown_ = 10;
            refreshNotice();
        });
        connect(main_.Timer1, &QTimer::timeout, this, [this] { batchClockTick(); });
        main_.installEventFilter(this);
        // Both hooks capture this. The object is a child of the main window, so it lives as long
        // as the window that calls them.
        main_.signOn = [this](Main&, const SignOnHandOver& h) { signOn(h); };
        main_.keyFileSignOn = [this](Main&, DbList& list) { return keyFile(list); };
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Closing the main window while signed on signs off without showing the database list
        // again.
        if (o == &main_ && e->type() == QEvent::Close && main_.session().login.signed_on) signOff(false);
        return QObject::eventFilter(o, e);
    }

private:
    app::CommandContext context() {
        Session& s = main_.session();
        return {s.company.CompanyName, soft_type_, s.login.NewSecurity};
    }

    // The notice is only read while connected. Any error is swallowed so that a timer tick never
    // raises a dialog.
    void refreshNotice() {
        try {
            if (main_.session().connected())
                main_.StatusPanel[3]->setText(QString::fromStdString(startup::bill_deletion_notice(main_.session())));
        } catch (const std::exception&) {
            // The notice waits for the next tick.
        }
    }

    void trigger(const app::MenuEntry& e) {
        Session& s = main_.session();
        BoxPrompter p(&main_);
        switch (e.kind) {
            case app::MenuKind::SignOff: signOff(true); return;
            case app::MenuKind::StartUpdation: {
                // The upgrade reports each failing step and its closing message itself.
                QApplication::setOverrideCursor(Qt::WaitCursor);
                try {
                    schema::StartUpdation(s, p);
                } catch (const std::exception& ex) {
                    ShowError(&main_, ex);
                }
                while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
                return;
            }
            // Every other menu entry opens the window chosen for it in the current company, soft
            // type and security scheme.
            default: windows_.open(app::choose_window(e, context()));
        }
    }

    void signOn(const SignOnHandOver& h) {
        Session& s = main_.session();
        auto* dlg = new login(s, &main_);
        // The dialog is not deleted on close, because its result is read after exec returns.
        dlg->setAttribute(Qt::WA_DeleteOnClose, false);
        dlg->Text1->setText(QString::fromStdString(h.user_id));
        dlg->Text2->setText(QString::fromStdString(h.password));
        // An unattended hand-over with a user id clicks Login without ever showing the dialog. An
        // unattended hand-over without a user id falls back to the interactive path.
        if (h.unattended && !h.user_id.empty()) {
            dlg->AutoLogin = true;
            dlg->Command2->click();
        } else {
            // With no user id handed over, db.ini is read once exec's event loop is running, so
            // its automatic sign-on happens inside the modal dialog.
            if (h.user_id.empty()) QTimer::singleShot(0, dlg, &login::readDbIni);
            dlg->exec();
        }
        const startup::SignOnResult r = dlg->result();
        delete dlg;
        // A refused or abandoned sign-on leaves the menus and toolbar as they were.
        if (r.outcome != startup::SignOnOutcome::SignedOn) return;
        applyRights(r);
    }

    void applyRights(const startup::SignOnResult& r) {
        Session& s = main_.session();
        QMenuBar* bar = main_.menuBar();
        soft_type_ = r.SoftType;
        app::reset_menu_states(bar);
        // Only a head-office sign-on applies the per-control menu_enabled map. Any other sign-on
        // hides the head-office menus and its toolbar button, and enables m_sttcal only when
        // ExchSttCalImp is not "I".
        if (r.head_office) {
            app::apply_menu_states(bar, r.menu_enabled);
        } else {
            app::hide_head_office_menus(bar);
            if (QAction* b8 = main_.toolbarButton(users::kHeadOfficeToolbarButton)) b8->setVisible(false);
            app::apply_menu_states(bar, {{"m_sttcal", r.ExchSttCalImp != "I"}});
        }
        app::apply_menu_states(bar, {{"Exit", true}});
        // AutoLoginDone only ever turns on. Once any sign-on reports it, it stays true.
        main_.AutoLoginDone = main_.AutoLoginDone || r.AutoLoginDone;
        main_.StatusPanel[2]->setText(QString::fromStdString("User ID : " + users::upper(s.login.LoginUserId)));
        main_.setWindowTitle(QString::fromStdString(startup::main_caption(r.SoftType)));
        try {
            // A failure in the toolbar rights is shown, but the sign-on still completes.
            app::apply_toolbar_rights([this](int n) { return main_.toolbarButton(n); }, app::ToolBar_Setting(s));
        } catch (const std::exception& e) {
            ShowError(&main_, e);
        }
        // The notice is refreshed at once rather than waiting ten timer ticks.
        refreshNotice();
        exchange_ = r.exchange;
        links_ = r.links;
        if (r.batch_clock) startBatchClock();
    }

    // The batch-process clock runs on the batch workstation from its
    // sign-on; no batch task is set for the batch time, so the clock stops
    // there.
    void startBatchClock() {
        // Without a splash window the clock still starts; only its display is skipped.
        if (FrmAboutNew* about = main_.splash()) {
            for (QWidget* w : std::initializer_list<QWidget*>{about->Label13, about->Label14, about->Text1,
                                                              about->Text2, about->Text3, about->Text4})
                w->setVisible(true);
            about->Text4->setText(QString::fromStdString(exchange_.ExchBatchTime));
        }
        main_.Timer1->start();
    }

    void batchClockTick() {
        // The current time goes in as "hh:mm:ss" together with the batch time; the returned parts
        // are shown, and the clock stops once due is set.
        const auto t = startup::batch_clock_tick(QTime::currentTime().toString("hh:mm:ss").toStdString(),
                                                 exchange_.ExchBatchTime);
        if (FrmAboutNew* about = main_.splash()) {
            about->Text1->setText(QString::fromStdString(t.hour));
            about->Text2->setText(QString::fromStdString(t.minute));
            about->Text3->setText(QString::fromStdString(t.second));
        }
        if (t.due) main_.Timer1->stop();
    }

    void signOff(bool show_list) {
        // The notice timer is stopped and the task windows closed before the session signs off. An
        // error during sign-off is shown, and the list is still shown afterwards.
        main_.TradeTimer->stop();
        windows_.close_all();
        try {
            startup::SignOff(main_.session());
        } catch (const std::exception& e) {
            ShowError(&main_, e);
        }
        if (show_list) main_.showDbList();
    }

    // Returning false lets the database list go on by hand. That happens when Key.txt is missing,
    // when its record is not usable for this workstation's IP, when no row matches, or when
    // reading fails.
    bool keyFile(DbList& list) {
        const auto path = main_.programFolder() / "Key.txt";
        if (!std::filesystem::exists(path)) return false;
        try {
            startup::KeyFileRecord r = startup::read_key_file(path);
            if (!startup::key_record_usable(r, startup::current_workstation().ip)) return false;
            Session& s = main_.session();
            // The owner and database are stored in the session before the row lookup, so they stay
            // set even when no row matches.
            s.user = r.owner;
            s.COMDB = r.database;
            auto row = startup::find_key_file_row(r, list.rows());
            if (!row) return false;
            list.keyFileUserId = r.user_id;
            list.keyFilePassword = r.password;
            list.Grid1->setCurrentCell(int(*row), 1);
            // The click is queued, so the list's connect runs only after this hook has returned
            // true.
            QTimer::singleShot(0, list.Command2, &QPushButton::click);
            return true;
        } catch (const std::exception& e) {
            QMessageBox::information(&list, "Tarvex", QString::fromUtf8(e.what()));
            return false;
        }
    }

    Main& main_;
    app::WindowRegistry registry_;
    app::TaskWindows windows_;
    // "BR" is the soft type until the first successful sign-on replaces it.
    std::string soft_type_ = "BR";
    ExchangeSettings exchange_;  // of NFO, loaded at sign-on
    DatabaseLinks links_;
    int countdown_ = 10;
};

}  // namespace

// The wiring is parented to the main window, which frees it; nothing here keeps or deletes the
// pointer.
void install_sign_on(Main& main) { (new SignOnWiring(main))->install(); }

}  // namespace tarvex::ui
