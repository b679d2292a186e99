// The splash window `FrmAboutNew`: logo, company name and address, the
// "Visit Site:" link, and the batch-process clock. It stays for the whole run.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace tarvex::ui {

class FrmAboutNew : public QWidget {
    Q_OBJECT
public:
    explicit FrmAboutNew(QWidget* parent = nullptr);
    void showVisitSite(const std::string& address);

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label12;
    QLabel* Label28;
    QLabel* Label13;
    QLabel* Label14;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
};

}  // namespace tarvex::ui
