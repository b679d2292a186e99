/*
 * Builds the three security dialogs and forwards every read and write to the rights-editor
 * functions, each call wrapped so that an exception shows as an error box. FrmSecurity works from
 * a tree of captions: a user is chosen first, a click on a caption loads its three flags, and each
 * tick is written at once through SECUPDATE. FrmSecurityNew loads a grid of rows for a user and
 * main menu, spreads first-row ticks to every row, and writes the whole grid on Save. All three
 * constructors call admit_administrator; FrmSecurityNew and FrmSecurityPara read stored data only
 * after it admits the user.
 */
#include "users/ui/security_windows.h"

#include "common/ui/box_prompter.h"
#include "common/ui/form_controls.h"
#include "common/ui/show_error.h"
#include "masters/ui/params_prompter.h"
#include "users/account_rights.h"
#include "users/ui/admin_guard.h"
#include "users/ui/user_window.h"
#include "users/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvex::users::ui {

using masters::ui::enter_moves_on;
using masters::ui::q;
using masters::ui::text_of;
using tarvex::ui::BoxPrompter;
using tarvex::ui::ShowCurrentError;

namespace {

// Twips to pixels at 96 dots per inch.
int px(int twips) { return twips / 15; }

// A tool button that shows its hint both as its text and as its tooltip.
QToolButton* picture_button(const char* name, const char* hint) {
    auto* b = named(new QToolButton, name);
    b->setText(hint);
    b->setToolTip(hint);
    return b;
}

// An editable combo that never adds typed text to its list, so typing an unlisted user id does not
// grow the list.
QComboBox* user_box(const char* name) {
    auto* c = named(new QComboBox, name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// True for an empty text or one made only of spaces; tabs and other whitespace count as content.
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

// --- FrmSecurity (older scheme)

FrmSecurity::FrmSecurity(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("FrmSecurity");
    setWindowTitle("Security");
    CmbUserID = user_box("CmbUserID");
    Command1 = picture_button("Command1", "User Display");
    CmdSecurityTransfer = picture_button("CmdSecurityTransfer", "Copy Security");
    Command3 = picture_button("Command3", "Create User");
    Command2 = picture_button("Command2", "Exit");
    TrVw = named(new QTreeWidget, "TrVw");
    TrVw->setHeaderHidden(true);
    ChkEditDel = named(new QCheckBox("Edit/ Del/ Add"), "ChkEditDel");
    ChkViewPrint = named(new QCheckBox("View/ Print"), "ChkViewPrint");
    ChkFullLock = named(new QCheckBox("Full Lock"), "ChkFullLock");
    CmbFrom = user_box("CmbFrom");
    CmbTo = user_box("CmbTo");
    CmdOk = picture_button("CmdOk", "Save Security");

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QAction* m_paramet = named(bar->addAction("Parameters"), "m_paramet");
    auto* top = new QHBoxLayout;
    top->addWidget(CmbUserID, 1);
    for (QToolButton* b : {Command1, CmdSecurityTransfer, Command3, Command2}) top->addWidget(b);
    layout->addLayout(top);
    auto* middle = new QHBoxLayout;
    middle->addWidget(TrVw, 1);
    auto* frame = new QGroupBox("Previledge");
    auto* fl = new QVBoxLayout(frame);
    for (QCheckBox* c : {ChkEditDel, ChkViewPrint, ChkFullLock}) fl->addWidget(c);
    fl->addStretch();
    middle->addWidget(frame);
    layout->addLayout(middle, 1);
    // The copy panel is visible only in the Copy layout; setLayoutMode switches it on and off.
    copy_panel_ = new QWidget;
    auto* cl = new QGridLayout(copy_panel_);
    cl->addWidget(new QLabel("From                                 To"), 0, 0, 1, 2);
    cl->addWidget(CmbFrom, 1, 0);
    cl->addWidget(CmbTo, 1, 1);
    cl->addWidget(CmdOk, 1, 2);
    layout->addWidget(copy_panel_);

    connect(Command1, &QToolButton::clicked, this, &FrmSecurity::UserDisplay);
    // Copy Security only reveals the From/To panel. The copy itself runs from Save Security
    // (CmdOk).
    connect(CmdSecurityTransfer, &QToolButton::clicked, this, [this] { setLayoutMode(Layout::Copy); });
    connect(CmdOk, &QToolButton::clicked, this, &FrmSecurity::copySecurity);
    // Create User and Parameters open modal dialogs on the same session. The user combos here are
    // not refilled after either one closes.
    connect(Command3, &QToolButton::clicked, this, [this] { FrmCreateUser(s_, this).exec(); });
    connect(Command2, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_paramet, &QAction::triggered, this, [this] { FrmSecurityPara(s_, this).exec(); });
    connect(TrVw, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { nodeClicked(node); });
    for (QCheckBox* c : {ChkEditDel, ChkViewPrint, ChkFullLock})
        connect(c, &QCheckBox::clicked, this, [this, c] { boxClicked(c); });

    // Starts at the compact height. User Display switches to the Full layout once the lists are
    // filled.
    setLayoutMode(Layout::Compact);
    // The result is not needed here: a refusal already disables and closes the window, and nothing
    // is loaded before User Display.
    admit_administrator(this, s_);
}

void FrmSecurity::setLayoutMode(Layout l) {
    copy_panel_->setVisible(l == Layout::Copy);
    switch (l) {
        // Heights are in twips. Compact is 3255/15 = 217 px. Full gives the tree at least
        // 5295/15/2 = 176 px in a 439 px window. Copy gives it 137/2 = 68 px in 289 px, leaving
        // room for the panel. The width is never changed.
        case Layout::Compact: resize(width(), px(3255)); break;
        case Layout::Full:
            TrVw->setMinimumHeight(px(5295) / 2);
            resize(width(), px(6585));
            break;
        case Layout::Copy:
            TrVw->setMinimumHeight(px(2055) / 2);
            resize(width(), px(4335));
            break;
    }
}

void FrmSecurity::UserDisplay() {
    // All three user combos are cleared and refilled together, so From and To offer the same users
    // as CmbUserID.
    for (QComboBox* c : {CmbUserID, CmbFrom, CmbTo}) c->clear();
    TrVw->clear();
    try {
        for (auto& u : older_rights_users(s_))
            for (QComboBox* c : {CmbUserID, CmbFrom, CmbTo}) c->addItem(q(u));
        // Item data tags each node: START for the root, P1, P2, ... for the main captions, and C1,
        // C2, ... for the items, counted across all captions. So the second caption's first item
        // is C4 when the first caption had three items.
        auto* root = new QTreeWidgetItem(TrVw, {"Security System"});
        root->setData(0, Qt::UserRole, "START");
        int d = 0, counter = 0;
        for (auto& node : older_rights_tree(s_)) {
            auto* main = new QTreeWidgetItem(root, {q(node.caption)});
            main->setData(0, Qt::UserRole, QString("P%1").arg(++d));
            for (auto& item : node.items)
                (new QTreeWidgetItem(main, {q(item)}))->setData(0, Qt::UserRole, QString("C%1").arg(++counter));
        }
        TrVw->expandAll();
    } catch (const std::exception&) {
        // The lists keep what was filled; the layout opens all the same.
    }
    // The Full layout is set even after a failure, so the window grows to show whatever was
    // filled.
    setLayoutMode(Layout::Full);
}

void FrmSecurity::nodeClicked(QTreeWidgetItem* node) {
    const std::string user = text_of(CmbUserID);
    // A click with no user chosen only asks for one; the selected caption keeps its earlier value.
    if (blank(user)) {
        BoxPrompter(this).message("Select User");
        return;
    }
    // The node's text becomes the caption SECUPDATE writes to; this includes the root and main
    // captions.
    selected_menu_ = node->text(0).toStdString();
    try {
        // When no flags are stored for this user and caption, the three boxes keep their earlier
        // ticks.
        if (auto f = read_older_flags(s_, user, selected_menu_)) {
            ChkEditDel->setChecked(f->edit_del_add);
            ChkViewPrint->setChecked(f->view_print);
            ChkFullLock->setChecked(f->full_lock);
        }
    } catch (const std::exception&) {
        // A flag that cannot be read leaves its box as it was.
    }
}

void FrmSecurity::boxClicked(QCheckBox* box) {
    // Full Lock excludes the other two boxes. Clicking it, or clicking another box while it is
    // ticked, unticks Edit/Del/Add and View/Print before the write. For example, ticking
    // View/Print under Full Lock saves false, false, true, and unticking Full Lock saves all
    // false.
    if (box == ChkFullLock || ChkFullLock->isChecked()) {
        ChkEditDel->setChecked(false);
        ChkViewPrint->setChecked(false);
    }
    SECUPDATE();
}

void FrmSecurity::SECUPDATE() {
    BoxPrompter p(this);
    try {
        // Writes under the user text as currently typed and the caption clicked last, which is
        // empty until some node has been clicked.
        store_older_flags(s_, text_of(CmbUserID), selected_menu_,
                          {ChkEditDel->isChecked(), ChkViewPrint->isChecked(), ChkFullLock->isChecked()}, p);
    } catch (...) {
        // The catch-all, paired with ShowCurrentError, reports whatever was thrown, not only
        // std::exception.
        ShowCurrentError(this);
    }
}

void FrmSecurity::copySecurity() {
    // Switching back to Full hides the copy panel before the copy runs, so the panel closes
    // whether or not the copy succeeds.
    setLayoutMode(Layout::Full);
    BoxPrompter p(this);
    try {
        copy_older_rights(s_, text_of(CmbFrom), text_of(CmbTo), p);
    } catch (...) {
        ShowCurrentError(this);
    }
}

// --- FrmSecurityNew (newer scheme)

namespace {

// The flags are columns 2..6 (Full Lock, View, ADD, Edit, Delete), kept in RightsRow::flags at
// index column minus 2. Column 7 holds the hidden menu type.
enum GridColumn { kMenuId = 0, kMenuName = 1, kFullLock = 2, kDelete = 6, kType = 7 };

}  // namespace

FrmSecurityNew::FrmSecurityNew(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("FrmSecurityNew");
    setWindowTitle("Security");
    Combo1 = user_box("Combo1");
    Combo1->lineEdit()->setObjectName("Combo1_edit");
    // The user id is upper-cased as it is typed, and Enter moves focus to the next control.
    masters::ui::upper_as_typed(Combo1->lineEdit());
    enter_moves_on(Combo1->lineEdit(), this);
    Combo2 = named(new QComboBox, "Combo2");
    // The grid starts with one row, so row 0 exists for setRow(0, {}) and for spreading ticks.
    Grid1 = named(new QTableWidget(1, 8), "Grid1");
    Grid1->setHorizontalHeaderLabels({"Menu ID", "Menu Name", "Full Lock", "View", "ADD", "Edit", "Delete", ""});
    Grid1->verticalHeader()->hide();
    Grid1->setColumnHidden(kType, true);
    Grid1->setToolTip("Right Click for More Options");
    Grid1->setContextMenuPolicy(Qt::CustomContextMenu);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int char_px = fontMetrics().averageCharWidth();
    Grid1->setColumnWidth(kMenuName, 33 * char_px);
    // Flag columns are five average characters wide plus 24 px for the tick box; Delete is six
    // characters. With a 7 px character that gives 59 px and 66 px.
    for (int c = kFullLock; c <= kDelete; ++c) Grid1->setColumnWidth(c, (c == kDelete ? 6 : 5) * char_px + 24);
    Command2 = button("Command2", "SAVE(F9)");
    Command1 = button("Command1", "EXIT(ESC)");
    Combo3 = named(new QComboBox, "Combo3");
    Combo4 = named(new QComboBox, "Combo4");
    Command3 = button("Command3", "Proceed");
    menu_pop = named(new QMenu(this), "menu_pop");
    QAction* m_lock = named(menu_pop->addAction("Lock this option for All Users"), "m_lock");
    QAction* m_save_sett = named(menu_pop->addAction("Save this Settings for All Users"), "m_save_sett");

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu* options = bar->addMenu("&Options");
    QAction* save = options->addAction("Save");
    save->setShortcut(Qt::Key_F9);
    QAction* exit = options->addAction("Exit");
    QAction* create_user = bar->addAction("&Create User");
    QAction* parameters = bar->addAction("&Parameters");
    auto* top = new QGridLayout;
    top->addWidget(new QLabel("User ID"), 0, 0);
    top->addWidget(Combo1, 0, 1);
    top->addWidget(new QLabel("Main Menu"), 1, 0);
    top->addWidget(Combo2, 1, 1);
    layout->addLayout(top);
    layout->addWidget(Grid1, 1);
    auto* frame = new QGroupBox("Copy Security");
    auto* fg = new QGridLayout(frame);
    fg->addWidget(new QLabel("From User"), 0, 0);
    fg->addWidget(Combo3, 0, 1);
    fg->addWidget(new QLabel("To User"), 0, 2);
    fg->addWidget(Combo4, 0, 3);
    fg->addWidget(Command3, 0, 4);
    layout->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    layout->addLayout(buttons);

    // activated fires only on the user's own choice, not on the setCurrentIndex(-1) below, so
    // loading starts only when a main menu is picked.
    connect(Combo2, &QComboBox::activated, this, &FrmSecurityNew::chooseMainMenu);
    connect(Command2, &QPushButton::clicked, this, &FrmSecurityNew::Save);
    connect(save, &QAction::triggered, this, &FrmSecurityNew::Save);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(exit, &QAction::triggered, this, &QDialog::reject);
    connect(Command3, &QPushButton::clicked, this, &FrmSecurityNew::Proceed);
    connect(m_lock, &QAction::triggered, this, &FrmSecurityNew::lockForAllUsers);
    connect(m_save_sett, &QAction::triggered, this, &FrmSecurityNew::saveForAllUsers);
    connect(create_user, &QAction::triggered, this, [this] {
        FrmCreateUser(s_, this).exec();
        // After Create User the user box is refilled; the two copy combos keep their old lists.
        fillUsers(false);
    });
    connect(parameters, &QAction::triggered, this, [this] { FrmSecurityPara(s_, this).exec(); });
    // Every item change, ticks included, goes through cellChanged. setRow and the spread set
    // spreading_, so their own writes are ignored.
    connect(Grid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) { cellChanged(it->row(), it->column()); });
    connect(Grid1, &QTableWidget::currentCellChanged, this, [this](int, int, int prev_row, int prev_col) {
        // Leaving a ticked Full Lock cell unticks View, ADD, Edit and Delete on that row. This
        // happens only when the current cell moves away. On row 0, each untick then spreads to
        // every row through cellChanged.
        if (prev_col != kFullLock || !is_ticked(Grid1, prev_row, kFullLock)) return;
        for (int c = kFullLock + 1; c <= kDelete; ++c)
            if (auto* it = Grid1->item(prev_row, c)) it->setCheckState(Qt::Unchecked);
    });
    connect(Grid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTableWidgetItem* it = Grid1->itemAt(at);
        // The pop-up opens only over a Menu Name cell, which is made current so the menu's actions
        // work on that row.
        if (!it || it->column() != kMenuName) return;
        Grid1->setCurrentCell(it->row(), kMenuName);
        menu_pop->popup(Grid1->viewport()->mapToGlobal(at));
    });
    // F10 opens the same menu at the current cell while the grid has focus. It does not check the
    // column, so the actions take whichever row is current.
    auto* f10 = new QShortcut(Qt::Key_F10, Grid1, nullptr, nullptr, Qt::WidgetShortcut);
    connect(f10, &QShortcut::activated, this, [this] {
        menu_pop->popup(Grid1->viewport()->mapToGlobal(Grid1->visualItemRect(Grid1->currentItem()).center()));
    });

    // Gives the single starting row an empty RightsRow, so every cell has an item before anything
    // reads it.
    setRow(0, {});
    // The grid is set up before the check; the user and main-menu lists are read only for an
    // administrator.
    if (!admit_administrator(this, s_)) return;
    try {
        fillUsers(true);
        for (auto& m : newer_main_menus(s_)) Combo2->addItem(q(m.entry()));
        // No main menu is selected at first, so nothing loads until one is chosen.
        Combo2->setCurrentIndex(-1);
    } catch (...) {
        ShowCurrentError(this);
    }
}

void FrmSecurityNew::fillUsers(bool copy_boxes_too) {
    // The users are read before anything is cleared, so a failed read leaves the combos as they
    // were and the exception goes to the caller.
    const auto users = newer_rights_users(s_);
    Combo1->clear();
    if (copy_boxes_too) {
        Combo3->clear();
        Combo4->clear();
    }
    for (auto& u : users) {
        Combo1->addItem(q(u));
        if (copy_boxes_too) {
            Combo3->addItem(q(u));
            Combo4->addItem(q(u));
        }
    }
    // No user is preselected after a refill.
    Combo1->setCurrentIndex(-1);
}

void FrmSecurityNew::setRow(int row, const RightsRow& r) {
    // Blocks itemChanged handling while this row is rewritten, so cellChanged does not spread the
    // newly set ticks.
    spreading_ = true;
    Grid1->setItem(row, kMenuId, fixed_item(q(r.MNUID)));
    // Ampersands are dropped from the displayed name. rowAt then returns this stripped name, not
    // the stored one.
    Grid1->setItem(row, kMenuName, fixed_item(q(strip_ampersands(r.MNUNAME))));
    // A box is ticked only for '1'; any other character leaves it clear.
    for (int c = kFullLock; c <= kDelete; ++c) Grid1->setItem(row, c, tick_item(r.flags[size_t(c - kFullLock)] == '1'));
    Grid1->setItem(row, kType, fixed_item(q(r.MNUTYPE)));
    // Rows of type "1" are tinted across every cell, the hidden type column included.
    if (r.MNUTYPE == "1")
        for (int c = 0; c < Grid1->columnCount(); ++c) Grid1->item(row, c)->setBackground(QColor(187, 210, 221));
    spreading_ = false;
}

void FrmSecurityNew::chooseMainMenu() {
    const std::string user = text_of(Combo1);
    // An empty user shows the warning, but the method goes on: the grid is reset to one empty row
    // and nothing is loaded.
    if (user.empty()) {
        BoxPrompter(this).validate("User ID is Mandatory !");
        Combo1->setFocus();
    }
    const std::string entry = text_of(Combo2);
    // The menu id is the text before the first '-'. For example, "12-Reports" gives "12"; with no
    // '-' the whole entry is used.
    const std::string id = entry.substr(0, entry.find('-'));
    // The grid shrinks to one cleared row first, so a failed load leaves an empty grid and not the
    // previous user's rows.
    Grid1->setRowCount(1);
    setRow(0, {});
    try {
        const auto rows = user.empty() ? std::vector<RightsRow>{} : load_newer_rights(s_, user, id);
        // At least one row is kept even for an empty result, because the spread and setRow(0) rely
        // on row 0.
        Grid1->setRowCount(std::max<int>(1, int(rows.size())));
        for (int r = 0; r < int(rows.size()); ++r) setRow(r, rows[size_t(r)]);
    } catch (...) {
        ShowCurrentError(this);
    }
}

// A flag changed in the first row goes to every row.
void FrmSecurityNew::cellChanged(int row, int col) {
    // Only a user's change to a flag cell in row 0 spreads. spreading_ then stops the copied ticks
    // from coming back in here.
    if (spreading_ || row != 0 || col < kFullLock || col > kDelete) return;
    spreading_ = true;
    const Qt::CheckState state = Grid1->item(0, col)->checkState();
    for (int r = 1; r < Grid1->rowCount(); ++r)
        if (auto* it = Grid1->item(r, col)) it->setCheckState(state);
    spreading_ = false;
}

RightsRow FrmSecurityNew::rowAt(int row) const {
    RightsRow r;
    // An out-of-range row, such as -1 when no cell is current, gives a default RightsRow.
    if (row < 0 || row >= Grid1->rowCount()) return r;
    // A cell with no item reads as empty text.
    auto text = [&](int c) { return Grid1->item(row, c) ? Grid1->item(row, c)->text().toStdString() : std::string(); };
    r.MNUID = text(kMenuId);
    r.MNUNAME = text(kMenuName);
    r.MNUTYPE = text(kType);
    for (int c = kFullLock; c <= kDelete; ++c) r.flags[size_t(c - kFullLock)] = is_ticked(Grid1, row, c) ? '1' : '0';
    return r;
}

void FrmSecurityNew::Save() {
    std::vector<RightsRow> rows;
    for (int r = 0; r < Grid1->rowCount(); ++r)
        if (RightsRow row = rowAt(r); !row.MNUID.empty()) rows.push_back(row);
    BoxPrompter p(this);
    try {
        // The user comes from the combo's current text, which can differ from the user the grid
        // was loaded for.
        save_newer_rights(s_, text_of(Combo1), rows, p);
    } catch (...) {
        ShowCurrentError(this);
    }
}

void FrmSecurityNew::lockForAllUsers() {
    BoxPrompter p(this);
    try {
        // Acts on the current row only; with no current row, rowAt hands over an empty row.
        lock_for_all_users(s_, rowAt(Grid1->currentRow()), p);
    } catch (...) {
        ShowCurrentError(this);
    }
}

void FrmSecurityNew::saveForAllUsers() {
    BoxPrompter p(this);
    try {
        save_for_all_users(s_, rowAt(Grid1->currentRow()), p);
    } catch (...) {
        ShowCurrentError(this);
    }
}

void FrmSecurityNew::Proceed() {
    BoxPrompter p(this);
    try {
        // Copies from Combo3's user to Combo4's user; both lists were filled when the window
        // opened.
        copy_newer_rights(s_, text_of(Combo3), text_of(Combo4), p);
    } catch (...) {
        ShowCurrentError(this);
    }
}

// --- FrmSecurityPara

FrmSecurityPara::FrmSecurityPara(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("FrmSecurityPara");
    setWindowTitle("Secuiry Parameters");
    Text1 = named(new QLineEdit, "Text1");
    // The lists offer Y/N for auto update and fixed day counts for the lock; the constructor may
    // append a stored value that is not among them.
    Combo1 = list_of("Combo1", {"Y", "N"});
    Combo2 = list_of("Combo2", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "15", "20", "30"});
    Command1 = button("Command1", "Save(F9)");
    Command2 = button("Command2", "Exit(Esc)");
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Data Lock Date"), 0, 0);
    g->addWidget(Text1, 0, 1, 1, 2);
    g->addWidget(new QLabel("LockDate Auto Update"), 1, 0);
    g->addWidget(Combo1, 1, 1, 1, 2);
    g->addWidget(new QLabel("Lock Data Before"), 2, 0);
    g->addWidget(Combo2, 2, 1);
    g->addWidget(new QLabel("Days"), 2, 2);
    g->addWidget(Command1, 3, 1);
    g->addWidget(Command2, 3, 2);

