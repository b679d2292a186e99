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
    MarkNiftyScrips,          // NSE F&O price import marks the day's scrips in SHAREMST
    LotSizesFromContractMaster,  // line-by-line NSE price import: FOMTMPER lot sizes from CONTRACTS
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
