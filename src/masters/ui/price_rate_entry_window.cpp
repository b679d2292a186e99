/*
 * Builds the closing rate window with two frames, daily contract prices and expiry prices of
 * underlyings, and routes their buttons to the prices module. Show reads a frame's boxes into a
 * selection, asks ShowDailyRates or ShowExpiryPrices for a list, and keeps the list and redraws
 * the grid only when it comes back marked shown. Update copies the kept list, overlays the grid's
 * text, and replaces the kept list only when the prices call reports success. Errors from any
 * prices call are caught and shown in a box, and the window stays open.
 */
#include "masters/ui/price_rate_entry_window.h"

#include "common/db/primitives.h"
#include "common/ui/box_prompter.h"
#include "common/ui/form_controls.h"
#include "common/ui/pick_list.h"
#include "common/ui/show_error.h"
#include "masters/prices/price_files.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvex::ui {

namespace {

// Column indexes of Grid1; the header labels and every setItem in fill_daily_grid follow this
// order, so they must change together.
enum DailyColumn { kSymbol, kExpiry, kPrice, kType, kStrike };

// Price cells take numbers only.
class NumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Adds a validator to the line edit made by the default delegate, so a price cell takes text
    // like "-12.5" or ".5" and refuses letters; an editor of any other kind is returned untouched.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        auto* w = QStyledItemDelegate::createEditor(parent, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(R"(-?\d*\.?\d*)"), e));
        return w;
    }
};

template <typename T> T* named(T* w, const char* name) {
    w->setObjectName(name);
    return w;
}

// A read-only cell has its editable flag cleared; right alignment is used for the price columns.
QTableWidgetItem* cell(const std::string& text, bool editable, bool right = false) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Gives an empty string when no item was ever set at that cell.
std::string text_of(QTableWidget* g, int row, int col) {
    auto* item = g->item(row, col);
    return item ? item->text().toStdString() : std::string();
}

// Typed letters of the symbol boxes become capitals.
void upper_typing(QLineEdit* box) {
    // textEdited fires only on user typing, not on setText, so rewriting the text here does not
    // call the lambda again; text already in capitals is left alone.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        if (t == t.toUpper()) return;
        // setText moves the cursor to the end, so it is saved and restored: typing "f" at position
        // 2 of "NITY" gives "NIfTY", rewritten as "NIFTY" with the cursor back at 3.
        int pos = box->cursorPosition();
        box->setText(t.toUpper());
        box->setCursorPosition(pos);
    });
}

