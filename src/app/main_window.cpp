/*
 * Builds and drives the main window. The constructor lays out the MDI area, the ten toolbar
 * actions, the exchange combo, four status panels and two one-second timers, and copies the
 * command-line identity into the session. Every window activation reapplies the company-dependent
 * menu visibility, and the first activation also shows the splash sub-window and the database
 * list. Once a company is opened, companyOpened fills the status bar, splash labels and exchange
 * box, hides menus by company variant, and starts the trade timer.
 */
#include "app/main_window.h"

#include "common/db/primitives.h"
#include "common/firm_variants.h"
#include "common/ui/show_error.h"
#include "startup/ui/db_list.h"
#include "startup/ui/splash.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace tarvex::ui {

namespace {
const char* kButtonCaptions[] = {"Client Master", "Contract Spec", "Financial Ledger", "Voucher Entry",
                                 "DR/CR List",    "Portfolio",     "Net Position",     "Confirmation",
                                 "Daily MTM Bill", "Query"};
}

Main::Main(CommandLine command_line, std::filesystem::path program_folder, QWidget* parent)
    : QMainWindow(parent), command_line_(std::move(command_line)) {
    setObjectName("Main");
    setWindowTitle("Vexil Derivative");
    session_.program_folder = std::move(program_folder);
    session_.IsCmdLineStart = command_line_.IsCmdLineStart;
    // The company database, user and login id come from the command line only when it marked a
    // command-line start; otherwise the session keeps them as it had them.
    if (command_line_.IsCmdLineStart) {
        session_.COMDB = command_line_.COMDB;
        session_.user = command_line_.user;
        session_.login.LoginUserId = command_line_.LoginUserId;
    }
    mdi_ = new QMdiArea(this);
    setCentralWidget(mdi_);

    Toolbar1 = addToolBar("Toolbar1");
    Toolbar1->setObjectName("Toolbar1");
    // Actions are named Button1 to Button10 and appended to buttons_ in order, which the 1-based
    // lookup in toolbarButton relies on.
    for (int i = 0; i < 10; ++i) {
        QAction* a = Toolbar1->addAction(kButtonCaptions[i]);
        a->setObjectName(QString("Button%1").arg(i + 1));
        buttons_.append(a);
    }
    Toolbar1->addSeparator();
    auto* label = new QLabel("Exchange", Toolbar1);
    label->setObjectName("Label1");
    label->setFont(QFont("Verdana"));
    Toolbar1->addWidget(label);
    Combo1 = new QComboBox(Toolbar1);
    Combo1->setObjectName("Combo1");
    Combo1->setFont(QFont("Verdana"));
    Combo1->setMinimumContentsLength(8);
    Toolbar1->addWidget(Combo1);

    statusBar()->setObjectName("StatusBar1");
    statusBar()->setFont(QFont("Verdana"));
    for (int i = 0; i < 4; ++i) {
        StatusPanel[i] = new QLabel(this);
        StatusPanel[i]->setObjectName(QString("Panel%1").arg(i + 1));
        // With stretch factors of 1, 1, 1 and 2, the fourth panel gets twice the share of spare
        // width of each of the others.
        statusBar()->addWidget(StatusPanel[i], i == 3 ? 2 : 1);
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Both timers only get their interval here; TradeTimer is started in companyOpened.
    Timer1->setInterval(1000);
    TradeTimer = new QTimer(this);
    TradeTimer->setObjectName("TradeTimer");
    TradeTimer->setInterval(1000);
    // A failed settings load is reported but does not stop the window being built; settings_ then
    // keeps its value from construction.
    try {
        settings_ = InstallationSettings::load(InstallationSettings::default_path());
    } catch (const std::exception& e) {
        ShowError(this, e);
    }
}

Main::~Main() = default;

// Maps the 1-based number to buttons_[n - 1]; for example 0 or 11 yields null.
QAction* Main::toolbarButton(int n) const { return (n >= 1 && n <= buttons_.size()) ? buttons_[n - 1] : nullptr; }

void Main::OpenAndExporeFile(const QString& filepath) { QDesktopServices::openUrl(QUrl::fromLocalFile(filepath)); }

// The base handler runs first. The log flag lets the splash and database list appear only on the
// first activation, while the firm menu visibility is reapplied on every activation because the
// opened company can change between them.
bool Main::event(QEvent* e) {
    bool r = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate) {
        if (!log) firstActivation();
        applyFirmMenuVisibility();
    }
    return r;
}

