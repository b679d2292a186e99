/*
 * Builds and runs the configured modal pick-list window. PickListDialog lays out the controls its
 * PickListConfig names; every edit, combo change or option click calls refill, which gathers a
 * PickState from the search box, the search-on choice, the fixed inputs and each control's reader,
 * asks the PickList for rows and loads them into PickListModel. Choosing a row asks the PickList
 * for its result, stores it in chosen_ and accepts the dialog. pick wraps the whole cycle and
 * returns the choice only on acceptance. PickListModel keeps the rows as QStrings and can shift
 * the data right by one leading column.
 */
#include "common/ui/pick_list.h"

#include "common/picklists/configurations.h"
#include "common/ui/show_error.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::ui {

using namespace tarvex::picklists;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// 1440 twips to the inch at 96 pixels to the inch.
int twips_to_pixels(int twips) { return twips / 15; }

// Typed letters become upper case without moving the cursor.
void make_upper_case(QLineEdit* box) {
    // Only textEdited, raised by typing, is handled, so the setText below does not call back into
    // this slot; the cursor is put back because setText moves it to the end.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int at = box->cursorPosition();
        box->setText(upper);
        box->setCursorPosition(at);
    });
}

}  // namespace

PickListModel::PickListModel(const PickListConfig& cfg, QObject* parent) : QAbstractTableModel(parent), cfg_(cfg) {}

void PickListModel::set_rows(const PickRows& rows) {
    // The reset tells attached views the whole row set changed; the rows are copied, so the model
    // does not depend on the lifetime of the PickRows.
    beginResetModel();
    rows_.clear();
    rows_.reserve(rows.rows.size());
    for (const auto& r : rows.rows) {
        std::vector<QString> cells;
        cells.reserve(r.size());
        for (const auto& c : r) cells.push_back(q(c));
        rows_.push_back(std::move(cells));
    }
    endResetModel();
}

void PickListModel::set_leading_column(const QString& header) {
    beginResetModel();
    leading_ = header;
    endResetModel();
}

int PickListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int PickListModel::columnCount(const QModelIndex& parent) const {
    // One extra column when a leading header is set.
    return parent.isValid() ? 0 : int(cfg_.columns.size()) + leading_columns();
}

QVariant PickListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    // The leading column's cells return nothing; data columns are offset by it, so with a leading
    // column view column 1 reads stored cell 0.
    const int col = index.column() - leading_columns();
    if (col < 0) return {};
    // Each stored row is expected to hold one cell per configured column.
    return rows_[size_t(index.row())][size_t(col)];
}

QVariant PickListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers number the rows from 1.
    if (orientation == Qt::Vertical) return section + 1;
    const int col = section - leading_columns();
    return col < 0 ? leading_ : q(cfg_.columns[size_t(col)].header);
}

