/*
 * Builds the user maintenance dialog and the windows it opens: two account-group rights lists and
 * the client-field rights grid. FrmCreateUser looks a user up when the login name box is left,
 * fills its boxes from the stored fields or from the reset defaults, and writes them back on Save;
 * REF is the shared reset. GroupRightsWindow holds the tick grid and save logic, and its two
 * subclasses differ only in table, title and menu. Clntsec shows a fixed row per client field
 * right and reloads the ticks whenever its user changes. Every stored read or write is wrapped so
 * an exception shows in an error box.
 */
#include "users/ui/user_window.h"

#include "common/ui/box_prompter.h"
#include "common/ui/form_controls.h"
#include "common/ui/show_error.h"
#include "masters/ui/params_prompter.h"
#include "users/passwords.h"
#include "users/rights_editors.h"
#include "users/ui/admin_guard.h"
#include "users/ui/widgets.h"
#include "users/user_maintenance.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::users::ui {

using masters::ui::enter_moves_on;
using masters::ui::q;
using masters::ui::text_of;
using masters::ui::upper_as_typed;
using tarvex::ui::BoxPrompter;
using tarvex::ui::ShowCurrentError;

namespace {

QLineEdit* whole_number_box(const char* name) {
    auto* e = named(new QLineEdit, name);
    // Accepts nothing or up to three digits, so 0 to 999.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), e));
    return e;
}

// Column 0 of the tick grids holds the check box.
bool ticked(const QTableWidget* grid, int row) { return is_ticked(grid, row, 0); }

// "Select All": every row that has a code takes the box's state.
void tick_all(QTableWidget* grid, bool on) {
    // Rows with a missing or empty code in column 1 are left as they are.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 1) && !grid->item(r, 1)->text().isEmpty()) grid->item(r, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QTableWidget* tick_grid(const QStringList& headers) {
    // Column 0 is a narrow tick column and the last column stretches. The object name is Grid1 in
    // whichever window uses the grid.
    auto* g = named(new QTableWidget(0, int(headers.size())), "Grid1");
    g->setHorizontalHeaderLabels(headers);
    g->verticalHeader()->hide();
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setColumnWidth(0, 30);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

}  // namespace

// --- FrmCreateUser

FrmCreateUser::FrmCreateUser(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("FrmCreateUser");
    setWindowTitle("Create New User");
    TxtLogonName = named(new QLineEdit, "TxtLogonName");
    // Login names are limited to 10 characters. Passwords are limited to 8 and upper-cased as
    // typed, and Enter moves on from the password box.
    TxtLogonName->setMaxLength(10);
    TxtUserName = named(new QLineEdit, "TxtUserName");
    TxtPassword = named(new QLineEdit, "TxtPassword");
    TxtPassword->setEchoMode(QLineEdit::Password);
    TxtPassword->setMaxLength(8);
    upper_as_typed(TxtPassword);
    enter_moves_on(TxtPassword, this);
    Combo1 = list_of("Combo1", {"Y", "N"});
    Text1 = named(new QLineEdit, "Text1");
    Text1->setMaxLength(100);
    Combo2 = list_of("Combo2", {"ALL", "FO", "COM"});
    Text4 = whole_number_box("Text4");
    Text5 = named(new QLineEdit, "Text5");
    Text6 = named(new QLineEdit, "Text6");
    // The user's own lock date is computed from Data Lock Date and Unlock Days, so it cannot be
    // typed.
    Text6->setReadOnly(true);
    Text2 = whole_number_box("Text2");
    Text3 = named(new QLineEdit, "Text3");
    Text3->setMaxLength(35);
    Check1 = named(new QCheckBox("Unlock For All Groups"), "Check1");
    Command4 = named(new QToolButton, "Command4");
    Command4->setText("...");
    Command4->setToolTip("Group Help");
    Command1 = button("Command1", "Save(F9)");
    Command2 = button("Command2", "Delete(Ctr+D)");
    Command3 = button("Command3", "Exit(Esc)");
    Command7 = button("Command7", "Change");
    Command5 = button("Command5", "Active Balance Sheet Head for Voucher Entry/Edit");
    Command5->setToolTip("Group Help");
    Command6 = button("Command6", "Active Balance Sheet Head For Opening Balance.");
    Command6->setToolTip("Group Help");

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu* options = bar->addMenu("&Options");
    QAction* m_save = named(options->addAction("Save"), "m_save");
    m_save->setShortcut(Qt::Key_F9);
    QAction* m_delete = named(options->addAction("Delete"), "m_delete");
    m_delete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    QAction* m_exit = named(options->addAction("Exit"), "m_exit");
    QAction* clse = named(bar->addAction("Client Master Sec"), "clse");

    auto* g = new QGridLayout;
    int row = 0;
    // add puts a label, its box and an optional third widget on one grid row, then moves to the
    // next row.
    auto add = [&](const char* label, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(new QLabel(label), row, 0);
        g->addWidget(w, row, 1);
        if (extra) g->addWidget(extra, row, 2);
        ++row;
    };
    add("Login Name", TxtLogonName);
    add("User Name", TxtUserName);
    add("Password", TxtPassword);
    add("Multi Login", Combo1);
    add("IP Address", Text1);
    add("Active Exch", Combo2);
    add("Unlock Days (For Data Lock)", Text4);
    add("Data Lock Date", Text5, Command7);
    add("Data Lock Date for the User", Text6);
    layout->addLayout(g);
    auto* frame = new QGroupBox("Security for Voucher Entry/Edit");
    auto* fg = new QGridLayout(frame);
    fg->addWidget(new QLabel("Unlock Days "), 0, 0);
    fg->addWidget(Text2, 0, 1);
    fg->addWidget(new QLabel("Group"), 1, 0);
    fg->addWidget(Text3, 1, 1);
    fg->addWidget(Command4, 1, 2);
    fg->addWidget(Check1, 2, 1);
    fg->addWidget(Command5, 3, 0, 1, 3);
    fg->addWidget(Command6, 4, 0, 1, 3);
    layout->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command2, Command3}) buttons->addWidget(b);
    layout->addLayout(buttons);

    // Leaving the login name looks the user up and fills the form, or resets it for a name that is
    // not found.
    connect(TxtLogonName, &QLineEdit::editingFinished, this, &FrmCreateUser::lookUp);
    // Leaving Unlock Days recomputes the user's lock date shown in Text6.
    connect(Text4, &QLineEdit::editingFinished, this, &FrmCreateUser::showUserLockDate);
    connect(Text5, &QLineEdit::editingFinished, this, [this] {
        if (!Text5->text().isEmpty()) ValidateDateTextBox(Text5);
    });
    connect(Command1, &QPushButton::clicked, this, &FrmCreateUser::Save);
    connect(m_save, &QAction::triggered, this, &FrmCreateUser::Save);
    connect(Command2, &QPushButton::clicked, this, &FrmCreateUser::Delete);
    connect(m_delete, &QAction::triggered, this, &FrmCreateUser::Delete);
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_exit, &QAction::triggered, this, &QDialog::reject);
    connect(Command7, &QPushButton::clicked, this, &FrmCreateUser::Change);
    connect(Command4, &QToolButton::clicked, this, &FrmCreateUser::pickGroup);
    // login is evaluated each time a group window reads it, so it sees the login name typed at
    // that moment.
    auto login = [this] { return text_of(TxtLogonName); };
    connect(Command5, &QPushButton::clicked, this, [this, login] { GroupHelpNew(s_, login, this).exec(); });
    connect(Command6, &QPushButton::clicked, this, [this, login] { GroupHelp_Opbal(s_, login, this).exec(); });
    connect(clse, &QAction::triggered, this, [this] { Clntsec(s_, this).exec(); });

    // REF runs before the administrator check, so the boxes hold their defaults even in a window
    // that is about to close.
    REF();
    if (!admit_administrator(this, s_)) return;
    try {
        // Only the global lock date is loaded at opening; no user is read until a login name is
        // entered.
        Text5->setText(q(read_data_lock_date(s_)));
    } catch (...) {
        ShowCurrentError(this);
    }
}

