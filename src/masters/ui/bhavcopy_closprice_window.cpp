/*
 * Builds the closing-price import window and runs the import from it. The constructor creates the
 * boxes, lays them out and wires the buttons, then fills the file name through SetImpPath. Leaving
 * the date box reshapes and checks the date, then refills the file name from the file type, the
 * exchange folder and that date. Command2_Click, reached by the Import button or F9, copies every
 * box into one PriceImportInput and hands it to ImportClosingPrices. It shows the returned record
 * count only when records were imported or deleted.
 */
#include "masters/ui/bhavcopy_closprice_window.h"

#include "common/db/primitives.h"
#include "common/ui/show_error.h"
#include "masters/prices/price_import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "common/ui/box_prompter.h"

namespace tarvex::ui {

namespace {

// Creates a check box owned by `parent` and gives it an object name, so each box can be built in
// one line.
QCheckBox* box(QWidget* parent, const char* name, const char* text) {
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

bhavcopyclosprice_FO::bhavcopyclosprice_FO(Session& s, QStringList exchanges, const QString& current,
                                           QString exchange_folder, QWidget* parent)
    : QWidget(parent), s_(s), folder_(std::move(exchange_folder)) {
    setObjectName("bhavcopyclosprice_FO");
    setWindowTitle("Bhav Copy From NSE");
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    for (auto* t : prices::kFileTypes) Combo1->addItem(t);
    Text1 = new QLineEdit(QString::fromStdString(format_date(today())), this);
    Text1->setObjectName("Text1");
    Text2 = new QLineEdit(this);
    Text2->setObjectName("Text2");
    Command1 = new QPushButton("...", this);
    Command1->setObjectName("Command1");
    Command2 = new QPushButton("Import(F9)", this);
    Command2->setObjectName("Command2");
    Command3 = new QPushButton("Exit(Esc)", this);
    Command3->setObjectName("Command3");
    Check1 = box(this, "Check1", "Delete For The Day");
    Text3 = new QLineEdit(this);
    Text3->setObjectName("Text3");
    Text3->setReadOnly(true);
    Label4 = new QLabel("Rec. Imported", this);
    Label4->setObjectName("Label4");
    Check2 = box(this, "Check2", "Using Loader");
    Check2->setChecked(true);
    Check3 = box(this, "Check3", "Import For LTP Rates");
    Combo2 = new QComboBox(this);
    Combo2->setObjectName("Combo2");
    Combo2->addItems(exchanges);
    // The main window's exchange is selected only when the list holds it; otherwise the first
    // exchange stays selected.
    if (int i = Combo2->findText(current); i >= 0) Combo2->setCurrentIndex(i);
    Check4 = box(this, "Check4", "Price Import On Expiry Day(BSEFO)");
    Check5 = box(this, "Check5", "Expiry Rate II");
    Check6 = box(this, "Check6", "Expiry Rate For MFO");
    Check7 = box(this, "Check7", "For Option Rate");
    Check8 = box(this, "Check8", "BSE Symbol Only");
    Check9 = box(this, "Check9", "NSE Symbol Only for ICCL");
    Check10 = box(this, "Check10", "Exp. Day BSE Symbol Only");

    auto* g = new QGridLayout(this);
    int row = 0;
    g->addWidget(new QLabel("File Type", this), row, 0);
    g->addWidget(Combo1, row, 1);
    g->addWidget(new QLabel("Exchange", this), row, 2);
    g->addWidget(Combo2, row++, 3);
    g->addWidget(new QLabel("Trade Date", this), row, 0);
    g->addWidget(Text1, row++, 1);
    g->addWidget(new QLabel("File Name", this), row, 0);
    g->addWidget(Text2, row, 1, 1, 2);
    g->addWidget(Command1, row++, 3);
    // Grid row 3 stays empty and the checks fill two columns. `row` is 3 on entry, so Check1 lands
    // at grid row 3/2+3 = 4, column 2, Check2 at row 5, column 0, and Check10 (row 12) at grid row
    // 9, column 0.
    for (auto* c : {Check1, Check2, Check3, Check4, Check5, Check6, Check7, Check8, Check9, Check10}) {
        g->addWidget(c, row / 2 + 3, (row % 2) * 2, 1, 2);
        ++row;
    }
    // After the loop `row` is 13, so 13/2+4 = 10 puts the count on the grid row just below the
    // last check, and the buttons go one row lower.
    row = row / 2 + 4;
    g->addWidget(Label4, row, 0);
    g->addWidget(Text3, row++, 1);
    g->addWidget(Command2, row, 1);
    g->addWidget(Command3, row, 2);
    setTabOrder(Combo1, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    // Fires when the date box loses focus or Enter is pressed, so the file name follows each date
    // the operator types.
    connect(Text1, &QLineEdit::editingFinished, this, [this] { text1_left(); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        auto f = QFileDialog::getOpenFileName(this, {}, {},
                                              "Comma Files (*.csv);;Text files (*.txt);;All files (*.*)");
        if (!f.isEmpty()) Text2->setText(f);
    });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    // With "Delete For The Day" checked the count in Text3 is a count of deleted records, and the
    // label says so.
    connect(Check1, &QCheckBox::toggled, this,
            [this](bool on) { Label4->setText(on ? "Rec. Deleted" : "Rec. Imported"); });
    SetImpPath();
}

void bhavcopyclosprice_FO::SetImpPath() {
    auto name = prices::DefaultPriceFileName(Combo1->currentText().toStdString(), folder_.toStdString(),
                                             Text1->text().toStdString());
    // An empty default keeps whatever file name Text2 already holds.
    if (!name.empty()) Text2->setText(QString::fromStdString(name));
}

void bhavcopyclosprice_FO::text1_left() {
    // ddmmyy and ddmmyyyy become dd-mm-yyyy.
    QString t = Text1->text().trimmed();
    // Any date whose third character is not '-' is rebuilt: "010524" becomes "01-05-2024" (six
    // characters get "20" before the year), and "01052024" becomes "01-05-2024".
    if (!t.isEmpty() && (t.size() < 3 || t[2] != '-'))
        t = t.mid(0, 2) + "-" + t.mid(2, 2) + "-" + (t.size() == 6 ? "20" : "") + t.mid(4);
    Text1->setText(t);
    if (!t.isEmpty()) {
        try {
            // Called only to check the date; its result is not used, and a throw means the date is
            // invalid.
            ParseDate(t.toStdString());
        } catch (...) {
            QMessageBox::information(this, "Validate", "Invalid Date");
            Text1->selectAll();
            Text1->setFocus();
            // Returns before SetImpPath, so an invalid date leaves the file name as it was.
            return;
        }
    }
    SetImpPath();
}

void bhavcopyclosprice_FO::Command2_Click() {
    prices::PriceImportInput in;
    in.file_type = Combo1->currentText().toStdString();
    in.trade_date = Text1->text().toStdString();
    in.file = Text2->text().toStdString();
    in.exchange = Combo2->currentText().toStdString();
    in.delete_for_day = Check1->isChecked();
    in.using_loader = Check2->isChecked();
    in.ltp_rates = Check3->isChecked();
    in.expiry_day_prices = Check4->isChecked();
    in.expiry_rate_2 = Check5->isChecked();
    in.expiry_rate_mfo = Check6->isChecked();
    in.option_rate = Check7->isChecked();
    in.bse_symbol_only = Check8->isChecked();
    in.nse_symbol_only_iccl = Check9->isChecked();
    in.exp_day_bse_symbol = Check10->isChecked();
    // The whole window is disabled while the import runs, so no second import or box edit can
    // start in the meantime.
    setEnabled(false);
    // Cleared first, so a refused or failed import leaves no count from an earlier run.
    Text3->clear();
    BoxPrompter p(this);
    try {
        auto r = prices::ImportClosingPrices(s_, in, p);
        if (r.outcome == prices::ImportOutcome::Imported || r.outcome == prices::ImportOutcome::Deleted)
            Text3->setText(QString::number(r.records));
    } catch (const std::exception& e) {
        ShowError(this, e);
    }
    setEnabled(true);
}

void bhavcopyclosprice_FO::keyPressEvent(QKeyEvent* e) {
    // F9 runs the same import as the button, and Esc closes the window; every other key goes to
    // QWidget.
    if (e->key() == Qt::Key_F9) Command2_Click();
    else if (e->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(e);
}

}  // namespace tarvex::ui
