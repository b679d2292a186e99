// "Query Builder" (querybld): the schema owner's tables shown by rows,
// columns or indexes, and typed queries run read-only, saved in QUERYTABLE
// and reopened through the pick list "Query Help" (queryhelp).
#pragma once

#include "common/session.h"
#include "schema/tools/query_builder.h"

#include <QWidget>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace tarvex::schema::ui {

class querybld : public QWidget {
    Q_OBJECT
public:
    explicit querybld(Session& s, QWidget* parent = nullptr);

    void New();
    void Open();
    void Save();
    void Run();
    // The selection of the two lists, shown in the grid.
    void tabledata();

    const std::string& query_name() const { return name_; }
    bool named() const { return named_; }
    bool saved() const { return saved_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_result(const QueryResult& r);
    Session& s_;
    std::string name_;
    bool named_ = false, saved_ = false;
    QComboBox *Combo1, *Combo2;
    QPlainTextEdit* Text1;
    QTableWidget* Grid1;
    QLabel* rows_;
    QAction* save_;
};

}  // namespace tarvex::schema::ui
