// "Posting Parameters" (Posting_Para), kept behind the administrator's
// password, and "Tax Detail" (Tax_Detail), the charge heads.
#pragma once

#include "common/session.h"
#include "masters/params/posting_params.h"

#include <QDialog>
#include <map>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvex::masters::ui {

class Posting_Para : public QDialog {
    Q_OBJECT
public:
    Posting_Para(Session& s, const std::string& current_exchange, QWidget* parent = nullptr);
    void showdata();
    void Save();

private:
    Session& s_;
    // The password that opened the gate; Save has it checked again.
    std::string gate_password_;
    QComboBox* Combo5;
    QLineEdit* Text1;
    QPushButton* Command1;
    std::map<std::string, QComboBox*> flags_;
    QLineEdit *Text2, *Text3, *Text4, *Text5;
    QRadioButton *Option1, *Option2;
    QComboBox* Combo11;
};

class Tax_Detail : public QDialog {
    Q_OBJECT
public:
    explicit Tax_Detail(Session& s, QWidget* parent = nullptr);
    void load();
    void Save();
    void Refresh();

private:
    Session& s_;
    QComboBox *Combo1, *Combo2, *Combo3, *Combo4, *Combo5;
    QLineEdit *Text1, *Text2, *Text3;
};

}  // namespace tarvex::masters::ui