void FrmCreateUser::REF() {
    // Resets every box except the login name and Data Lock Date, so the next user can be entered
    // under the same lock date.
    const UserFields f = reset_user_fields();
    TxtUserName->setText(q(f.user_name));
    TxtPassword->clear();
    Combo1->setCurrentText(q(f.multi_login));
    Text1->setText(q(f.ip_address));
    Combo2->setCurrentText(q(f.active_exch));
    Text4->setText(q(f.unlock_days));
    Text6->clear();
    Text2->setText(q(f.voucher_unlock_days));
    Text3->setText(q(f.group));
    Check1->setChecked(f.all_groups);
}

void FrmCreateUser::showUserLockDate() {
    try {
        // Any exception from the calculation clears the box instead of showing an error.
        Text6->setText(q(user_lock_date(text_of(Text5), text_of(Text4))));
    } catch (const std::exception&) {
        Text6->clear();  // the lock date box holds no date yet
    }
}

void FrmCreateUser::lookUp() {
    try {
        auto f = lookup_user(s_, text_of(TxtLogonName));
        // A login name that is not found is treated as new, and the other boxes are reset.
        if (!f) {
            REF();
        } else {
            TxtUserName->setText(q(f->user_name));
            // The stored password is not shown; the box is cleared so a new one can be typed.
            TxtPassword->clear();
            Combo1->setCurrentText(q(f->multi_login));
            Text1->setText(q(f->ip_address));
            Combo2->setCurrentText(q(f->active_exch));
            Text4->setText(q(f->unlock_days));
            Text2->setText(q(f->voucher_unlock_days));
            Text3->setText(q(f->group));
            Check1->setChecked(f->all_groups);
        }
    } catch (...) {
        ShowCurrentError(this);
        return;
    }
    // Runs after both branches but not after an error, so the user's lock date follows the unlock
    // days just loaded.
    showUserLockDate();
}

