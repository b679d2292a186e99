// The one modal pick-list window. It is built from a list's configuration:
// a search box (with its "Search On" choice), the filter controls, the grid
// and the count label. Each change refills the grid; a click (in the list's
// pick column, where it has one) or Enter chooses the row and closes the
// window; Esc, Exit and the close box leave without a choice. The caller
// receives the chosen row's result variables, or nothing when the operator
// left without choosing, never an earlier choice.
#pragma once

#include "common/picklists/pick_list.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <optional>
#include <string_view>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTableView;
class QWidget;

namespace tarvex::ui {

class PickListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PickListModel(const picklists::PickListConfig& cfg, QObject* parent = nullptr);

    void set_rows(const picklists::PickRows& rows);
    // A column in front of the data (the "Add" buttons of the multi-client
    // list); its cells are left to index widgets.
    void set_leading_column(const QString& header);
    int leading_columns() const { return leading_.isEmpty() ? 0 : 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const picklists::PickListConfig& cfg_;
    std::vector<std::vector<QString>> rows_;
    QString leading_;
};

class PickListDialog : public QDialog {
    Q_OBJECT
public:
    PickListDialog(Session& s, const picklists::PickListConfig& cfg, picklists::Inputs inputs = {},
                   picklists::SegmentSchemas seg = {}, QWidget* parent = nullptr);

    // Opens the list of that window name modally and returns the choice. A
    // list over other segments reads the registry unless `seg` is given.
    static std::optional<picklists::PickResult> pick(QWidget* parent, Session& s, std::string_view window,
                                                     picklists::Inputs inputs = {},
                                                     std::optional<picklists::SegmentSchemas> seg = {});

    const std::optional<picklists::PickResult>& chosen() const { return chosen_; }
    QLineEdit* search_box() const { return search_; }
    QTableView* grid() const { return grid_; }
    PickListModel* model() const { return model_; }
    // Runs the list for the controls' present state.
    void refill();

protected:
    picklists::PickState state() const;
    // Called after every refill.
    virtual void after_fill() {}
    void choose_row(int row);
    bool eventFilter(QObject* watched, QEvent* event) override;

    Session& s_;
    const picklists::PickListConfig& cfg_;
    picklists::PickList list_;
    PickListModel* model_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;

private:
    QWidget* make_control(const picklists::InputControl& c, QWidget* box);
    QWidget* pick_button(const std::string& window, const std::string& result, QLineEdit* target);

    picklists::Inputs fixed_inputs_;
    QLineEdit* search_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* count_ = nullptr;
    std::function<int()> search_on_;
    std::vector<std::pair<std::string, std::function<std::string()>>> control_values_;
    std::optional<picklists::PickResult> chosen_;
};

}  // namespace tarvex::ui