    Text1->installEventFilter(this);
    connect(Text1, &QLineEdit::editingFinished, this, [this] {
        // The date is checked on leaving the box only when the box holds text; an empty date
        // passes.
        if (!Text1->text().isEmpty()) ValidateDateTextBox(Text1);
    });
    connect(Command1, &QPushButton::clicked, this, &FrmSecurityPara::Save);
    // F9 is a window shortcut here because this dialog has no menu-bar Save action to carry it.
    connect(new QShortcut(Qt::Key_F9, this), &QShortcut::activated, this, &FrmSecurityPara::Save);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    // Both lists start unselected, so a missing record leaves them blank.
    for (QComboBox* c : {Combo1, Combo2}) c->setCurrentIndex(-1);
    if (!admit_administrator(this, s_)) return;
    try {
        const DataLockParams d = load_data_lock_params(s_);
        // With no stored record, every box stays empty.
        if (!d.found) return;
        Text1->setText(q(d.lock_date));
        // A stored value outside a list's entries is shown as it stands.
        for (auto [box, value] : {std::pair{Combo1, d.auto_update}, {Combo2, d.lock_days}}) {
            // For example, a stored lock_days of 12 is appended after 30 and then selected.
            if (box->findText(q(value)) < 0) box->addItem(q(value));
            box->setCurrentText(q(value));
        }
    } catch (...) {
        ShowCurrentError(this);
    }
}

bool FrmSecurityPara::eventFilter(QObject* o, QEvent* e) {
    // Select-all is queued so it runs after the focus change has finished; a mouse click that gave
    // focus would otherwise place the cursor and undo the selection.
    if (o == Text1 && e->type() == QEvent::FocusIn) QMetaObject::invokeMethod(Text1, &QLineEdit::selectAll, Qt::QueuedConnection);
    return QDialog::eventFilter(o, e);
}

void FrmSecurityPara::Save() {
    // F9 may come while the date is still in the box, before the check on leaving it.
    if (!Text1->text().isEmpty() && !ValidateDateTextBox(Text1)) return;
    BoxPrompter p(this);
    try {
        // The texts are sent as shown; the date was already checked above.
        save_data_lock_params(s_, {text_of(Text1), text_of(Combo1), text_of(Combo2)}, p);
    } catch (...) {
        ShowCurrentError(this);
    }
}

}  // namespace tarvex::users::ui