QLabel* title(const char* name, const char* text, QWidget* parent) {
    auto* l = named(new QLabel(text, parent), name);
    QFont f("Verdana", 12);
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

rateentry::rateentry(Session& s, const QStringList& exchanges, const QString& current, QWidget* parent)
    : QWidget(parent), s_(s) {
    setObjectName("rateentry");
    setWindowTitle("Closing Rate Entry");

    auto* bar = new QMenuBar(this);
    m_dclos = bar->addAction("Daily Closing Price");
    m_dclos->setObjectName("m_dclos");
    m_expclos = bar->addAction("Expiry Closing Price");
    m_expclos->setObjectName("m_expclos");
    // The system has no clearing-charges entry window: the item is shown
    // disabled.
    mnuclearingentry = bar->addAction("Clearing charges Entry");
    mnuclearingentry->setObjectName("mnuclearingentry");
    mnuclearingentry->setEnabled(false);

    Label8 = title("Label8", "Daily Closing Price", this);
    Label7 = title("Label7", "Expiry Closing Price", this);
    Label7->setStyleSheet("color: red");

    // Daily frame.
    Frame1 = named(new QGroupBox("Closing Rate Entry", this), "Frame1");
    Combo4 = named(new QComboBox(Frame1), "Combo4");
    Combo4->addItems(exchanges);
    // findText gives -1 when the main window's exchange is not in the list, which leaves the box
    // with no selection.
    Combo4->setCurrentIndex(Combo4->findText(current));
    Combo1 = named(new QComboBox(Frame1), "Combo1");
    Text2 = named(new QLineEdit(QString::fromStdString(format_date(today())), Frame1), "Text2");
    Text1 = named(new QLineEdit(Frame1), "Text1");
    Command4 = named(new QPushButton("...", Frame1), "Command4");
    Command4->setToolTip("Symbol list");
    Command1 = named(new QPushButton("&Show", Frame1), "Command1");
    Command2 = named(new QPushButton("&Update", Frame1), "Command2");
    Command3 = named(new QPushButton("&Exit", Frame1), "Command3");
    Grid1 = named(new QTableWidget(0, 5, Frame1), "Grid1");
    Grid1->setHorizontalHeaderLabels({"Symbol", "Expirydate", "ClosPrice", "Type", "Stk.Price"});
    // Only the price column gets the number-only editor; cell makes the other columns read-only.
    Grid1->setItemDelegateForColumn(kPrice, new NumberDelegate(Grid1));
    // Lets eventFilter see Grid1 gaining focus.
    Grid1->installEventFilter(this);
    Check1 = named(new QCheckBox("Remove Closing Price", Frame1), "Check1");
    auto* g1 = new QGridLayout(Frame1);
    g1->addWidget(new QLabel("Exchange", Frame1), 0, 0);
    g1->addWidget(Combo4, 0, 1);
    g1->addWidget(new QLabel("Index", Frame1), 0, 2);
    g1->addWidget(Combo1, 0, 3, 1, 2);
    g1->addWidget(new QLabel("Trade Date", Frame1), 1, 0);
    g1->addWidget(Text2, 1, 1);
    g1->addWidget(new QLabel("Symbol", Frame1), 1, 2);
    g1->addWidget(Text1, 1, 3);
    g1->addWidget(Command4, 1, 4);
    auto* b1 = new QHBoxLayout;
    for (auto* b : {Command1, Command2, Command3}) b1->addWidget(b);
    g1->addLayout(b1, 2, 0, 1, 5);
    g1->addWidget(Grid1, 3, 0, 1, 5);
    g1->addWidget(Check1, 4, 0, 1, 5);

    // Expiry frame.
    Frame2 = named(new QGroupBox("Expiry Rate Entry", this), "Frame2");
    Combo2 = named(new QComboBox(Frame2), "Combo2");
    Combo2->setEditable(true);
    Combo2->addItems(exchanges);
    Combo2->setCurrentIndex(Combo2->findText(current));
    Text4 = named(new QLineEdit(Frame2), "Text4");
    Text3 = named(new QLineEdit(Frame2), "Text3");
    Command5 = named(new QPushButton("&Show", Frame2), "Command5");
    Command6 = named(new QPushButton("&Update", Frame2), "Command6");
    Command7 = named(new QPushButton("&Exit", Frame2), "Command7");
    Grid2 = named(new QTableWidget(0, 2, Frame2), "Grid2");
    Grid2->setHorizontalHeaderLabels({"Symbol", "ClosPrice"});
    Grid2->setItemDelegateForColumn(1, new NumberDelegate(Grid2));
    Check2 = named(new QCheckBox("Remove Expiry Price", Frame2), "Check2");
    auto* g2 = new QGridLayout(Frame2);
    g2->addWidget(new QLabel("Exchange", Frame2), 0, 0);
    g2->addWidget(Combo2, 0, 1);
    g2->addWidget(new QLabel("Expiry Date", Frame2), 1, 0);
    g2->addWidget(Text4, 1, 1);
    g2->addWidget(new QLabel("Symbol", Frame2), 2, 0);
    g2->addWidget(Text3, 2, 1);
    auto* b2 = new QHBoxLayout;
    for (auto* b : {Command5, Command6, Command7}) b2->addWidget(b);
    g2->addLayout(b2, 3, 0, 1, 2);
    g2->addWidget(Grid2, 4, 0, 1, 2);
    g2->addWidget(Check2, 5, 0, 1, 2);
    for (auto* c : {Check1, Check2}) {
        auto f = c->font();
        f.setBold(true);
        c->setFont(f);
    }

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    auto* cols = new QGridLayout;
    cols->addWidget(Label8, 0, 0);
    cols->addWidget(Frame1, 1, 0);
    cols->addWidget(line, 0, 1, 2, 1);
    cols->addWidget(Label7, 0, 2);
    cols->addWidget(Frame2, 1, 2);
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(bar);
    top->addLayout(cols);

    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Grid1);
    setTabOrder(Grid1, Command2);
    setTabOrder(Command2, Command3);

    connect(m_dclos, &QAction::triggered, this, [this] { m_dclos_Click(); });
    connect(m_expclos, &QAction::triggered, this, [this] { m_expclos_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(Command7, &QPushButton::clicked, this, &QWidget::close);
    connect(Command4, &QPushButton::clicked, this, [this] {
        try {
            // When no row is chosen the result tests false and the symbol box keeps its text;
            // setting Text1 fires its textChanged, which lists the chosen symbol.
            if (auto r = PickListDialog::pick(this, s_, "frmsymbolhelp"))
                Text1->setText(QString::fromStdString((*r)["V_Symbol"]));
        } catch (...) {
            ShowCurrentError(this);
        }
    });
    // Every change of the symbol box lists again; typing never removes.
    connect(Text1, &QLineEdit::textChanged, this, [this] { show_daily(false); });
    upper_typing(Text1);
    upper_typing(Text3);
    // Dates are checked when the user presses Enter or leaves the box, not on each keystroke.
    connect(Text2, &QLineEdit::editingFinished, this, [this] { ValidateDateTextBox(Text2); });
    connect(Text4, &QLineEdit::editingFinished, this, [this] { ValidateDateTextBox(Text4); });

    // A failure to load the index list is reported, and the window is still built with an empty
    // Index box.
    try {
        for (auto& t : prices::RateEntryIndexes(s_)) Combo1->addItem(QString::fromStdString(t));
    } catch (...) {
        ShowCurrentError(this);
    }
    // With no index chosen, currentText is empty, so the first Show goes out without an index.
    Combo1->setCurrentIndex(-1);
    m_dclos_Click();
    Text2->setFocus();
}

prices::DailyRateSelection rateentry::daily_boxes() const {
    return {Text2->text().toStdString(), Combo4->currentText().toStdString(), Combo1->currentText().toStdString(),
            Text1->text().toStdString()};
}

prices::ExpiryPriceSelection rateentry::expiry_boxes() const {
    return {Text4->text().toStdString(), Combo2->currentText().toStdString(), Text3->text().toStdString()};
}

void rateentry::m_dclos_Click() {
    Frame1->show();
    Label8->show();
    Frame2->hide();
    Label7->hide();
}

void rateentry::m_expclos_Click() {
    Frame2->show();
    Label7->show();
    Frame1->hide();
    Label8->hide();
}

// remove_first comes from the Remove box on Show and is false for symbol typing. The kept list and
// the grid change only when the result is marked shown, so a refused listing leaves the last rows
// on screen. The Remove box is cleared afterwards whether or not the call succeeded, so each
// removal needs a fresh tick.
void rateentry::show_daily(bool remove_first) {
    BoxPrompter p(this);
    try {
        auto list = prices::ShowDailyRates(s_, daily_boxes(), remove_first, p);
        if (list.shown) {
            daily_ = std::move(list);
            fill_daily_grid();
        }
    } catch (...) {
        ShowCurrentError(this);
    }
    Check1->setChecked(false);
}

// Painting is held off until every cell is set. The row count goes to zero first, which drops all
// old items. A row with no expiry shows an empty expiry cell; otherwise the date is written by
// prices::dd_mon_yyyy.
void rateentry::fill_daily_grid() {
    Grid1->setUpdatesEnabled(false);
    Grid1->setRowCount(0);
    Grid1->setRowCount(int(daily_.rows.size()));
    for (int i = 0; i < int(daily_.rows.size()); ++i) {
        const auto& r = daily_.rows[size_t(i)];
        Grid1->setItem(i, kSymbol, cell(r.symbol, false));
        Grid1->setItem(i, kExpiry, cell(r.expiry ? prices::dd_mon_yyyy(*r.expiry) : "", false));
        Grid1->setItem(i, kPrice, cell(r.closprice, true, true));
        Grid1->setItem(i, kType, cell(r.optiontype, false));
        Grid1->setItem(i, kStrike, cell(r.strikeprice, false, true));
    }
    Grid1->setUpdatesEnabled(true);
}

void rateentry::Command1_Click() { show_daily(Check1->isChecked()); }

// Works on a copy, so daily_ still matches the last listing if the update is refused or throws.
// Grid row i is taken as list row i, and the loop stops at the shorter of the two: with 12 grid
// rows and 10 kept rows, only 10 prices are copied.
void rateentry::Command2_Click() {
    auto grid = daily_;
    for (int i = 0; i < Grid1->rowCount() && i < int(grid.rows.size()); ++i)
        grid.rows[size_t(i)].closprice = text_of(Grid1, i, kPrice);
    BoxPrompter p(this);
    try {
        if (prices::UpdateDailyRates(s_, daily_boxes(), grid, p)) daily_ = std::move(grid);
    } catch (...) {
        ShowCurrentError(this);
    }
}

void rateentry::show_expiry(bool remove_first) {
    BoxPrompter p(this);
    try {
        auto list = prices::ShowExpiryPrices(s_, expiry_boxes(), remove_first, p);
        if (list.shown) {
            expiry_ = std::move(list);
            fill_expiry_grid();
        }
    } catch (...) {
        ShowCurrentError(this);
    }
    Check2->setChecked(false);
}

// Both columns are editable here, unlike the daily grid, because Command6 reads the symbol and the
// price back from every row.
void rateentry::fill_expiry_grid() {
    Grid2->setUpdatesEnabled(false);
    Grid2->setRowCount(0);
    Grid2->setRowCount(int(expiry_.rows.size()));
    for (int i = 0; i < int(expiry_.rows.size()); ++i) {
        Grid2->setItem(i, 0, cell(expiry_.rows[size_t(i)].symbol, true));
        Grid2->setItem(i, 1, cell(expiry_.rows[size_t(i)].closprice, true, true));
    }
    Grid2->setUpdatesEnabled(true);
}

void rateentry::Command5_Click() { show_expiry(Check2->isChecked()); }

// Copies expiry_ to keep its other fields, then rebuilds the rows wholly from Grid2, so an edited
// symbol is sent as typed and a missing cell as an empty string.
void rateentry::Command6_Click() {
    auto grid = expiry_;
    grid.rows.clear();
    for (int i = 0; i < Grid2->rowCount(); ++i) grid.rows.push_back({text_of(Grid2, i, 0), text_of(Grid2, i, 1)});
    BoxPrompter p(this);
    try {
        if (prices::UpdateExpiryPrices(s_, expiry_boxes(), grid, p)) expiry_ = std::move(grid);
    } catch (...) {
        ShowCurrentError(this);
    }
}

bool rateentry::eventFilter(QObject* watched, QEvent* event) {
    // Entering the contract grid makes the first ClosPrice cell active.
    if (watched == Grid1 && event->type() == QEvent::FocusIn && Grid1->rowCount() > 0)
        Grid1->setCurrentCell(0, kPrice);
    return QWidget::eventFilter(watched, event);
}

// Escape closes the window; every other key goes to the base handler.
void rateentry::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(e);
}

}  // namespace tarvex::ui
