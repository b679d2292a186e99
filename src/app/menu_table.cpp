/*
 * Holds the static table of the main menu and toolbar, and turns it into Qt menus and task
 * windows. Each MenuEntry names its parent by control name, so build_main_menu walks the table in
 * order and tags every action with whether a registered window factory can serve it. choose_window
 * and toolbar_window map an entry or a button to a WindowChoice, applying company variants and
 * context. TaskWindows::open then creates the window through the WindowRegistry, or brings forward
 * one already open. The state helpers later adjust built actions by object name, and none of them
 * can enable an action that was built as unavailable.
 */
#include "app/menu_table.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

#include <algorithm>

namespace tarvex::app {

namespace {

using Kind = MenuKind;

// Tooltip put on actions whose windows have no registered factory.
const char* const kNotAvailable = "Not available yet";
// Name of the dynamic property stored on every action at build time; set_enabled reads it, so
// later state changes cannot enable an action built as unavailable.
const char* const kAvailable = "tarvex_available";

// Twips to pixels at 96 dots per inch.
int px(int twips) { return twips / 15; }

}  // namespace

// The table is built once, on first call, as a function-local static. Pointers to its rows
// therefore stay valid for the whole run, such as those find_menu_entry returns and those the
// build_main_menu slots capture.
const std::vector<MenuEntry>& main_menu() {
    // Fields in order are parent control, caption, control (object) name, kind, window opened and
    // alternative window. In captions a single '&' marks the Qt mnemonic letter and '&&' shows a
    // literal ampersand.
    static const std::vector<MenuEntry> m = {
    {"", "&Masters", "menu_masters", Kind::Menu, "", ""},
    {"menu_masters", "Contract Specification", "m_contspec", Kind::Window, "contspec", ""},
    {"menu_masters", "Symbol Master", "m_Symbolmst", Kind::Window, "SymbolMst", ""},
    {"menu_masters", "UserId Maintenance", "dpm", Kind::Window, "cruser", ""},
    {"menu_masters", "Branch Maintenance", "m_brmaint", Kind::Window, "branchmst", ""},
    {"menu_masters", "Client Master", "masters_sm4", Kind::Window, "CLNTMST", ""},
    {"menu_masters", "Client Group Master", "m_clntgroup", Kind::Window, "clntgroup", ""},
    {"menu_masters", "Group Client Master", "m_groupclnt", Kind::Window, "groupclnt", ""},
    {"menu_masters", "Account Head Detail", "m_acheadmst", Kind::Window, "acheadmst", ""},
    {"menu_masters", "Account Group Transfer", "m_acgrouptrf", Kind::Window, "acgrouptransfer", ""},
    {"menu_masters", "Brokerage Structure", "brkquery", Kind::Choice, "brokslab", "Brok_Pwd"},
    {"menu_masters", "Bank Details", "m_bankdetail", Kind::NoWindow, "", ""},
    {"menu_masters", "Depository Participant Details", "m_dpdetail", Kind::Window, "DEPDETAIL", ""},
    {"menu_masters", "Group Master", "m_groupmast", Kind::Window, "groupmst", ""},
    {"menu_masters", "Parameters", "m_para", Kind::Window, "PARAM1", ""},
    {"menu_masters", "Tax Master", "m_taxmaster", Kind::Window, "TaxMaster", ""},
    {"menu_masters", "Service Tax Master", "m_staxmaster", Kind::Window, "StaxMaster", ""},
    {"menu_masters", "Holiday Master", "m_holiday", Kind::Window, "Holiday", ""},
    {"menu_masters", "TM Master", "tmmst", Kind::Window, "tmmaster", ""},
    {"menu_masters", "SBC && KKC Master", "sbfd", Kind::Window, "SBCtaxMst", ""},
    {"", "&Process", "menu_import", Kind::Menu, "", ""},
    {"menu_import", "Trade Import (FO)", "import_sm1", Kind::Window, "FrmFAndOTradeImport", ""},
    {"menu_import", "Trade Import (BSEFO && NCOM)", "TRADEBSEFO", Kind::Window, "FrmFAndOTradeImportBseFo", ""},
    {"menu_import", "Trade Imp(COM)", "tr_comimp", Kind::Window, "tradeimp", ""},
    {"menu_import", "Trade Entry/Edit(After Transfer)", "m_TradeEditNew", Kind::Window, "TradeEditNew", ""},
    {"menu_import", "Trade Edit (Before Transfer)", "m_TradeEditbfnew", Kind::Window, "TradeEditBFNew", ""},
    {"menu_import", "User Id Change", "useidchng", Kind::Window, "UserIdchng", ""},
    {"menu_import", "Reverse Sauda Generate", "m_trfmain", Kind::Window, "TrfToMain", ""},
    {"menu_import", "Contract Master Import", "m_contimp", Kind::Window, "contimp", ""},
    {"menu_import", "Closing Price Import", "import_sm2", Kind::Window, "bhavcopyclosprice_FO", ""},
    {"menu_import", "Closing Rate Entry", "m_rentry", Kind::Window, "rateentry", ""},
    {"menu_import", "Brokerage Recalculation", "bcal", Kind::Window, "brokcal_FO", ""},
    {"menu_import", "Position File Import", "m_ps03imp", Kind::Window, "PS03Imp", ""},
    {"menu_import", "Position Matching", "m_ps03Match", Kind::Window, "PS03Match", ""},
    {"menu_import", "STT Calculation", "m_sttcal", Kind::Window, "FoSTTCal", ""},
    {"menu_import", "STT Posting", "stt_sm", Kind::Window, "STTFOPost", ""},
    {"menu_import", "STT Posting(BANK)", "m_sttpost_bank", Kind::Window, "FOSTTPOST_BANK", ""},
    {"menu_import", "Expense Master", "expm", Kind::Window, "Exp_Mst", ""},
    {"menu_import", "Bill Posting(MTM+Expiry)", "poscar", Kind::Window, "posting", ""},
    {"menu_import", "Bill Posting(Option)", "m_post_oprem", Kind::Window, "Post_Oprem", ""},
    {"menu_import", "Daily Exercise/Assignment Posting", "m_posting_exas", Kind::Window, "Posting_EXAS", ""},
    {"menu_import", "StampDuty Posting", "m_stamppost", Kind::Window, "stampPost", ""},
    {"menu_import", "Advance Brok A/c Posting", "m_brokpost_adv", Kind::Window, "advbrok_post", ""},
    {"menu_import", "Brokerage A/c Posting", "m_brokpost_cust", Kind::Window, "BrokAcPost", ""},
    {"menu_import", "HTML Contract Note", "m_fohtmlcontnote", Kind::Window, "FrmFoContractNoteHtml", ""},
    {"menu_import", "OPTLOSS Imp/Post", "opimppost", Kind::Window, "OPTLOSS", ""},
    {"menu_import", "Option MTM", "m_optmtm_post", Kind::Window, "OPTMTM_Post", ""},
    {"", "Financial", "reports_sm3", Kind::Menu, "", ""},
    {"reports_sm3", "Client Financial Ledger", "m_clfinled", Kind::Window, "ClFinLed_New", ""},
    {"reports_sm3", "Financial Ledger", "financial_ssm2", Kind::Window, "Dialog1", ""},
    {"reports_sm3", "Trial Balance", "m_trbal", Kind::Window, "TRIALFRM", ""},
    {"reports_sm3", "Interest on Debit Balances", "fin_sm5", Kind::Window, "FrmIntCalc", ""},
    {"reports_sm3", "Brok A/C Post (Custodial)", "m_brokacpost", Kind::Choice, "BrokPost_Cust", "BrokPost_Cust_new"},
    {"", "&Bills", "m_bills", Kind::Menu, "", ""},
    {"m_bills", "F&O Bills", "m_fo_bills_frm", Kind::Window, "FO_BILLS_FRM", ""},
    {"m_bills", "Daily MTM Bills", "com_sm6", Kind::Window, "cmtmbills", ""},
    {"m_bills", "Future Expiry Bills", "com_sm7", Kind::Window, "cmtmexp", ""},
    {"m_bills", "Option Premium Bills", "m_opbil", Kind::Window, "opbill", ""},
    {"m_bills", "Option Expiry Bills", "m_optexp", Kind::Window, "OptExp", ""},
    {"m_bills", "Interim Exercise/Assignment Bills", "m_OPTEXAS_BILL", Kind::Window, "OPEXAS_BILL", ""},
    {"m_bills", "Combined Bills", "m_combillsFO", Kind::Window, "Combills_FO", ""},
    {"m_bills", "Bill Summary", "m_fosumm", Kind::Window, "fosumm", ""},
    {"", "&Voucher", "menu_voucher", Kind::Menu, "", ""},
    {"menu_voucher", "Voucher Entry", "vou_sm1", Kind::Window, "Vou_Entry", ""},
    {"menu_voucher", "Voucher Release", "vou_sm2", Kind::Window, "Vou_Rel", ""},
    {"menu_voucher", "Bank Book", "m_bankbookfrm", Kind::Window, "BankBookFrm", ""},
    {"menu_voucher", "Cash Book", "m_CashBookFrm", Kind::Window, "CashBookFrm", ""},
    {"menu_voucher", "Journal Voucher", "m_jbookfrm", Kind::Window, "JBookFrm", ""},
    {"", "&Margins", "m_margin", Kind::Menu, "", ""},
    {"m_margin", "Margin Posting", "m_margpost", Kind::Window, "MG13POST", ""},
    {"m_margin", "Margin Short Posting", "m_mg13short", Kind::Window, "MG13Short_Post", ""},
    {"m_margin", "Risk Parameter Import", "m_frmRisk", Kind::Window, "FrmRiskParamFile", ""},
    {"m_margin", "MTM Exposure % Import", "m_mtmimp", Kind::Window, "MTMimp", ""},
    {"m_margin", "Exposure Margin % Entry/Edit", "m_ExpoMgnPer", Kind::Window, "ExpoMgnPer", ""},
    {"m_margin", "Span", "m_span", Kind::Window, "SPAN_NEW", ""},
    {"m_margin", "Exposure Posting In FoMargin", "exppos", Kind::Window, "Expo_Post", ""},
    {"m_margin", "Symbol Wise Margin", "m_spanper", Kind::Window, "SPAN_PER", ""},
    {"m_margin", "Exposure Margin Posting", "m_expomgnpost", Kind::Window, "ExpoMgnPost", ""},
    {"m_margin", "Margin Calculator", "m_spancal", Kind::Window, "SpanCal", ""},
    {"", "M&IS", "m_mis", Kind::Menu, "", ""},
    {"m_mis", "Scrip Detail", "m_scripDetail", Kind::Window, "SCRIPMAIN", ""},
    {"m_mis", "Scrip Merging", "m_Scrip_merge", Kind::Window, "ScripMerge", ""},
    {"m_mis", "Stock Status for Demat/Physical", "m_stockstatus", Kind::Window, "phydemstkstatus", ""},
    {"m_mis", "Closing Rate Import", "m_closrateimport", Kind::Window, "SecPriceImp", ""},
    {"m_mis", "Closing Rate Entry", "m_secpriceedit", Kind::Window, "SecPriceEdit", ""},
    {"m_mis", "Profit - Loss Report - FO (FIFO)", "flgtrd", Kind::Window, "JD_FlagUpd", ""},
    {"m_mis", "Stock Valuation", "m_stockvaluation", Kind::Window, "Secvalue", ""},
    {"m_mis", "Sauda Match Reports", "m_SaudaMatch", Kind::Menu, "", ""},
    {"m_SaudaMatch", "TradeNo Vs OrderNo", "m_SaudaMatchFrm1", Kind::Window, "SaudaMatchFrm1", ""},
    {"m_mis", "Payment Control Report(PCR)", "m_pcrrpt", Kind::Modal, "PaymentControlReport", ""},
    {"m_mis", "-----------INSPECTION----------------", "M_INSPECTION", Kind::Heading, "", ""},
    {"m_mis", "Client Detail", "m_client_ins", Kind::Window, "ClientList_Ins_Frm", ""},
    {"m_mis", "Register of Transactions", "m_trxnregfofrm", Kind::Window, "TrxnRegFoFrm", ""},
    {"m_mis", "Incentives", "m_incv", Kind::Window, "Incv", ""},
    {"m_mis", "Transaction Detail", "m_tradedetail", Kind::Window, "Trade_Detail_FO", ""},
    {"m_mis", "Client Debit List", "cldebit", Kind::Window, "Runbal_dEBIT", ""},
    {"m_mis", "MTM Report (Combined)", "m_mtmcombine", Kind::Modal, "MTM_Detail", ""},
    {"m_mis", "-----------GENERAL----------------", "m_general", Kind::Heading, "", ""},
    {"m_mis", "Day (Payin/payout) Summary ", "mnu_daypayin_payout", Kind::Window, "FrmDaySummaryReport", ""},
    {"m_mis", "Client Master Checking", "m_clntmst_check", Kind::Window, "CLNTMST_CHECK", ""},
    {"", "&Reports", "menu_commodity", Kind::Menu, "", ""},
    {"menu_commodity", "Trade Confirmation", "com_sm1", Kind::Window, "COCONF", ""},
    {"menu_commodity", "Clientwise Net Position", "com_sm2", Kind::Choice, "conetpos", "fonetpos"},
    {"menu_commodity", "Trade Check List", "m_trdchk", Kind::Window, "dlytrd", ""},
    {"menu_commodity", "Net Position (Actual Basis)", "m_conetpos_act", Kind::Window, "conetpos_act", ""},
    {"menu_commodity", "Net Position Summary(In Lot)", "m_netposlot", Kind::Modal, "NETPOS_SUMM_LOT", ""},
    {"menu_commodity", "Exposure && Portfolio Report", "m_exportfolio", Kind::Window, "frmportfolio", ""},
    {"menu_commodity", "Turnover/Brokerage Report", "m_turnbrok", Kind::Window, "turnbrokco", ""},
    {"menu_commodity", "I.Tax Turnover(1 Lac)", "m_turnover_1Lfrm", Kind::Window, "TurnOver_1LFrm", ""},
    {"menu_commodity", "Introducer Commission Report", "m_intercommfo", Kind::Window, "intercommfo", ""},
    {"menu_commodity", "Day DR CR List", "m_daydrcrlist", Kind::Window, "dayDRCRLIST", ""},
    {"menu_commodity", "Day Summary", "m_daysummfrm", Kind::Window, "DaySummFrm", ""},
    {"menu_commodity", "Margin Detail Date Wise", "marg_det", Kind::Window, "Margin_Frm", ""},
    {"menu_commodity", "Day Book", "m_daybookfrm", Kind::Window, "DayBookfrm", ""},
    {"menu_commodity", "Userid wise Summary", "m_tradeinfo", Kind::Window, "TradeInfo", ""},
    {"menu_commodity", "STT Annexure", "m_sttannexfofrm", Kind::Window, "STTAnnexFOFrm", ""},
    {"menu_commodity", "Stampduty Register", "m_fostampreg", Kind::Window, "FOStampReg", ""},
    {"menu_commodity", "Transaction Tax Register", "m_trxnreg", Kind::Window, "TurnTaxRegFrm", ""},
    {"menu_commodity", "Transaction Details", "m_trxnreg1", Kind::Window, "TrxnReg1", ""},
    {"menu_commodity", "PROFIT LOSS REPORT", "M_PLREP", Kind::Window, "PL_Rep", ""},
    {"", "&Utilities", "menu_util", Kind::Menu, "", ""},
    {"menu_util", "Transaction Deletion", "m_trxndlt", Kind::Window, "trxndlt", ""},
    {"menu_util", "Create/Update Balance", "m_createupdbal", Kind::Window, "CreateUpdateBal", ""},
    {"menu_util", "Bank Voucher(BPV,BRV)", "m_bkvou", Kind::Window, "BankVoucher", ""},
    {"menu_util", "Bank Voucher(JV)", "bk", Kind::Window, "Voufile", ""},
    {"menu_util", "Duplicate Checking", "m_dup_check", Kind::Window, "Dup_Check", ""},
    {"menu_util", "Client List", "m_cllist", Kind::Window, "ClList", ""},
    {"menu_util", "Client A/c Merging", "m_clientMerg", Kind::Window, "ClientMerg", ""},
    {"menu_util", "Lot Size Entry/Edit", "m_lotsizeupd", Kind::Window, "LotSizeUpd", ""},
    {"menu_util", "Adjustment of Contracts", "m_foadjustment", Kind::Window, "FOAdjustment", ""},
    {"menu_util", "Symbol Change", "m_fosymbolchng", Kind::Window, "FOSymbolChng", ""},
    {"menu_util", "Expiry Date Change", "m_expupdate", Kind::Window, "expupdate", ""},
    {"menu_util", "Trade File Export", "m_TradeExp", Kind::Window, "TradeExp", ""},
    {"menu_util", "Financial Export", "m_finexport", Kind::Window, "FinExport", ""},
    {"menu_util", "Qelmar Exports", "m_QelmarExport", Kind::Menu, "", ""},
    {"m_QelmarExport", "Deposit File Export", "m_depositExp", Kind::Window, "DepositExp", ""},
    {"m_QelmarExport", "Userid Export", "m_UseridExp", Kind::Window, "UseridExp", ""},
    {"m_QelmarExport", "Position Export", "m_positionexp", Kind::Window, "PositionExp", ""},
    {"m_QelmarExport", "Stock Value Export", "m_holdvalexp", Kind::Window, "qelmar_holdexp", ""},
    {"m_QelmarExport", "MTM % Export", "m_qelmar_mtmexp", Kind::Window, "Qelmar_MTM_EXP", ""},
    {"m_QelmarExport", "Position File (SPAN)", "m_positionexpspan", Kind::Window, "PositionExpSpan", ""},
    {"menu_util", "SMS Report", "smrep", Kind::Menu, "", ""},
    {"smrep", "Daily SMS Report", "dsm", Kind::Window, "Sms_Report", ""},
    {"menu_util", "FT Position Upload", "m_FTExport", Kind::Window, "FT_Export", ""},
    {"menu_util", "F&O Symbol Close", "fosym", Kind::Window, "FOClose", ""},
    {"menu_util", "Change Password", "util_sm1", Kind::Window, "FrmPasswordChange", ""},
    {"menu_util", "Backup Database", "m_backup", Kind::Window, "backup", ""},
    {"menu_util", "Omni Export", "omniexp", Kind::Window, "Omni_Export", ""},
    {"menu_util", "Query Builder", "m_query", Kind::Window, "querybld", ""},
    {"menu_util", "Start Updation", "m_stupd", Kind::StartUpdation, "", ""},
    {"menu_util", "&Security", "MnuSecuriy", Kind::Choice, "FrmSecurityNew", "FrmSecurity"},
    {"menu_util", "Summary Table Creation", "sum_tb", Kind::Window, "Summ_TableCr", ""},
    {"menu_util", "Branch File Export", "m_batchexport", Kind::Window, "BatchExport", ""},
    {"menu_util", "Branch Data Export", "m_webupd", Kind::Window, "webupd", ""},
    {"menu_util", "Custodian to Normal", "m_custnorm", Kind::Window, "custtonormal", ""},
    {"menu_util", "ClientCRM", "m_clntcrm", Kind::Modal, "Client_Mst", ""},
    {"menu_util", "Voucher Branch Change", "mnuVouBranchChange", Kind::Modal, "FrmVoucherBranchChange", ""},
    {"", "E&xit", "Exit", Kind::SignOff, "", ""},
    };
    return m;
}

// Linear scan in table order; returns the first row with that control name, or null when none
// matches.
const MenuEntry* find_menu_entry(std::string_view control) {
    for (auto& e : main_menu())
        if (e.control == control) return &e;
    return nullptr;
}

// Pairs each row's caption with its control name, in table order, including submenus, headings and
// Exit.
std::vector<users::MenuControl> menu_controls() {
    std::vector<users::MenuControl> out;
    for (auto& e : main_menu()) out.push_back({std::string(e.caption), std::string(e.control)});
    return out;
}

// Each element's number is its index plus one, which toolbar_window and toolbar_caption rely on
// when they index with number - 1.
const std::array<ToolbarButton, 10>& toolbar_buttons() {
    static const std::array<ToolbarButton, 10> b = {{
        {1, "Client Master", "CLNTMST"},
        {2, "Contract Spec", "contspec"},
        {3, "Financial Ledger", "ClFinLed_New"},
        {4, "Voucher Entry", "Vou_Entry"},
        {5, "DR/CR List", "DRCRLIST"},
        {6, "Portfolio", "frmportfolio"},
        {7, "Net Position", "conetpos"},
        {8, "Confirmation", "COCONF"},
        {9, "Daily MTM Bill", "cmtmbills"},
        {10, "Query", "querybld"},
    }};
    return b;
}

// Window and Modal rows open their own window, and Choice rows pick one per control. Menu,
// Heading, NoWindow, StartUpdation and SignOff rows give an empty WindowChoice, which
// TaskWindows::open treats as nothing to open.
WindowChoice choose_window(const MenuEntry& e, const CommandContext& c) {
    const FirmVariants firm(c.CompanyName);
    switch (e.kind) {
        case Kind::Window: return {std::string(e.opens)};
        case Kind::Modal: return {std::string(e.opens), true};
        case Kind::Choice:
            // Brokerage structure: under the password-prompt variant, Brok_Pwd opens modally in
            // place of brokslab.
            if (e.control == "brkquery") {
                if (firm.is(Variant::BrokeragePasswordPrompt)) return {"Brok_Pwd", true};
                return {"brokslab"};
            }
            if (e.control == "m_brokacpost")
                return {firm.is(Variant::CustodialPostingNew) ? "BrokPost_Cust_new" : "BrokPost_Cust"};
            // Net position: SoftType "BR" gets fonetpos. Any other value gets conetpos at a fixed
            // size, px(13250) = 883 by px(9000) = 600 pixels, since px divides by 15 in integers.
            if (e.control == "com_sm2") {
                if (c.SoftType == "BR") return {"fonetpos"};
                return {"conetpos", false, px(13250), px(9000)};
            }
            // Any NewSecurity value other than "N" opens FrmSecurityNew; both choices are modal.
            if (e.control == "MnuSecuriy") return {c.NewSecurity == "N" ? "FrmSecurity" : "FrmSecurityNew", true};
            // A Choice control not listed above falls back to its own window.
            return {std::string(e.opens)};
        default: return {};
    }
}

// Numbers outside 1 to 10 give an empty choice, and so does button 2 under BatchProcessingButton.
// Button 7 always gets the sized conetpos window, with no SoftType check.
WindowChoice toolbar_window(int number, const CommandContext& c) {
    if (number < 1 || number > 10) return {};
    if (number == 2 && FirmVariants(c.CompanyName).is(Variant::BatchProcessingButton)) return {};
    if (number == 7) return {"conetpos", false, px(13250), px(9000)};
    return {std::string(toolbar_buttons()[number - 1].opens)};
}

// The variant check applies only to number 2, so running it before the range check does not change
// results; out-of-range numbers give an empty caption.
std::string toolbar_caption(int number, const FirmVariants& firm) {
    if (number == 2 && firm.is(Variant::BatchProcessingButton)) return "Batch Processing";
    if (number < 1 || number > 10) return {};
    return std::string(toolbar_buttons()[number - 1].caption);
}

// Adding a name that is already present replaces the earlier factory.
void WindowRegistry::add(std::string name, Factory f) { factories_[std::move(name)] = std::move(f); }

// Returns a pointer into the registry's own map, or null when the name is unknown.
const WindowRegistry::Factory* WindowRegistry::find(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : &it->second;
}

// Rows that open no task window count as available. A Choice row needs both windows registered,
// since either may be picked at run time, and NoWindow is never available.
bool entry_available(const MenuEntry& e, const WindowRegistry& reg) {
    switch (e.kind) {
        case Kind::Menu:
        case Kind::Heading:
        case Kind::StartUpdation:
        case Kind::SignOff: return true;
        case Kind::Window:
        case Kind::Modal: return reg.has(e.opens);
        case Kind::Choice: return reg.has(e.opens) && reg.has(e.alt);
        case Kind::NoWindow: return false;
    }
    return false;
}

namespace {

// Checks every QAction under the bar, submenu actions included, and returns the first whose object
// name matches, or null. Each call is linear in the number of actions.
QAction* find_action(QMenuBar* bar, std::string_view control) {
    const QString name = QString::fromUtf8(control.data(), int(control.size()));
    for (auto* a : bar->findChildren<QAction*>())
        if (a->objectName() == name) return a;
    return nullptr;
}

// An action is enabled only when it is both asked for and marked available; an action without the
// property reads false and stays disabled.
void set_enabled(QAction* a, bool on) { a->setEnabled(on && a->property(kAvailable).toBool()); }

}  // namespace

void build_main_menu(QMenuBar* bar, const WindowRegistry& reg,
                     const std::function<void(const MenuEntry&)>& on_trigger) {
    // Maps each submenu's control name to its QMenu so that later rows can find their parent.
    std::map<std::string_view, QMenu*> menus;
    for (const MenuEntry& e : main_menu()) {
        const QString caption = QString::fromUtf8(e.caption.data(), int(e.caption.size()));
        const QString control = QString::fromUtf8(e.control.data(), int(e.control.size()));
        // A parent row must come before its children in the table, or menus.at throws
        // std::out_of_range. An empty parent puts the item straight on the menu bar, as with Exit.
        QMenu* parent = e.parent.empty() ? nullptr : menus.at(e.parent);
        QAction* action = nullptr;
        if (e.kind == Kind::Menu) {
            // For a submenu, the object name and availability go on its menuAction, so find_action
            // and the state helpers treat submenus like items.
            QMenu* m = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            m->setObjectName(control);
            menus[e.control] = m;
            action = m->menuAction();
        } else {
            action = parent ? parent->addAction(caption) : bar->addAction(caption);
            // The slot holds the table row by reference, which is valid because the table is
            // static, and holds its own copy of on_trigger. Using the bar as context ties the
            // connection's life to the bar.
            QObject::connect(action, &QAction::triggered, bar, [&e, on_trigger] { on_trigger(e); });
        }
        action->setObjectName(control);
        const bool available = entry_available(e, reg);
        action->setProperty(kAvailable, available);
        // Unavailable actions get the tooltip and start disabled; available ones keep Qt's default
        // enabled state.
        if (!available) {
            action->setToolTip(kNotAvailable);
            action->setEnabled(false);
        }
    }
    // QMenu hides action tooltips by default, so this makes the "Not available yet" hint show.
    for (auto& [name, m] : menus) m->setToolTipsVisible(true);
}

// Asks to enable every named action; set_enabled keeps those built as unavailable disabled.
void reset_menu_states(QMenuBar* bar) {
    for (auto* a : bar->findChildren<QAction*>())
        if (!a->objectName().isEmpty()) set_enabled(a, true);
}

// Controls not found on the bar are skipped, and a true value still cannot enable an unavailable
// action.
void apply_menu_states(QMenuBar* bar, const std::map<std::string, bool>& enabled) {
    for (auto& [control, on] : enabled)
        if (QAction* a = find_action(bar, control)) set_enabled(a, on);
}

// Visibility is set regardless of availability; unknown controls are ignored.
void set_menu_visible(QMenuBar* bar, std::string_view control, bool visible) {
    if (QAction* a = find_action(bar, control)) a->setVisible(visible);
}

// Hides each control that users::head_office_controls() lists, skipping names that are not on the
// bar.
void hide_head_office_menus(QMenuBar* bar) {
    for (auto& c : users::head_office_controls()) set_menu_visible(bar, c, false);
}

// Returns the shown window, or null when the choice is empty, the name has no factory or the
// factory returns null.
QWidget* TaskWindows::open(const WindowChoice& choice) {
    if (choice.window.empty()) return nullptr;
    // An entry whose stored pointer tests false counts as not open and is replaced below.
    if (auto it = open_.find(choice.window); it != open_.end() && it->second) {
        QWidget* w = it->second;
        // If the window sits in an MDI sub-window, that sub-window is made active before the
        // window is raised.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) mdi_->setActiveSubWindow(sub);
        w->show();
        w->raise();
        w->activateWindow();
        return w;
    }
    const auto* factory = reg_.find(choice.window);
    if (!factory) return nullptr;
    // These windows open inside the MDI area when one exists; all others are parented to owner_
    // and shown as separate windows.
    static const std::vector<std::string_view> mdi_children = {"CLNTMST", "TradeEditNew", "TradeEditBFNew",
                                                               "Vou_Entry", "ClFinLed_New_Cap", "ChargeBillQiven"};
    const bool child = mdi_ && std::find(mdi_children.begin(), mdi_children.end(), choice.window) != mdi_children.end();
    // MDI children get no parent here, because addSubWindow places them into a sub-window.
    QWidget* w = (*factory)(s_, child ? nullptr : owner_);
    if (!w) return nullptr;
    // Closing deletes the widget, so its open_ entry must not be used through a stale pointer.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // A non-dialog widget with a parent would otherwise be drawn inside that parent; the Window
    // flag makes it a separate top-level window. Dialogs are windows already.
    if (!child && !qobject_cast<QDialog*>(w)) w->setWindowFlag(Qt::Window);
    // A size is set only when the choice carries one, for example 883 by 600 for conetpos.
    if (choice.width_px > 0) w->resize(choice.width_px, choice.height_px);
    // Recorded before a modal exec, which does not return until the dialog closes.
    open_[choice.window] = w;
    if (child) {
        mdi_->addSubWindow(w)->show();
    } else if (choice.modal) {
        // A dialog runs its own event loop through exec, while another widget is made
        // application-modal and shown without blocking.
        if (auto* d = qobject_cast<QDialog*>(w)) d->exec();
        else {
            w->setWindowModality(Qt::ApplicationModal);
            w->show();
        }
    } else {
        w->show();
    }
    return w;
}

// Closes every tracked window that still has a pointer, then forgets all entries, including those
// whose close was refused.
void TaskWindows::close_all() {
    for (auto& [name, w] : open_)
        if (w) w->close();
    open_.clear();
}

}  // namespace tarvex::app
