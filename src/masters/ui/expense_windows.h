// "Expense Master" (Exp_Mst), "Expense Schedule" (Exp_Sch) and the
// commodity segments' set-up "MCX Enable" (Mcx_Enable).
#pragma once

#include "common/session.h"

#include <QWidget>
#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvex::masters::ui {

class Exp_Mst : public QWidget {
    Q_OBJECT
public:
    explicit Exp_Mst(Session& s, QWidget* parent = nullptr);
    void showdata();
    void showdata_1();
    void Save();
    // Opens the expense posting window, which belongs to the postings.
    std::function<void()> open_expense_posting;

private:
    Session& s_;
    QComboBox *Combo1, *Combo2, *Combo3;
    QLineEdit *Text1, *Text2, *Text3, *Text4;
    QTableWidget* Grid1;
};

class Exp_Sch : public QWidget {
    Q_OBJECT
public:
    explicit Exp_Sch(Session& s, QWidget* parent = nullptr);
    void showdata();
    void showdata_1();
    void Save();

private:
    void cell_left(int row, int col);
    Session& s_;
    QLineEdit *Text1, *Text2, *Text3, *Text8, *Text9;
    QComboBox *Combo5, *Combo1;
    QTableWidget* Grid1;
};

class Mcx_Enable : public QWidget {
    Q_OBJECT
public:
    // `access_password`: the installation's setting for this window.
    Mcx_Enable(Session& s, std::string access_password, QWidget* parent = nullptr);

private:
    Session& s_;
    std::string access_password_;
    QLineEdit* Text1;
    QPushButton* Command1;
};

}  // namespace tarvex::masters::ui
