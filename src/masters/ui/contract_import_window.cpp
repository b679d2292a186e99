/*
 * Builds the contract master import window. It has two independent halves. The left half reads the
 * date, exchange, file and options into a ContractImportInput, runs ImportContractMaster and shows
 * its record count. The right half ("Double Contracts Check") lists, through ListDoubleContracts,
 * the contract names that the contract code reports for an exchange and expiry date, and deletes
 * them through DeleteDoubleContracts after a confirmation. Each action catches any exception and
 * reports it through ShowCurrentError, so the window stays usable.
 */
#include "masters/ui/contract_import_window.h"

#include "common/db/primitives.h"
#include "common/ui/show_error.h"
#include "masters/contracts/contract_import.h"
#include "common/ui/box_prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvex::ui {

namespace {

// Sets the object name and returns the same pointer, so a widget can be created and named in one
// expression.
template <typename T>
T* named(T* w, const char* name) {
    w->setObjectName(name);
    return w;
}

// Trims the box's text, so blanks around a date do not reach ParseDate.
std::string text_of(const QLineEdit* e) { return e->text().trimmed().toStdString(); }

}  // namespace

contimp::contimp(Session& s, const QString& main_exchange, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("contimp");
    setWindowTitle("Contract Master Import");
    // These widgets are created without a parent; the window takes them over once the top layout
    // is installed on it below.
    Text1 = named(new QLineEdit(QString::fromStdString(format_date(today()))), "Text1");
    Combo1 = named(new QComboBox, "Combo1");
    Text2 = named(new QLineEdit, "Text2");
    Command1 = named(new QPushButton("..."), "Command1");
    Text3 = named(new QLineEdit("0"), "Text3");
    Text3->setReadOnly(true);
    Check1 = named(new QCheckBox("Using Loader"), "Check1");
    Check2 = named(new QCheckBox("New BSEFO File EQD_CODDMMYY.CSV"), "Check2");
    Check3 = named(new QCheckBox("New F_CN01_BSE_DDMMYYYY.CSV"), "Check3");
    Check4 = named(new QCheckBox("ICCL BSE SYMBOL"), "Check4");
    Command2 = named(new QPushButton("Import(F9)"), "Command2");
    Command3 = named(new QPushButton("Exit(Esc)"), "Command3");
    Combo2 = named(new QComboBox, "Combo2");
    Text4 = named(new QLineEdit, "Text4");
    Command4 = named(new QPushButton("Show"), "Command4");
    Command5 = named(new QPushButton("Delete"), "Command5");
    Grid2 = named(new QTableWidget(0, 1), "Grid2");
    Grid2->setHorizontalHeaderLabels({"CONTNAME"});
    Grid2->horizontalHeader()->setStretchLastSection(true);

    // Both exchange lists are editable, so an exchange that is not in the list can be typed in; an
    // empty main exchange selects "NFO".
    for (auto* combo : {Combo1, Combo2}) {
        combo->setEditable(true);
        for (const char* ex : {"BFO", "MFO", "BCOM", "NCOM", "MCXCO", "NCDEX", "ICEX", "NFO"}) combo->addItem(ex);
        combo->setCurrentText(main_exchange.isEmpty() ? "NFO" : main_exchange);
    }

    auto* form = new QFormLayout;
    form->addRow("Date", Text1);
    form->addRow("Exchange", Combo1);
    auto* file_row = new QHBoxLayout;
    file_row->addWidget(Text2);
    file_row->addWidget(Command1);
    form->addRow("File", file_row);
    form->addRow("Records", Text3);
    for (auto* c : {Check1, Check2, Check3, Check4}) form->addRow(c);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    form->addRow(buttons);

    auto* doubles = new QGroupBox("Double Contracts Check");
    auto* dform = new QFormLayout(doubles);
    dform->addRow("Exchange", Combo2);
    dform->addRow("Expiry Date >=", Text4);
    auto* dbuttons = new QHBoxLayout;
    dbuttons->addWidget(Command4);
    dbuttons->addWidget(Command5);
    dform->addRow(dbuttons);
    dform->addRow(Grid2);

    auto* top = new QHBoxLayout(this);
    top->addLayout(form);
    top->addWidget(doubles);

    connect(Command1, &QPushButton::clicked, this, [this] {
        auto path = QFileDialog::getOpenFileName(this, {}, {},
                                                 "Comma Files (*.csv);;Text files (*.txt);;All files (*.*)");
        if (!path.isEmpty()) Text2->setText(path);
    });
    connect(Command2, &QPushButton::clicked, this, &contimp::Import);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(Command4, &QPushButton::clicked, this, &contimp::ShowDoubles);
    connect(Command5, &QPushButton::clicked, this, &contimp::DeleteDoubles);
    // Shortcuts rather than a key handler, so F9 and Esc work while any child box has the focus.
    new QShortcut(QKeySequence(Qt::Key_F9), this, [this] { Import(); });
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });
}

void contimp::Import() {
    BoxPrompter p(this);
    // Only the date is trimmed; the file name and the exchange's current text go to the import
    // exactly as they stand.
    contracts::ContractImportInput in{.date = text_of(Text1),
                                      .exchange = Combo1->currentText().toStdString(),
                                      .file = Text2->text().toStdString(),
                                      .using_loader = Check1->isChecked(),
                                      .new_bsefo = Check2->isChecked(),
                                      .new_cn01 = Check3->isChecked(),
                                      .iccl_bse_symbol = Check4->isChecked()};
    // Reset to 0 first, so a failed import never shows the previous run's count.
    Text3->setText("0");
    setCursor(Qt::WaitCursor);
    try {
        auto r = contracts::ImportContractMaster(s_, in, p);
        Text3->setText(QString::number(r.records));
    } catch (...) {
        ShowCurrentError(this);
    }
    // Reached after an exception as well, because catch (...) takes every exception, so the wait
    // cursor never stays on.
    unsetCursor();
}

void contimp::ShowDoubles() {
    // An empty date is refused here; a non-empty date that ParseDate cannot read throws and is
    // reported by the catch below.
    if (text_of(Text4).empty()) {
        QMessageBox::information(this, "Alert", "Expiry Date is missing!");
        return;
    }
    try {
        auto names = contracts::ListDoubleContracts(s_, Combo2->currentText().toStdString(), ParseDate(text_of(Text4)));
        // The row count is set to the list's size, so an empty result clears the grid and earlier
        // rows never linger.
        Grid2->setRowCount(int(names.size()));
        for (int i = 0; i < int(names.size()); ++i)
            Grid2->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(names[size_t(i)])));
        Grid2->resizeColumnsToContents();
    } catch (...) {
        ShowCurrentError(this);
    }
}

void contimp::DeleteDoubles() {
    if (text_of(Text4).empty()) {
        QMessageBox::information(this, "Alert", "Expiry Date is missing!");
        return;
    }
    BoxPrompter p(this);
    // Asked before anything is deleted; answering No leaves the contracts untouched.
    if (!p.confirm("Are You Sure")) return;
    try {
        // The grid is not refilled afterwards; it keeps the names listed by the last Show until
        // Show is pressed again.
        contracts::DeleteDoubleContracts(s_, Combo2->currentText().toStdString(), ParseDate(text_of(Text4)));
        QMessageBox::information(this, "Messsage", "Double Contracts Delete Successfully");
    } catch (...) {
        ShowCurrentError(this);
    }
}

}  // namespace tarvex::ui
