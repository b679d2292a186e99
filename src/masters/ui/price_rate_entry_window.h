// The closing rate entry window "Closing Rate Entry": daily closing rates of
// contracts and expiry prices of underlyings, each mode in a frame of its
// own, switched by the window's menu bar. The grids hold what the last Show
// listed; Update writes them back over the selection that Show listed.
#pragma once

#include "common/session.h"
#include "masters/prices/rate_entry.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvex::ui {

class rateentry : public QWidget {
    Q_OBJECT
public:
    // `exchanges` is the exchange list ("NFO" last); `current` the main
    // window's exchange, preselected when the list has it.
    rateentry(Session& s, const QStringList& exchanges, const QString& current, QWidget* parent = nullptr);

    void Command1_Click();  // "&Show", daily
    void Command2_Click();  // "&Update", daily
    void Command5_Click();  // "&Show", expiry
    void Command6_Click();  // "&Update", expiry
    void m_dclos_Click();
    void m_expclos_Click();

    QComboBox *Combo1, *Combo2, *Combo4;
    QLineEdit *Text1, *Text2, *Text3, *Text4;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7;
    QCheckBox *Check1, *Check2;
    QTableWidget *Grid1, *Grid2;
    QGroupBox *Frame1, *Frame2;
    QLabel *Label7, *Label8;
    QAction *m_dclos, *m_expclos, *mnuclearingentry;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    prices::DailyRateSelection daily_boxes() const;
    prices::ExpiryPriceSelection expiry_boxes() const;
    void show_daily(bool remove_first);
    void show_expiry(bool remove_first);
    void fill_daily_grid();
    void fill_expiry_grid();

    Session& s_;
    prices::DailyRateList daily_;
    prices::ExpiryPriceList expiry_;
};

}  // namespace tarvex::ui