PickListDialog::PickListDialog(Session& s, const PickListConfig& cfg, Inputs inputs, SegmentSchemas seg,
                               QWidget* parent)
    : QDialog(parent), s_(s), cfg_(cfg), list_(s, cfg, std::move(seg)), fixed_inputs_(std::move(inputs)) {
    setObjectName(q(cfg.window));
    setWindowTitle(q(cfg.caption));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* controls = new QHBoxLayout;
    layout->addLayout(controls);

    // Without search options there is no search box and search_ stays null, so state() sends an
    // empty search.
    if (!cfg.search.empty()) {
        controls->addWidget(new QLabel(q(cfg.search_label), this));
        search_ = new QLineEdit(this);
        search_->setObjectName(q(cfg.search_object));
        controls->addWidget(search_);
        if (cfg.upper_typing) make_upper_case(search_);
        // textChanged also fires when code sets the text, such as the pick button filling the box,
        // so that refills too.
        connect(search_, &QLineEdit::textChanged, this, [this] { refill(); });
        // Enter in the search box moves on to the grid.
        connect(search_, &QLineEdit::returnPressed, this, [this] { grid_->setFocus(); });
        if (!cfg.search_pick_window.empty())
            controls->addWidget(pick_button(cfg.search_pick_window, cfg.search_pick_result, search_));

        // A search-on choice appears only with more than one option; otherwise search_on_ stays
        // empty and state() sends -1.
        if (cfg.search.size() > 1) {
            if (cfg.search_on_kind == InputControl::Kind::Combo) {
                if (!cfg.search_on_label.empty()) controls->addWidget(new QLabel(q(cfg.search_on_label), this));
                auto* combo = new QComboBox(this);
                combo->setObjectName(q(cfg.search_on_object));
                for (const auto& o : cfg.search) combo->addItem(q(o.label));
                combo->setCurrentIndex(cfg.default_search);
                controls->addWidget(combo);
                // The index is read at each refill, not now.
                search_on_ = [combo] { return combo->currentIndex(); };
                if (cfg.search_on_refills) connect(combo, &QComboBox::currentIndexChanged, this, [this] { refill(); });
            } else {
                auto* box = new QGroupBox(this);
                box->setObjectName(q(cfg.search_on_object));
                auto* row = new QHBoxLayout(box);
                auto* group = new QButtonGroup(box);
                for (size_t i = 0; i < cfg.search.size(); ++i) {
                    auto* b = new QRadioButton(q(cfg.search[i].label), box);
                    group->addButton(b, int(i));
                    row->addWidget(b);
                    // Button ids are the option indexes, so checkedId carries the same meaning as
                    // the combo's index, and -1 when none is checked.
                    b->setChecked(int(i) == cfg.default_search);
                }
                controls->addWidget(box);
                search_on_ = [group] { return group->checkedId(); };
                if (cfg.search_on_refills) connect(group, &QButtonGroup::idClicked, this, [this] { refill(); });
            }
        }
    }
    // A refill reached before model_ exists returns early, so signals raised while controls are
    // built do no work.
    for (const auto& c : cfg.controls) controls->addWidget(make_control(c, this));

    model_ = new PickListModel(cfg, this);
    grid_ = new QTableView(this);
    grid_->setObjectName("Grid1");
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter lets Enter in the grid choose a row instead of reaching the dialog's own key
    // handling.
    grid_->installEventFilter(this);
    // Widths index grid columns directly, without the leading-column offset; zero or negative
    // keeps the default width, and e.g. 1440 twips becomes 96 pixels.
    for (size_t i = 0; i < cfg.columns.size(); ++i)
        if (cfg.columns[i].width > 0)
            grid_->setColumnWidth(int(i), twips_to_pixels(cfg.columns[i].width));
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // Clicks in the leading column are ignored, and with a choose_column set, only clicks in
        // that column choose.
        const int col = index.column() - model_->leading_columns();
        if (col < 0) return;
        if (!cfg_.choose_column.empty() && cfg_.columns[size_t(col)].name != cfg_.choose_column) return;
        choose_row(index.row());
    });
    layout->addWidget(grid_);

    buttons_ = new QHBoxLayout;
    layout->addLayout(buttons_);
    if (!cfg.count_label.empty()) {
        count_ = new QLabel(this);
        count_->setObjectName(q(cfg.count_label));
        buttons_->addWidget(count_);
    }
    buttons_->addStretch();
    if (cfg.exit_button) {
        auto* exit = new QPushButton(q(cfg.exit_caption), this);
        exit->setObjectName("cmdExit");
        exit->setAutoDefault(false);
        connect(exit, &QPushButton::clicked, this, &QDialog::reject);
        buttons_->addWidget(exit);
    }
    // The first refill runs only once the grid, model and count label exist.
    resize(720, 420);
    refill();
}

QWidget* PickListDialog::pick_button(const std::string& window, const std::string& result, QLineEdit* target) {
    auto* b = new QToolButton(this);
    b->setText("...");
    connect(b, &QToolButton::clicked, this, [this, window, result, target] {
        // Opens a nested pick list; only when the operator chooses there does the named result go
        // into the target box, which then refills through its textChanged signal.
        if (auto r = pick(this, s_, window)) target->setText(q((*r)[result]));
    });
    return b;
}