void FrmCreateUser::Save() {
    UserFields f;
    f.user_name = text_of(TxtUserName);
    f.password = text_of(TxtPassword);
    f.multi_login = text_of(Combo1);
    f.ip_address = text_of(Text1);
    f.active_exch = text_of(Combo2);
    f.unlock_days = text_of(Text4);
    f.voucher_unlock_days = text_of(Text2);
    f.group = text_of(Text3);
    f.all_groups = Check1->isChecked();
    BoxPrompter p(this);
    try {
        // The login name is passed apart from the fields, as the key the user is saved under.
        save_user(s_, text_of(TxtLogonName), f, p);
    } catch (...) {
        ShowCurrentError(this);  // the fields stay for another attempt
        return;
    }
    // After a save the boxes reset, but the login name stays in its box.
    REF();
}

void FrmCreateUser::Delete() {
    BoxPrompter p(this);
    try {
        // A false result leaves the form untouched.
        if (!delete_user(s_, text_of(TxtLogonName), p)) return;
    } catch (...) {
        ShowCurrentError(this);
        return;
    }
    // After a delete the text boxes are cleared and REF puts the defaults back.
    ClearTextBoxes(this);
    REF();
}

void FrmCreateUser::Change() {
    // A non-empty date must pass the check before the global lock date is changed; an empty one
    // goes straight through.
    if (!Text5->text().isEmpty() && !ValidateDateTextBox(Text5)) return;
    BoxPrompter p(this);
    try {
        change_data_lock_date(s_, text_of(Text5), p);
    } catch (...) {
        ShowCurrentError(this);
    }
}

// The account-group tree of the groups window stands in as a list of the
// sub-groups; the chosen one's main group fills "Group".
void FrmCreateUser::pickGroup() {
    try {
        QStringList items;
        for (auto& d : sub_group_descriptions(s_)) items << q(d);
        bool ok = false;
        const QString chosen = QInputDialog::getItem(this, "Group Help", "Group", items, 0, false, &ok);
        // Cancel, or an empty choice, leaves Group unchanged.
        if (!ok || chosen.isEmpty()) return;
        const std::string main = main_group_description(s_, chosen.toStdString());
        // An empty main group description also leaves Group unchanged.
        if (!main.empty()) Text3->setText(q(main));
    } catch (...) {
        ShowCurrentError(this);
    }
}