void Main::firstActivation() {
    log = true;
    splash_ = new FrmAboutNew(this);
    QMdiSubWindow* sub = mdi_->addSubWindow(splash_, Qt::Tool | Qt::FramelessWindowHint);
    sub->setGeometry(66, 400, 1006, 200);
    sub->show();
    NoticeCountdown = 10;
    setWindowTitle(QString::fromStdString(version_caption()));
    showDbList();
}

void Main::showDbList() {
    auto* list = new DbList(*this);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->show();
}

// The actions are looked up by object name, so this does nothing for menus not yet built; unlike
// companyOpened, it can show an item again as well as hide it.
void Main::applyFirmMenuVisibility() {
    FirmVariants firm(session_.company.CompanyName);
    if (auto* a = findChild<QAction*>("mnuVouBranchChange")) a->setVisible(firm.is(Variant::VoucherBranchChange));
    if (auto* a = findChild<QAction*>("tr_comimp")) a->setVisible(firm.is(Variant::CommodityTradeImport));
}

void Main::companyOpened(const CompanyOpening& o) {
    const CompanyInfo& c = o.company;
    // splash_ exists only after the first activation; before that, the labels and the visit-site
    // link are skipped.
    if (splash_) {
        splash_->Label1->setText(QString::fromStdString(c.CompanyName));
        splash_->Label2->setText(QString::fromStdString(c.CompanyAdd1 + "  " + c.CompanyAdd2 + " " + c.CompanyAdd3 +
                                                        "  " + c.CompanyAdd4));
    }
    StatusPanel[0]->setText(QString::fromStdString("F Year : " + format_date(c.FinYearFrom) + " To " +
                                                   format_date(c.FinYearTo)));
    StatusPanel[1]->setText(QString::fromStdString("DB Name : " + session_.COMDB));
    Combo1->clear();
    for (auto& x : o.exchanges) Combo1->addItem(QString::fromStdString(x));
    int idx = Combo1->findText(QString::fromStdString(o.selected_exchange));
    // Falls back to "NFO" when the selected exchange is not in the list; if NFO is missing too,
    // findText gives -1 and the combo shows no selection.
    Combo1->setCurrentIndex(idx >= 0 ? idx : Combo1->findText("NFO"));

    FirmVariants firm(c.CompanyName);
    if (splash_ && !firm.is(Variant::HideVisitSite)) splash_->showVisitSite(settings_.value("SITE_URL"));
    // Only hides the PCR item here and never shows it again.
    if (!firm.is(Variant::ShowPaymentControlReport))
        if (auto* a = findChild<QAction*>("m_pcrrpt")) a->setVisible(false);
    if (o.background) {
        unsigned clr = *o.background;  // 0xBBGGRR
        // Example: 0x00FF8040 gives red 0x40 (64), green 0x80 (128) and blue 0xFF (255).
        mdi_->setBackground(QColor(int(clr & 0xff), int((clr >> 8) & 0xff), int((clr >> 16) & 0xff)));
    }
    if (o.hide_voucher_menu) {
        if (auto* a = findChild<QAction*>("menu_voucher")) a->setVisible(false);
        // The voucher menu and toolbar button 4 (Voucher Entry) are hidden together.
        toolbarButton(4)->setVisible(false);
    }
    // Only the caption changes here; toolbar_window returns no window for button 2 under the same
    // variant.
    if (firm.is(Variant::BatchProcessingButton)) toolbarButton(2)->setText("Batch Processing");
    TradeTimer->start();
}

}  // namespace tarvex::ui
