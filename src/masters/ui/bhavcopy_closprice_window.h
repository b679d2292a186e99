// The closing price import window "Bhav Copy From NSE": reads its boxes into
// a PriceImportInput, runs the import operation and shows its count.
#pragma once

#include "common/session.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvex::ui {

class bhavcopyclosprice_FO : public QWidget {
    Q_OBJECT
public:
    // `exchange_folder` is the folder of the exchange files; `exchanges` the
    // exchange list ("NFO" last); `current` the main window's exchange.
    bhavcopyclosprice_FO(Session& s, QStringList exchanges, const QString& current, QString exchange_folder,
                         QWidget* parent = nullptr);

    void Command2_Click();  // Import(F9)
    void SetImpPath();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void text1_left();
    Session& s_;
    QString folder_;
    QComboBox *Combo1, *Combo2;
    QLineEdit *Text1, *Text2, *Text3;
    QPushButton *Command1, *Command2, *Command3;
    QCheckBox *Check1, *Check2, *Check3, *Check4, *Check5, *Check6, *Check7, *Check8, *Check9, *Check10;
    QLabel* Label4;
};

}  // namespace tarvex::ui