// --- account-group rights

GroupRightsWindow::GroupRightsWindow(Session& s, GroupRightsTable table, std::function<std::string()> login_name,
                                     QWidget* parent)
    : QDialog(parent), s_(s), table_(table), login_name_(std::move(login_name)) {
    Grid1 = tick_grid({"", "Group Code", "Group Description"});
    Check1 = named(new QCheckBox("Select All"), "Check1");
    Command1 = button("Command1", "Save");
    Command2 = button("Command2", "Exit(Esc)");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid1);
    auto* row = new QHBoxLayout;
    row->addWidget(Check1);
    row->addStretch();
    row->addWidget(Command1);
    row->addWidget(Command2);
    layout->addLayout(row);
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) { tick_all(Grid1, on); });
    connect(Command1, &QPushButton::clicked, this, &GroupRightsWindow::Save);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    // The grid is read only for an administrator. The login name is read once here and again on
    // Save.
    if (!admit_administrator(this, s_)) return;
    try {
        // Each row's tick, code and description come from the table chosen by table_, for that
        // login name.
        const auto groups = load_group_rights(s_, table_, login_name_());
        Grid1->setRowCount(int(groups.size()));
        for (int r = 0; r < int(groups.size()); ++r) {
            Grid1->setItem(r, 0, tick_item(groups[size_t(r)].ticked));
            Grid1->setItem(r, 1, fixed_item(q(groups[size_t(r)].code)));
            Grid1->setItem(r, 2, fixed_item(q(groups[size_t(r)].description)));
        }
    } catch (...) {
        ShowCurrentError(this);
    }
}

void GroupRightsWindow::Save() {
    std::vector<GroupRight> groups;
    // Every row is sent, ticked or not, with its code and description read back from the grid.
    for (int r = 0; r < Grid1->rowCount(); ++r)
        groups.push_back({Grid1->item(r, 1)->text().toStdString(), Grid1->item(r, 2)->text().toStdString(),
                          ticked(Grid1, r)});
    // The login name is read at save time, so the name in the calling window now is what gets
    // saved under.
    const std::string user = login_name_();
    BoxPrompter p(this);
    try {
        save_group_rights(s_, table_, user, groups, p);
    } catch (...) {
        ShowCurrentError(this);  // rolled back; the ticks stay as they are
        return;
    }
    // The window closes only after a save under a non-empty login name; with an empty name it
    // stays open.
    if (!user.empty()) accept();
}

GroupHelpNew::GroupHelpNew(Session& s, std::function<std::string()> login_name, QWidget* parent)
    : GroupRightsWindow(s, GroupRightsTable::Voucher, std::move(login_name), parent) {
    setObjectName("GroupHelpNew");
    setWindowTitle("Group Help");
}

GroupHelp_Opbal::GroupHelp_Opbal(Session& s, std::function<std::string()> login_name, QWidget* parent)
    : GroupRightsWindow(s, GroupRightsTable::OpeningBalance, std::move(login_name), parent) {
    setObjectName("GroupHelp_Opbal");
    setWindowTitle("Active Balance Sheet Heads for Opening Balance");
    // The opening-balance window renames the button and adds an F9 Save action; its menu Exit
    // rejects like the button.
    Command1->setText("Save(F9)");
    auto* bar = new QMenuBar(this);
    // layout() is the vertical layout made by the base constructor, so this menu bar sits above
    // the grid.
    layout()->setMenuBar(bar);
    QMenu* options = bar->addMenu("&Options");
    QAction* save = options->addAction("Save");
    save->setShortcut(Qt::Key_F9);
    connect(save, &QAction::triggered, this, &GroupRightsWindow::Save);
    connect(options->addAction("Exit"), &QAction::triggered, this, &QDialog::reject);
}

