// "Report Message": the footer or mail text and HTML template per report type.
#pragma once

#include "common/session.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tarvex::masters::ui {

class ReportMsg : public QDialog {
    Q_OBJECT
public:
    explicit ReportMsg(Session& s, QWidget* parent = nullptr);
    void Command1_Click();

private:
    void show_footer();
    Session& s_;
    QComboBox* Combo1;
    QPlainTextEdit* Text1;
    QLineEdit* Text2;
};

}  // namespace tarvex::masters::ui
