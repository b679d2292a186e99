/*
 * Fills the window registry with one factory per window name. The menus and toolbar look up these
 * names to decide what they can open. A factory runs only when its window is opened, so values
 * read from the main window, such as the exchange box and the installation settings, are those
 * current at that moment. A window whose name is not added here has no factory, and its entry
 * stays disabled.
 */
#include "app/windows.h"

#include "app/main_window.h"
#include "common/exchange/exchange_lists.h"
#include "common/params/company_params.h"
#include "masters/ui/bhavcopy_closprice_window.h"
#include "masters/ui/contract_import_window.h"
#include "masters/ui/contract_lot_size_dialog.h"
#include "masters/ui/contract_master_windows.h"
#include "masters/ui/corp_action_windows.h"
#include "masters/ui/expiry_update_window.h"
#include "masters/ui/symbol_master_window.h"
#include "common/db/primitives.h"
#include "masters/ui/expense_windows.h"
#include "masters/ui/holiday_window.h"
#include "masters/ui/param1_window.h"
#include "masters/ui/posting_para_window.h"
#include "masters/ui/price_rate_entry_window.h"
#include "masters/ui/report_msg_window.h"
#include "schema/ui/backup_window.h"
#include "schema/ui/query_builder_window.h"
#include "schema/ui/summary_windows.h"
#include "users/ui/day_drcr_list.h"
#include "users/ui/password_change_window.h"
#include "users/ui/security_windows.h"

#include <QComboBox>

namespace tarvex::app {

namespace {

// The exchange chosen in the main window's box; task windows start on it.
std::string current_exchange(QWidget* owner) {
    // qobject_cast gives null when the owner is not the main window, including a null owner, so
    // such windows start on "NFO".
    if (auto* main = qobject_cast<ui::Main*>(owner)) return main->Combo1->currentText().toStdString();
    return "NFO";
}

// The exchanges of the closing-price windows: the company's further
// exchanges when the BSE F&O segment is enabled, then "NFO".
QStringList price_exchanges(Session& s) {
    QStringList exchanges;
    // An empty BSE F&O exchange gives just ["NFO"]. Otherwise the combo items come first, e.g.
    // items A and B give [A, B, NFO]. "NFO" is appended even if the items already hold it.
    if (!GetBseFoExchange(s).empty())
        for (auto& x : ExchangeComboItems(s)) exchanges << QString::fromStdString(x);
    exchanges << "NFO";
    return exchanges;
}

// An installation setting ("" when there is no main window or no such key).
std::string setting(QWidget* owner, const std::string& key) {
    // Without a main window no settings can be read, so the key counts as unset.
    if (auto* main = qobject_cast<ui::Main*>(owner)) return main->settings().value(key);
    return {};
}

}  // namespace

void register_all_windows(WindowRegistry& reg) {
    // The exchange is read when this lambda runs, each time the window is built, not when it is
    // registered.
    reg.add("PARAM1", [](Session& s, QWidget* p) { return new masters::ui::PARAM1(s, current_exchange(p), p); });
    reg.add("Holiday", [](Session& s, QWidget* p) { return new masters::ui::Holiday(s, current_exchange(p), p); });
    reg.add("Exp_Mst", [](Session& s, QWidget* p) { return new masters::ui::Exp_Mst(s, p); });
    reg.add("ReportMsg", [](Session& s, QWidget* p) { return new masters::ui::ReportMsg(s, p); });
    reg.add("Exp_Sch", [](Session& s, QWidget* p) { return new masters::ui::Exp_Sch(s, p); });
    reg.add("Posting_Para",
            [](Session& s, QWidget* p) { return new masters::ui::Posting_Para(s, current_exchange(p), p); });
    reg.add("Tax_Detail", [](Session& s, QWidget* p) { return new masters::ui::Tax_Detail(s, p); });
    // An empty setting keeps the set-up closed.
    reg.add("Mcx_Enable", [](Session& s, QWidget* p) {
        // The password comes from the installation settings at open time, so a changed setting
        // takes effect at the next opening.
        return new masters::ui::Mcx_Enable(s, setting(p, "MCX_ENABLE_PASSWORD"), p);
    });
    reg.add("backup", [](Session& s, QWidget* p) { return new schema::ui::backup(s, p); });
    reg.add("querybld", [](Session& s, QWidget* p) { return new schema::ui::querybld(s, p); });
    reg.add("Summ_TableCr", [](Session& s, QWidget* p) {
        // Same pattern as Mcx_Enable, with its own setting key.
        return new schema::ui::Summ_TableCr(s, setting(p, "SUMMARY_TABLE_PASSWORD"), p);
    });
    reg.add("Day_SumCr", [](Session& s, QWidget* p) { return new schema::ui::Day_SumCr(s, p); });
    reg.add("contimp", [](Session& s, QWidget* p) {
        // These ui windows take the exchange as a QString, so the std::string from the box is
        // converted here.
        return new ui::contimp(s, QString::fromStdString(current_exchange(p)), p);
    });
    reg.add("contspec", [](Session& s, QWidget* p) { return new ui::contspec(s, p); });
    reg.add("SymbolMst", [](Session& s, QWidget* p) { return new ui::SymbolMst(s, p); });
    reg.add("SCRIPMAIN", [](Session& s, QWidget* p) { return new ui::SCRIPMAIN(s, p); });
    reg.add("LotSizeUpd", [](Session& s, QWidget* p) {
        // The lot-size window starts on today's date and the exchange chosen in the main window.
        return new ui::LotSizeUpd(s, {.tdate = today(), .exchange = current_exchange(p)}, p);
    });
    reg.add("FOAdjustment", [](Session& s, QWidget* p) {
        return new ui::FOAdjustment(s, QString::fromStdString(current_exchange(p)), p);
    });
    reg.add("FOSymbolChng", [](Session& s, QWidget* p) {
        return new ui::FOSymbolChng(s, QString::fromStdString(current_exchange(p)), p);
    });
    reg.add("expupdate", [](Session& s, QWidget* p) {
        return new ui::expupdate(s, QString::fromStdString(current_exchange(p)), p);
    });
    reg.add("bhavcopyclosprice_FO", [](Session& s, QWidget* p) {
        // The window gets the exchange list for its choices, the current exchange as its starting
        // one, and the company's exchange-file folder.
        return new ui::bhavcopyclosprice_FO(s, price_exchanges(s), QString::fromStdString(current_exchange(p)),
                                            QString::fromStdString(GetExchangeFileFolder(s)), p);
    });
    reg.add("rateentry", [](Session& s, QWidget* p) {
        return new ui::rateentry(s, price_exchanges(s), QString::fromStdString(current_exchange(p)), p);
    });
    reg.add("FrmPasswordChange", [](Session& s, QWidget* p) { return new users::ui::FrmPasswordChange(s, p); });
    reg.add("FrmSecurity", [](Session& s, QWidget* p) { return new users::ui::FrmSecurity(s, p); });
    // Both rights editors are registered, so either one can be opened whichever one a menu entry
    // chooses.
    reg.add("FrmSecurityNew", [](Session& s, QWidget* p) { return new users::ui::FrmSecurityNew(s, p); });
    // This window is built from its parent alone; the session is not passed to it.
    reg.add("dayDRCRLIST", [](Session&, QWidget* p) { return new users::ui::dayDRCRLIST(p); });
}

}  // namespace tarvex::app
