/*
 * Two forms that rebuild the trade summary. In Summ_TableCr, "Generate" is enabled only while the
 * typed password equals the installation's non-empty access password, and Generate checks that
 * again before it runs. The firm variant decides, once in the constructor, whether the run
 * truncates the table or keeps contracts from the fixed expiry date on. Day_SumCr rebuilds one
 * validated date for the FO or COM exchange group; for_exchange can preselect COM before Generate
 * is pressed. In both forms a rebuild runs under a wait cursor, and any exception becomes an error
 * box instead of a success message.
 */
#include "schema/ui/summary_windows.h"

#include "common/db/primitives.h"
#include "common/firm_variants.h"
#include "common/forms/form_helpers.h"
#include "common/ui/box_prompter.h"
#include "common/ui/form_controls.h"
#include "common/ui/show_error.h"
#include "schema/later/summaries.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include <algorithm>

namespace tarvex::schema::ui {

namespace {

// The rows of contracts that expired before it survive the firm variant's run.
constexpr const char* kExpiryFrom = "01-03-2020";
// The tax rates of the scrip-wise run change on this date.
constexpr const char* kNewSttDate = "01-10-2024";

// Auto-default is off, so the button does not become the default that Enter presses.
QPushButton* button(const char* name, const char* caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* line(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    return e;
}

QRadioButton* option(const char* name, const char* caption) {
    auto* o = new QRadioButton(caption);
    o->setObjectName(name);
    return o;
}

// Restores the cursor in its destructor, so the cursor comes back even when the rebuild throws.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

Summ_TableCr::Summ_TableCr(Session& s, std::string access_password, QWidget* parent)
    : QWidget(parent), s_(s), access_password_(std::move(access_password)) {
    setObjectName("Summ_TableCr");
    setWindowTitle("Summary Table Creation");
    auto* g = new QGridLayout(this);
    Check2 = new QCheckBox("Inlcude Analyze");
    Check2->setObjectName("Check2");
    auto* Frame1 = new QGroupBox;
    Frame1->setObjectName("Frame1");
    auto* f1 = new QHBoxLayout(Frame1);
    Option1 = option("Option1", "Truncate Table ");
    Option2 = option("Option2", "ExpiryDate>=");
    Text4 = line("Text4");
    Text4->setText(kExpiryFrom);
    Text4->setReadOnly(true);
    f1->addWidget(Option1);
    f1->addWidget(Option2);
    f1->addWidget(Text4);
    Text5 = line("Text5");
    Text5->setEchoMode(QLineEdit::Password);
    Text8 = line("Text8");
    Text8->setText(kNewSttDate);
    Text8->setReadOnly(true);
    Check1 = new QCheckBox("Generate Scripsumfo");
    Check1->setObjectName("Check1");
    // The scrip-wise rebuild needs the day's bill building, which this
    // version does not have yet.
    Check1->setEnabled(false);
    Check1->setToolTip("Not available yet");
    Command3 = button("Command3", "Generate");
    Command3->setEnabled(false);
    auto* Command4 = button("Command4", "Exit(Esc)");

    g->addWidget(Check2, 0, 0, 1, 2);
    g->addWidget(Frame1, 1, 0, 1, 2);
    g->addWidget(new QLabel("Password"), 2, 0);
    g->addWidget(Text5, 2, 1);
    g->addWidget(new QLabel("New Stt Date"), 3, 0);
    g->addWidget(Text8, 3, 1);
    g->addWidget(Check1, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    g->addLayout(buttons, 5, 0, 1, 2);

    // Only one of the two options is shown, and that one is checked. When keep_old is true,
    // Option2 is checked, Analyze starts unchecked, and Generate parses Text4 into expiry_from.
    // When it is false, "Truncate Table" is checked and Analyze starts checked.
    const bool keep_old = FirmVariants(s_.company.CompanyName).is(Variant::SummaryKeepsOldExpiries);
    Option1->setVisible(!keep_old);
    Option2->setVisible(keep_old);
    Option2->setEnabled(keep_old);
    Text4->setVisible(keep_old);
    (keep_old ? Option2 : Option1)->setChecked(true);
    Check2->setChecked(!keep_old);

    // Runs on every keystroke, so the button is enabled only for an exact match. An empty access
    // password keeps it disabled whatever is typed.
    connect(Text5, &QLineEdit::textChanged, this, [this](const QString& t) {
        Command3->setEnabled(!access_password_.empty() && t.toStdString() == access_password_);
    });
    connect(Command3, &QPushButton::clicked, this, &Summ_TableCr::Generate);
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
}

void Summ_TableCr::Generate() {
    // The gate is checked again where the work starts.
    if (access_password_.empty() || Text5->text().toStdString() != access_password_) return;
    // expiry_from keeps its default unless the expiry option is checked.
    TradeSummaryRun run{.analyze = Check2->isChecked()};
    if (Option2->isChecked()) run.expiry_from = ParseDate(Text4->text().toStdString());
    tarvex::ui::BoxPrompter p(this);
    try {
        {
            BusyCursor busy;
            RebuildTradeSummaryTable(s_, run, p);
        }
        QMessageBox::information(this, "Information", "Successfully Generated");
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

Day_SumCr::Day_SumCr(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("Day_SumCr");
    setWindowTitle("Day Summary Tb Create");
    auto* g = new QGridLayout(this);
    Text1 = line("Text1");
    // The date box starts at today's date.
    Text1->setText(QString::fromStdString(format_date(today())));
    auto* Frame2 = new QGroupBox;
    Frame2->setObjectName("Frame2");
    auto* f2 = new QHBoxLayout(Frame2);
    Option1 = option("Option1", "FO");
    Option2 = option("Option2", "COM");
    Option1->setChecked(true);
    f2->addWidget(Option1);
    f2->addWidget(Option2);
    auto* Command3 = button("Command3", "Generate");
    auto* Command4 = button("Command4", "Exit(Esc)");
    g->addWidget(new QLabel("Date"), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(Frame2, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    g->addLayout(buttons, 2, 0, 1, 2);

    // Checks the date when the user leaves the box. Generate checks it again, because the button
    // can be pressed without leaving the box.
    connect(Text1, &QLineEdit::editingFinished, this, [this] { ValidateDateTextBox(Text1); });
    connect(Command3, &QPushButton::clicked, this, &Day_SumCr::Generate);
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
}

// Only ever switches to COM; it never switches back to FO.
void Day_SumCr::for_exchange(const std::string& exchange) {
    const auto& com = exchanges_of(ExchangeGroup::COM);
    if (std::find(com.begin(), com.end(), exchange) != com.end()) Option2->setChecked(true);
}

void Day_SumCr::Generate() {
    std::string text = Text1->text().toStdString();
    // A rejected date runs the box's own validation and stops without rebuilding.
    if (!ValidateDateText(text)) {
        ValidateDateTextBox(Text1);
        return;
    }
    // Puts the checked text back into the box before the rebuild uses it.
    Text1->setText(QString::fromStdString(text));
    try {
        // An empty date box matches no trade day: nothing to rebuild.
        if (!text.empty()) {
            BusyCursor busy;
            // Option2 selects COM; otherwise FO is rebuilt.
            RebuildDaySummary(s_, ParseDate(text), Option2->isChecked() ? ExchangeGroup::COM : ExchangeGroup::FO);
        }
        QMessageBox::information(this, "Information", "Successfully Generated");
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

}  // namespace tarvex::schema::ui