// --- Clntsec

Clntsec::Clntsec(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("Clntsec");
    setWindowTitle("Client Master Sec");
    Combo1 = named(new QComboBox, "Combo1");
    Command1 = button("Command1", "Save");
    Command2 = button("Command2", "Exit(Esc)");
    Check1 = named(new QCheckBox("Select All"), "Check1");
    Grid1 = tick_grid({"", "Code"});
    Combo3 = named(new QComboBox, "Combo3");
    Combo4 = named(new QComboBox, "Combo4");
    Command3 = button("Command3", "Proceed");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("User ID"));
    top->addWidget(Combo1, 1);
    top->addWidget(Command1);
    top->addWidget(Command2);
    layout->addLayout(top);
    auto* hint = new QHBoxLayout;
    hint->addWidget(Check1);
    hint->addWidget(new QLabel("Tick for Enabled(Option) , UnTick for Disabled(Option)"));
    layout->addLayout(hint);
    layout->addWidget(Grid1);
    auto* frame = new QGroupBox("Copy Security");
    auto* fg = new QGridLayout(frame);
    fg->addWidget(new QLabel("From User"), 0, 0);
    fg->addWidget(Combo3, 0, 1);
    fg->addWidget(new QLabel("To User"), 1, 0);
    fg->addWidget(Combo4, 1, 1);
    fg->addWidget(Command3, 2, 1);
    layout->addWidget(frame);

    // The rows come from the fixed client field rights list, all unticked, before any user is
    // read.
    const auto& rights = client_field_rights();
    Grid1->setRowCount(int(rights.size()));
    for (int r = 0; r < int(rights.size()); ++r) {
        Grid1->setItem(r, 0, tick_item(false));
        Grid1->setItem(r, 1, fixed_item(rights[size_t(r)].code));
    }
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) { tick_all(Grid1, on); });
    connect(Command1, &QPushButton::clicked, this, &Clntsec::Save);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command3, &QPushButton::clicked, this, &Clntsec::Proceed);

    if (!admit_administrator(this, s_)) return;
    try {
        for (auto& u : newer_rights_users(s_)) {
            Combo1->addItem(q(u));
            Combo3->addItem(q(u));
            Combo4->addItem(q(u));
        }
        // ALL is offered only as a copy target.
        Combo4->addItem("ALL");
        // Preselects the signed-on user. If that id is not listed, findText gives -1 and nothing
        // is selected.
        Combo1->setCurrentIndex(Combo1->findText(q(upper(s_.login.LoginUserId))));
        CLNTSEC_DETAIL();
    } catch (...) {
        ShowCurrentError(this);
    }
    // Connected after the initial fill, so adding users to the combo does not reload the ticks
    // once per user.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] {
        try {
            CLNTSEC_DETAIL();
        } catch (...) {
            ShowCurrentError(this);
        }
    });
}

void Clntsec::CLNTSEC_DETAIL() {
    const auto ticks = load_field_rights(s_, text_of(Combo1));
    // Grid row r takes the tick stored at index r.
    for (int r = 0; r < Grid1->rowCount(); ++r) Grid1->item(r, 0)->setCheckState(ticks[size_t(r)] ? Qt::Checked : Qt::Unchecked);
}

void Clntsec::Save() {
    // The ticks go as a fixed array of 24, with row r stored at index r.
    std::array<bool, 24> ticks{};
    for (int r = 0; r < int(ticks.size()); ++r) ticks[size_t(r)] = ticked(Grid1, r);
    BoxPrompter p(this);
    try {
        save_field_rights(s_, text_of(Combo1), ticks, p);
    } catch (...) {
        ShowCurrentError(this);
    }
}

void Clntsec::Proceed() {
    BoxPrompter p(this);
    try {
        // Copies from Combo3's user to Combo4's choice, which may be ALL.
        copy_field_rights(s_, text_of(Combo3), text_of(Combo4), p);
    } catch (...) {
        ShowCurrentError(this);
    }
}

}  // namespace tarvex::users::ui
