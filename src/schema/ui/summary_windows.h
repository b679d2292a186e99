// "Summary Table Creation" (Summ_TableCr): the whole trade summary rebuilt
// behind the summary access password; and "Day Summary Tb Create"
// (Day_SumCr): one trade date of the summary rebuilt for the F&O or the
// commodity exchanges.
#pragma once

#include "common/session.h"

#include <QWidget>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvex::schema::ui {

class Summ_TableCr : public QWidget {
    Q_OBJECT
public:
    // `access_password`: the installation's summary access password; an
    // empty one never enables "Generate".
    Summ_TableCr(Session& s, std::string access_password, QWidget* parent = nullptr);
    void Generate();

private:
    Session& s_;
    std::string access_password_;
    QCheckBox *Check1, *Check2;
    QRadioButton *Option1, *Option2;
    QLineEdit *Text4, *Text5, *Text8;
    QPushButton* Command3;
};

class Day_SumCr : public QWidget {
    Q_OBJECT
public:
    explicit Day_SumCr(Session& s, QWidget* parent = nullptr);
    // The option premium posting window's exchange: a commodity exchange
    // selects "COM"; any other changes nothing.
    void for_exchange(const std::string& exchange);
    void Generate();

private:
    Session& s_;
    QLineEdit* Text1;
    QRadioButton *Option1, *Option2;
};

}  // namespace tarvex::schema::ui
