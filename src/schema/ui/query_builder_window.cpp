/*
 * Lays out the query builder window and wires its menu, combo boxes and query box to the
 * query_builder functions. Choosing a table or selection type runs ShowTable, and Run passes the
 * typed text through check_query_text and RunUserQuery; both fill the grid through show_result.
 * name_, named_ and saved_ track the query in the box: which saved name it belongs to, whether
 * saving may replace that name without asking, and whether it changed since the last save. Open,
 * Save, New and the text-changed handler all update them.
 */
#include "schema/ui/query_builder_window.h"

#include "common/ui/box_prompter.h"
#include "common/ui/pick_list.h"
#include "common/ui/show_error.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

namespace tarvex::schema::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The hourglass for the length of a scope.
struct BusyCursor {
    // The destructor restores the cursor, so it is also undone when an exception leaves the scope,
    // before the catch shows the error.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

querybld::querybld(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("querybld");
    setWindowTitle("Query Builder");
    auto* g = new QGridLayout(this);
    auto* menu = new QMenuBar(this);
    auto* query = menu->addMenu("&Query");
    query->addAction("New", QKeySequence(Qt::CTRL | Qt::Key_N), this, &querybld::New);
    query->addAction("Open", QKeySequence(Qt::CTRL | Qt::Key_O), this, &querybld::Open);
    save_ = query->addAction("Save", QKeySequence(Qt::Key_F9), this, &querybld::Save);
    // The text-changed handler enables Save once the box holds text.
    save_->setEnabled(false);
    query->addAction("Run", QKeySequence(Qt::Key_F5), this, &querybld::Run);
    menu->addAction("&Exit", this, &QWidget::close);
    g->setMenuBar(menu);

    Combo1 = new QComboBox;
    Combo1->setObjectName("Combo1");
    Combo2 = new QComboBox;
    Combo2->setObjectName("Combo2");
    Combo2->addItems({"Rows", "Columns", "Indexes"});
    Text1 = new QPlainTextEdit;
    Text1->setObjectName("Text1");
    // Key presses in the query box go through eventFilter first.
    Text1->installEventFilter(this);
    Grid1 = new QTableWidget;
    Grid1->setObjectName("Grid1");
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_ = new QLabel;
    rows_->setObjectName("lblRows");
    auto* Command1 = new QPushButton("Exit");
    Command1->setObjectName("Command1");
    Command1->setToolTip("Exit");
    g->addWidget(new QLabel("Tables"), 0, 0);
    g->addWidget(Combo1, 0, 1);
    g->addWidget(new QLabel("Selection Type"), 0, 2);
    g->addWidget(Combo2, 0, 3);
    g->addWidget(Command1, 0, 4);
    g->addWidget(new QLabel("Query Window"), 1, 0);
    g->addWidget(Text1, 2, 0, 1, 5);
    g->addWidget(Grid1, 3, 0, 1, 5);
    g->addWidget(rows_, 4, 0, 1, 5);
    g->setRowStretch(3, 1);
    resize(820, 560);

    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    connect(Combo1, &QComboBox::activated, this, &querybld::tabledata);
    connect(Combo2, &QComboBox::activated, this, &querybld::tabledata);
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] {
        // Any change marks the text unsaved, including setPlainText from Open and clear from New.
        saved_ = false;
        save_->setEnabled(!Text1->toPlainText().isEmpty());
    });

    try {
        for (const auto& t : ListQueryTables(s_)) Combo1->addItem(q(t));
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
    // No table starts out selected, so tabledata does nothing until one is chosen.
    Combo1->setCurrentIndex(-1);
}

