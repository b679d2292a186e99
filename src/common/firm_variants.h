// Behaviour chosen by the company name. A pattern ends in "*" and matches when
// the company name begins with the text before it; letter case counts, and an
// empty company name matches nothing. Every variant is named here with its
// patterns; code asks firm.is(Variant::…) and never matches names itself.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvex {

enum class Variant {
    HideVisitSite,            // splash keeps "Visit Site:" hidden
    ShowPaymentControlReport, // "Payment Control Report(PCR)" stays visible
    NoVersionCheck,           // no version check and no version stamp
    BatchProcessingButton,    // toolbar button 2 reads "Batch Processing"
    VoucherBranchChange,      // "Voucher Branch Change" menu item visible
    CommodityTradeImport,     // "Trade Imp(COM)" menu item visible
    AllFurtherExchanges,      // FillExchangeCombo keeps NCOM and BCOM too
    ClientListLongLimit,      // client pick lists list 5000 rows instead of 50
    UserExchangesOnly,        // FillUserExchangeCombo lists the user's exchanges, NCOM and BCOM too
    NoOpeningBalanceRows,     // SaveOpeningBalance writes no ledger row
    SetDbContextUser,         // sign-on sets the database context USER_NAME
    KeepBoxTextOnEntry,       // sign-on boxes don't select their text on entry
    BatchProcessTimer,        // the batch-process clock runs on the batch workstation
    PasswordReuseBan,         // a new password may not be one of the last three
    ClntsecDenyByDefault,     // a user without client-master field rights is denied all
    BrokeragePasswordPrompt,  // "Brokerage Structure" asks the brokerage password first
    CustodialPostingNew,      // "Brok A/C Post (Custodial)" opens the newer posting window
    MarkNiftyScrips,          // NSE F&O price import marks the day's scrips in SHAREMST
    LotSizesFromContractMaster,  // line-by-line NSE price import: FOMTMPER lot sizes from CONTRACTS
    SummaryKeepsOldExpiries,  // "Summary Table Creation" rebuilds only contracts expiring from 01-03-2020
};

// True when `name` matches the pattern ("LUF*" or an exact name).
bool matches_pattern(std::string_view name, std::string_view pattern);

class FirmVariants {
public:
    explicit FirmVariants(std::string company_name) : name_(std::move(company_name)) {}
    bool is(Variant v) const;
    const std::string& company() const { return name_; }

private:
    std::string name_;
};

}  // namespace tarvex
