/*
 * Lets the operator list the contracts of one date, exchange and symbol prefix and type their lot
 * sizes. The constructor fills the form from a LotSizeRequest and lists at once. request() rereads
 * the fields on every call, so ShowList and Save act on what is on screen. ShowList keeps the
 * fetched rows in listed_, and Save sends those rows with the grid's edits, so the grid must hold
 * the rows of the last ShowList in the same order. Run shows the dialog modally and reports
 * afterwards whether any contract still lacks a lot size.
 */
#include "masters/ui/contract_lot_size_dialog.h"

#include "common/db/primitives.h"
#include "common/ui/show_error.h"
#include "common/ui/box_prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvex::ui {

LotSizeUpd::LotSizeUpd(Session& s, const contracts::LotSizeRequest& req, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("LotSizeUpd");
    setWindowTitle("Contract Lot Size Entry/Edit");
    Text2 = new QLineEdit(QString::fromStdString(format_date(req.tdate)));
    Combo3 = new QComboBox;
    Combo3->setEditable(true);
    for (const char* ex : {"BFO", "MFO", "BCOM", "NCOM", "MCXCO", "NCDEX", "ICEX", "NFO"}) Combo3->addItem(ex);
    Combo3->setCurrentText(QString::fromStdString(req.exchange));
    Text1 = new QLineEdit(QString::fromStdString(req.symbol_prefix));
    Check1 = new QCheckBox("Blank or Zero Lotsize");
    Check1->setChecked(req.blank_or_zero_only);
    Command3 = new QPushButton("Show(F8)");
    Command1 = new QPushButton("Save(F9)");
    Command2 = new QPushButton("Exit(Esc)");
    Grid1 = new QTableWidget(0, 5);
    Grid1->setHorizontalHeaderLabels({"Index", "Symbol", "Expiry Date", "LotSize", ""});
    // Column 4 holds each row's row_id and is hidden. Save reads it back to tie a typed lot size
    // to its contract.
    Grid1->setColumnHidden(4, true);
    Text2->setObjectName("Text2");
    Combo3->setObjectName("Combo3");
    Text1->setObjectName("Text1");
    Check1->setObjectName("Check1");
    Command1->setObjectName("Command1");
    Command2->setObjectName("Command2");
    Command3->setObjectName("Command3");
    Grid1->setObjectName("Grid1");

    auto* form = new QFormLayout;
    form->addRow("Date", Text2);
    form->addRow("Exchange", Combo3);
    form->addRow("Symbol", Text1);
    form->addRow(Check1);
    auto* buttons = new QHBoxLayout;
    for (auto* b : {Command3, Command1, Command2}) buttons->addWidget(b);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(Grid1);
    top->addLayout(buttons);

    connect(Command3, &QPushButton::clicked, this, &LotSizeUpd::ShowList);
    // textEdited fires only on user edits, so the setText below does not call this slot again.
    // Each keystroke uppercases the prefix and reloads the list.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& t) {
        Text1->setText(t.toUpper());
        ShowList();
    });
    connect(Command1, &QPushButton::clicked, this, &LotSizeUpd::Save);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    new QShortcut(QKeySequence(Qt::Key_F8), this, [this] { ShowList(); });
    new QShortcut(QKeySequence(Qt::Key_F9), this, [this] { Save(); });
    ShowList();
}

contracts::LotSizeRequest LotSizeUpd::request() const {
    return {.tdate = ParseDate(Text2->text().trimmed().toStdString()),
            .exchange = Combo3->currentText().toStdString(),
            .symbol_prefix = Text1->text().trimmed().toStdString(),
            .blank_or_zero_only = Check1->isChecked()};
}

void LotSizeUpd::ShowList() {
    try {
        listed_ = contracts::ListLotSizes(s_, request());
        Grid1->setRowCount(int(listed_.size()));
        for (int i = 0; i < int(listed_.size()); ++i) {
            const auto& r = listed_[size_t(i)];
            const QString cells[] = {QString::fromStdString(r.instrument_type), QString::fromStdString(r.symbol),
                                     QString::fromStdString(format_date(r.expiry)), QString::fromStdString(r.lotsize),
                                     QString::number(r.row_id)};
            for (int c = 0; c < 5; ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                // Only the LotSize column (3) stays editable. The other columns are display only,
                // and column 4 is the hidden id.
                if (c != 3) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                Grid1->setItem(i, c, item);
            }
        }
    } catch (...) {
        ShowCurrentError(this);
    }
}

void LotSizeUpd::Save() {
    std::vector<contracts::LotSizeEdit> edits;
    for (int i = 0; i < Grid1->rowCount(); ++i)
        edits.push_back({Grid1->item(i, 4)->text().toLongLong(), Grid1->item(i, 3)->text().toStdString()});
    BoxPrompter p(this);
    try {
        auto out = contracts::SaveLotSizes(s_, request(), listed_, edits, p);
        // V_Continue changes only when the save went through. A declined or failed save keeps the
        // earlier value.
        if (out.saved) V_Continue = out.V_Continue;
    } catch (...) {
        ShowCurrentError(this);
    }
}

contracts::LotSizeOutcome LotSizeUpd::Run(Session& s, const contracts::LotSizeRequest& req, QWidget* parent) {
    auto r = req;
    r.blank_or_zero_only = true;
    LotSizeUpd dlg(s, r, parent);
    dlg.Check1->setEnabled(false);
    dlg.exec();
    contracts::LotSizeOutcome out;
    // Recounts after the dialog closes, so V_Continue reflects the stored lot sizes, not what the
    // operator clicked. saved carries the dialog's own flag, which is set only by a successful
    // Save.
    out.V_Continue = contracts::CountContractsWithoutLotSize(s, r) == 0;
    out.saved = dlg.V_Continue;
    return out;
}

}  // namespace tarvex::ui
