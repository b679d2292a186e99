/*
 * Decides per-company behaviour: a static table pairs each Variant with name patterns, and
 * FirmVariants::is scans it with matches_pattern against the stored company name. Matching is
 * case-sensitive and prefix-only, so patterns, trailing blanks included, must be written exactly
 * as the names begin.
 */
#include "common/firm_variants.h"

#include <utility>
#include <vector>

namespace tarvex {

// "LUF*" matches "LUF" and "LUFT Co" but not "luf Co"; a bare "*" matches any non-empty name; a
// pattern without "*" must equal the whole name.
bool matches_pattern(std::string_view name, std::string_view pattern) {
    if (name.empty()) return false;
    if (pattern.ends_with('*')) return name.starts_with(pattern.substr(0, pattern.size() - 1));
    return name == pattern;
}

namespace {

struct VariantPatterns {
    Variant variant;
    std::vector<std::string_view> patterns;
};

// Built once on first use. A variant may have several entries and their order does not matter,
// since is() checks every one; a pattern ending in a blank, such as "TULO *", needs that blank
// after the prefix.
const std::vector<VariantPatterns>& table() {
    static const std::vector<VariantPatterns> t = {
        {Variant::HideVisitSite, {"QUMBA*"}},
        {Variant::ShowPaymentControlReport, {"LUF*", "GOBNI*"}},
        {Variant::NoVersionCheck, {"T V ZAW*"}},
        {Variant::BatchProcessingButton, {"QUVA*"}},
        {Variant::VoucherBranchChange, {"LUF1*", "QIVEN*"}},
        {Variant::CommodityTradeImport, {"VELBIS*", "LUF*"}},
        {Variant::AllFurtherExchanges, {}},
        {Variant::ClientListLongLimit, {"TULO *", "LUF*"}},
        {Variant::AllFurtherExchanges,
        {"LUF*", "HUVO*", "JOKVE*", "KORV*", "VAKU*", "TIDL*", "TUZB*", "KADVOR*", "TIQ*", "PUDLO*", "GRAK*",
          "GOMS*", "PEMU*", "GOBN*", "GURME*", "BEKT*", "VELB*", "LOKRU*", "FERK*", "VUG D*", "TUMELKO*",
          "VATEMO*", "VUDAK*", "YOSK *", "QUMB*", "QOZT*", "VUG*", "WOSPA*", "KUZPR*", "PALD*", "PESNOR*",
          "MIBEK*", "FANUK*", "BEMU*", "ZORP*", "YV*", "GOPT*", "PESNOK*", "ZT SEC*", "U MA P*", "BRUMO*",
          "PIVN*", "KM*", "OMRU*", "TO-*", "VELBIS-*", "VUNZE*", "DUNRA*", "LEPUX*", "QUELT*", "QOZTA*",
          "WUBORA*"}},
        {Variant::UserExchangesOnly,
        {"LUF*", "HUVO*", "JOKVE*", "KORV*", "VAKU*", "TIDL*", "TUZB*", "KADVOR*", "TIQ*", "PUDLO*", "GRAK*",
          "GOMS*", "PEMU*", "GOBN*", "GURME*", "BEKT*", "VELB*", "LOKRU*", "FERK*", "VUG D*", "TUMELKO*",
          "VATEMO*", "VUDAK*", "YOSK *", "QUMB*", "QOZT*", "VUG*", "WOSPA*", "KUZPR*", "PALD*", "PESNOR*",
          "MIBEK*", "FANUK*", "BEMU*", "ZORP*", "YV*", "GOPT*", "PESNOK*", "ZT SEC*", "U MA P*", "BRUMO*",
          "PIVN*", "KM*", "OMRU*", "TO-*", "VELBIS-*", "VUNZE*", "DUNRA*", "LEPUX*", "QUEL*", "WUB*"}},
        {Variant::NoOpeningBalanceRows, {"VUD*"}},
        {Variant::SetDbContextUser, {"KORVA*", "VUDAK*"}},
        {Variant::KeepBoxTextOnEntry, {"FALTUR*", "DERKAL*"}},
        {Variant::BatchProcessTimer, {"TIBU*", "QUMB*", "FERK*", "QUVA*", "PEM*", "LUF*", "NIVD*", "T V M*", "LOKRUT*"}},
        {Variant::PasswordReuseBan, {"KORVA*", "LUF*", "VUDAK*"}},
        {Variant::ClntsecDenyByDefault, {"T V M*", "LUF*"}},
        {Variant::BrokeragePasswordPrompt, {"DUF*"}},
        {Variant::CustodialPostingNew, {"QIVEN*", "RUSVIK*", "VAKU*", "NIVD*", "JOKVEL*", "KORVA*", "LUF*", "GOBN*", "QUM*", "ZULMA*", "PUDLO*", "ZUT*", "VUDAK*", "QOZTA*", "WEFCUS*", "MIBEK*", "FANUK*", "GRAK*", "TIQ*", "ZOLK*", "LOKR*", "KIVC*"}},
        {Variant::MarkNiftyScrips, {"KORV*"}},
        {Variant::LotSizesFromContractMaster, {"MOLPA*"}},
        {Variant::SummaryKeepsOldExpiries, {"KORVA*"}},
    };
    return t;
}

}  // namespace

// Scans every entry for the variant and stops at the first matching pattern; an entry with no
// patterns never matches, so a variant whose only entries are empty is false for every company.
bool FirmVariants::is(Variant v) const {
    for (auto& e : table()) {
        if (e.variant != v) continue;
        for (auto p : e.patterns)
            if (matches_pattern(name_, p)) return true;
    }
    return false;
}

}  // namespace tarvex