QWidget* PickListDialog::make_control(const InputControl& c, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    if (!c.label.empty()) row->addWidget(new QLabel(q(c.label), box));
    // A value the caller fixed for this input overrides the control's configured initial value.
    auto given = fixed_inputs_.find(c.input);
    const std::string initial = given != fixed_inputs_.end() ? given->second : c.initial;

    switch (c.kind) {
    case InputControl::Kind::Text: {
        auto* edit = new QLineEdit(q(initial), box);
        edit->setObjectName(q(c.object_name));
        if (c.upper_typing) make_upper_case(edit);
        row->addWidget(edit);
        if (!c.pick_window.empty()) row->addWidget(pick_button(c.pick_window, c.pick_result, edit));
        connect(edit, &QLineEdit::textChanged, this, [this] { refill(); });
        control_values_.emplace_back(c.input, [edit] { return edit->text().toStdString(); });
        break;
    }
    case InputControl::Kind::Combo: {
        auto* combo = new QComboBox(box);
        combo->setObjectName(q(c.object_name));
        combo->setEditable(c.editable);
        // When the items query fails, the error is shown and the combo is still built, empty.
        try {
            for (const auto& item : list_.items(c)) combo->addItem(q(item));
        } catch (...) {
            ShowCurrentError(this);
        }
        combo->setCurrentText(q(initial));
        if (c.editable && c.upper_typing) make_upper_case(combo->lineEdit());
        row->addWidget(combo);
        connect(combo, &QComboBox::currentTextChanged, this, [this] { refill(); });
        control_values_.emplace_back(c.input, [combo] { return combo->currentText().toStdString(); });
        break;
    }
    case InputControl::Kind::Options: {
        auto* group = new QButtonGroup(box);
        auto* frame = new QGroupBox(box);
        frame->setObjectName(q(c.object_name));
        auto* inner = new QHBoxLayout(frame);
        for (size_t i = 0; i < c.items.size(); ++i) {
            auto* b = new QRadioButton(q(c.items[i]), frame);
            // The option equal to the initial value starts checked; with no match none is, and the
            // reader then returns an empty string.
            b->setChecked(c.items[i] == initial);
            group->addButton(b, int(i));
            inner->addWidget(b);
        }
        row->addWidget(frame);
        connect(group, &QButtonGroup::idClicked, this, [this] { refill(); });
        // The items are copied into the reader so it needs the configuration no longer.
        control_values_.emplace_back(c.input, [group, items = c.items] {
            const int id = group->checkedId();
            return id < 0 ? std::string() : items[size_t(id)];
        });
        break;
    }
    }
    return box;
}

PickState PickListDialog::state() const {
    PickState st;
    st.search = search_ ? search_->text().toStdString() : std::string();
    st.search_on = search_on_ ? search_on_() : -1;
    // Fixed inputs go in first and are then overwritten by any control bound to the same input
    // name, so the control's present value wins.
    st.inputs = fixed_inputs_;
    for (const auto& [input, value] : control_values_) st.inputs[input] = value();
    return st;
}

void PickListDialog::refill() {
    if (!model_) return;  // controls still being built
    try {
        // On failure the previous rows stay in the grid, the count and after_fill are skipped, and
        // the error is shown unless the list is set to keep its rows quietly.
        model_->set_rows(list_.fill(state()));
    } catch (...) {
        if (!cfg_.keep_rows_on_error) ShowCurrentError(this);
        return;
    }
    if (count_) count_->setText(QString::number(model_->rowCount()));
    after_fill();
}

void PickListDialog::choose_row(int row) {
    // A row the list does not turn into a result leaves the dialog open with no choice recorded.
    if (auto r = list_.choose(row)) {
        chosen_ = std::move(r);
        accept();
    }
}

bool PickListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter is taken by the grid even when it chooses nothing, so it never reaches the
            // dialog's default button.
            if (cfg_.enter_chooses && grid_->currentIndex().isValid()) choose_row(grid_->currentIndex().row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<PickResult> PickListDialog::pick(QWidget* parent, Session& s, std::string_view window, Inputs inputs,
                                               std::optional<SegmentSchemas> seg) {
    const auto& cfg = pick_list(window);
    if (!seg) {
        try {
            // Only lists over segments read the registry; a failure there shows the error and
            // opens no window.
            seg = cfg.uses_segments ? registered_segment_schemas(s) : SegmentSchemas{};
        } catch (...) {
            ShowCurrentError(parent);
            return std::nullopt;
        }
    }
    PickListDialog dialog(s, cfg, std::move(inputs), std::move(*seg), parent);
    // Exit, Esc and the close box reject, so a pick left without choosing returns nothing.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosen();
}

}  // namespace tarvex::ui
