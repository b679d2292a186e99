// "Holiday Calender" (Holiday) and its pick list "Holiday Help" (HolidayHelp).
#pragma once

#include "common/session.h"

#include <QDialog>
#include <QWidget>
#include <string>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace tarvex::masters::ui {

class HolidayHelp : public QDialog {
    Q_OBJECT
public:
    explicit HolidayHelp(Session& s, QWidget* parent = nullptr);
    std::string v_hdate, v_reason;  // empty when nothing was chosen

private:
    QTableWidget* Grid1;
};

class Holiday : public QWidget {
    Q_OBJECT
public:
    Holiday(Session& s, const std::string& current_exchange, QWidget* parent = nullptr);
    void REF();
    void Save();
    void Delete();
    void Import();

private:
    void date_left();
    void back_to_today();
    Session& s_;
    QComboBox* Combo1;
    QLineEdit* Text2;
    QPlainTextEdit* Text1;
    QLineEdit* Text3;
};

}  // namespace tarvex::masters::ui