bool querybld::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter moves on as Tab does; typed letters go in upper case.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        const QString text = key->text();
        // Only keys that type a lower-case character are replaced, and Ctrl combinations pass on
        // so shortcuts such as Ctrl+N still reach the menu. Returning true keeps the original key
        // from also being inserted.
        if (!text.isEmpty() && text != text.toUpper() && !(key->modifiers() & Qt::ControlModifier)) {
            Text1->insertPlainText(text.toUpper());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void querybld::show_result(const QueryResult& r) {
    // Sorting is off while the grid is filled, because with it on each setItem could re-sort and
    // move rows already placed.
    Grid1->setSortingEnabled(false);
    Grid1->clear();
    Grid1->setColumnCount(int(r.columns.size()));
    Grid1->setRowCount(int(r.rows.size()));
    QStringList headers;
    for (const auto& c : r.columns) headers << q(c);
    Grid1->setHorizontalHeaderLabels(headers);
    for (int i = 0; i < int(r.rows.size()); ++i)
        for (int c = 0; c < int(r.rows[size_t(i)].size()); ++c)
            Grid1->setItem(i, c, new QTableWidgetItem(q(r.rows[size_t(i)][size_t(c)])));
    // Grid_sort: a click on a heading sorts by that column.
    Grid1->setSortingEnabled(true);
    Grid1->horizontalHeader()->setSortIndicatorShown(true);
    // -1 marks no column as sorted for the fresh data.
    Grid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // A limited result of 10000 rows, for example, reads "First 10000 rows shown".
    rows_->setText(r.truncated ? QString("First %1 rows shown").arg(r.rows.size())
                               : QString("%1 rows").arg(r.rows.size()));
}

void querybld::tabledata() {
    // Both combo boxes need a choice, and the table combo starts with none.
    if (Combo1->currentText().isEmpty() || Combo2->currentText().isEmpty()) return;
    // Combo2 holds Rows, Columns and Indexes in that order, and any other index falls back to
    // Rows.
    const SelectionType type = Combo2->currentIndex() == 1   ? SelectionType::Columns
                               : Combo2->currentIndex() == 2 ? SelectionType::Indexes
                                                             : SelectionType::Rows;
    try {
        BusyCursor busy;
        show_result(ShowTable(s_, Combo1->currentText().toStdString(), type));
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

void querybld::Run() {
    const std::string text = Text1->toPlainText().toStdString();
    if (text.empty()) return;
    if (auto refusal = check_query_text(s_, text)) {
        // The SELECT refusal is shown as a warning, and the others as information boxes with the
        // same caption.
        if (refusal->message == "Only Queris Are Allowed")
            QMessageBox::warning(this, "Error", q(refusal->message));
        else
            QMessageBox::information(this, "Error", q(refusal->message));
        if (refusal->clear_text) Text1->clear();
        return;
    }
    try {
        BusyCursor busy;
        // RunUserQuery applies the same screens again before running.
        show_result(RunUserQuery(s_, text));
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

void querybld::Save() {
    // The name is asked for only when the text has none yet. Cancelling leaves name_ empty, which
    // SaveQuery refuses, so the next Save asks again.
    if (name_.empty()) {
        bool ok = false;
        QString typed = QInputDialog::getText(this, "Save Query", "Enter Query Name", QLineEdit::Normal, "query1", &ok);
        // The name is cut to ten characters, as SaveQuery does.
        name_ = (ok ? typed : QString()).left(10).toStdString();
    }
    tarvex::ui::BoxPrompter p(this);
    try {
        if (auto saved = SaveQuery(s_, name_, Text1->toPlainText().toStdString(), named_, p)) {
            name_ = *saved;
            // Later saves replace this name without asking.
            named_ = saved_ = true;
        }
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

void querybld::Open() {
    try {
        tarvex::ui::PickListDialog help(s_, queryhelp_list(), {}, {}, this);
        help.exec();
        // Left without a choice: the query window stays as it was.
        const auto& chosen = help.chosen();
        // chosen is empty when the list was closed without a choice.
        if (!chosen) return;
        Text1->setPlainText(q((*chosen)["v_query"]));
        // A row with no name keeps the current name and named_ state.
        if (!(*chosen)["v_name"].empty()) {
            named_ = true;
            name_ = (*chosen)["v_name"];
        }
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

void querybld::New() {
    // The question is asked only for unsaved, non-empty text, and the text is cleared afterwards
    // whether or not the save succeeded.
    if (!saved_ && !Text1->toPlainText().isEmpty() &&
        QMessageBox::question(this, "Confirm", "Do you want to save current query?", QMessageBox::Yes | QMessageBox::No) ==
            QMessageBox::Yes)
        Save();
    // Clearing fires the text-changed handler, which disables Save for the empty box.
    Text1->clear();
    name_.clear();
    named_ = false;
}

}  // namespace tarvex::schema::ui
