/*
 * Lists the contracts of a date and exchange that have no closing rate and lets the operator type
 * the missing rates. V_Continue records whether any futures contract is still without a rate.
 * ShowList sets it, Save replaces it with the outcome of the save, and the Exit button clears it.
 * Run opens the dialog modally and then checks the database once more before letting the caller go
 * on.
 */
#include "masters/ui/contract_rates_dialog.h"

#include "common/db/primitives.h"
#include "common/ui/show_error.h"
#include "common/ui/box_prompter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvex::ui {

ContRateUpd::ContRateUpd(Session& s, const contracts::ClosingRateRequest& req, QWidget* parent)
    : QDialog(parent), s_(s) {
    setObjectName("ContRateUpd");
    setWindowTitle("Contracts Without Closing Rates");
    Text2 = new QLineEdit(QString::fromStdString(format_date(req.tdate)));
    Combo1 = new QComboBox;
    Combo1->setEditable(true);
    for (const char* ex : {"BFO", "MFO", "BCOM", "NCOM", "MCXCO", "NCDEX", "ICEX", "NFO"}) Combo1->addItem(ex);
    Combo1->setCurrentText(QString::fromStdString(req.exchange));
    Command1 = new QPushButton("Save(F9)");
    Command2 = new QPushButton("Exit(Esc)");
    Grid1 = new QTableWidget(0, 6);
    // The last column, Clos. Rate, starts blank and is the only editable one.
    Grid1->setHorizontalHeaderLabels({"Index", "Symbol", "Expiry Date", "Option Type", "Strikeprice", "Clos. Rate"});
    Text2->setObjectName("Text2");
    Combo1->setObjectName("Combo1");
    Command1->setObjectName("Command1");
    Command2->setObjectName("Command2");
    Grid1->setObjectName("Grid1");

    auto* form = new QFormLayout;
    form->addRow("Date", Text2);
    form->addRow("Exchange", Combo1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(Grid1);
    top->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &ContRateUpd::Save);
    connect(Command2, &QPushButton::clicked, this, [this] {
        // Exit always reports that posting must not go on, whatever the last list showed.
        V_Continue = false;
        reject();
    });
    new QShortcut(QKeySequence(Qt::Key_F9), this, [this] { Save(); });
    // Lists immediately, which also sets V_Continue from the current data.
    ShowList();
}

contracts::ClosingRateRequest ContRateUpd::request() const {
    return {.tdate = ParseDate(Text2->text().trimmed().toStdString()), .exchange = Combo1->currentText().toStdString()};
}

void ContRateUpd::ShowList() {
    try {
        listed_ = contracts::ListContractsWithoutRates(s_, request());
        Grid1->setRowCount(int(listed_.size()));
        for (int i = 0; i < int(listed_.size()); ++i) {
            const auto& r = listed_[size_t(i)];
            const QString cells[] = {QString::fromStdString(r.instrument_type), QString::fromStdString(r.symbol),
                                     QString::fromStdString(format_date(r.expiry)),
                                     QString::fromStdString(r.optiontype), QString::fromStdString(r.strikeprice), ""};
            for (int c = 0; c < 6; ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                // Every column except Clos. Rate (5) is made read-only.
                if (c != 5) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                Grid1->setItem(i, c, item);
            }
        }
        // Counts only futures, so options still listed without a rate do not stop V_Continue from
        // being true.
        V_Continue = contracts::CountFuturesWithoutRates(s_, request()) == 0;
    } catch (...) {
        ShowCurrentError(this);
    }
}

void ContRateUpd::Save() {
    std::vector<contracts::RateEdit> edits;
    // Pairs each listed row with the rate typed in column 5, or an empty string when the cell has
    // no item. The loop stops at the shorter of the grid and listed_.
    for (int i = 0; i < Grid1->rowCount() && i < int(listed_.size()); ++i)
        edits.push_back({listed_[size_t(i)], Grid1->item(i, 5) ? Grid1->item(i, 5)->text().toStdString() : ""});
    BoxPrompter p(this);
    try {
        auto out = contracts::SaveMissingRates(s_, request(), edits, p);
        // A declined or empty save leaves the grid and V_Continue unchanged.
        if (!out.saved) return;
        // Relists so that saved contracts drop out of the grid. The relist sets V_Continue, which
        // is then replaced by the save's own outcome.
        ShowList();
        V_Continue = out.V_Continue;
        // Closes by itself only once nothing blocks posting. Otherwise the dialog stays open for
        // the remaining rates.
        if (V_Continue) accept();
    } catch (...) {
        ShowCurrentError(this);
    }
}

bool ContRateUpd::Run(Session& s, const contracts::ClosingRateRequest& req, QWidget* parent) {
    ContRateUpd dlg(s, req, parent);
    dlg.exec();
    // Needs both the dialog's flag and a fresh count of zero. Closing the dialog by any other
    // route, or leaving rates missing, returns false.
    return dlg.V_Continue && contracts::CountFuturesWithoutRates(s, req) == 0;
}

}  // namespace tarvex::ui
