// The exchanges a company works on and the codes that stand for them: the
// lists behind the exchange combo boxes, the signed-on user's exchanges, and
// the one-letter segment code that ledger rows carry.
//
// "NFO" is the home exchange (the single rows of PARA and PARAMETERS); every
// further exchange is a row of PARA_FIXES keyed by EXCHANGE, so the lists
// read from PARA_FIXES never hold "NFO" unless a routine adds it.
#pragma once

#include "common/session.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

// The further exchanges of the company, in the order the database returns
// them: every configured one for the firms of Variant::AllFurtherExchanges,
// all but NCOM and BCOM for every other company. Rows without a code are
// never listed.
std::vector<std::string> ExchangeComboItems(Session& s);

// The exchanges of the posting windows: "NFO" first, then the further
// exchanges. For the firms of Variant::UserExchangesOnly both are kept to the
// signed-on user's exchanges (GetUserExchangeList); a user whose list is
// empty gets no exchange at all. Every other company lists as
// ExchangeComboItems does, "NFO" in front.
std::vector<std::string> UserExchangeComboItems(Session& s);

// The configured commodity exchanges (NCOM, BCOM, MCXCO, NCDEX, ICEX).
std::vector<std::string> CommodityExchangeItems(Session& s);

// The exchanges the signed-on user may work on, from USERFILE.ACTIVEEXCH
// ("ALL" when null, "FO", "COM"); empty for any other value and for a user
// without a USERFILE row. Bind with sql_text_array and "= ANY($n)".
std::vector<std::string> GetUserExchangeList(Session& s);

// "BFO" when PARA.BSEFO is exactly "Y", else "". An empty PARA raises.
std::string GetBseFoExchange(Session& s);

// The segment letter of an exchange code ("NFO" -> "F", "BFO" -> "X", ...),
// compared exactly. An unknown code raises: a ledger row must never be
// written without its segment.
std::string GetSegmentLetter(std::string_view exchange);

struct SegmentLetter {
    std::string_view exchange;
    std::string_view letter;
};
// The code table SegmentLetters, in its order.
const std::vector<SegmentLetter>& SegmentLetters();

// A list of texts as a PostgreSQL array literal, for binding as one
// parameter ("{\"NFO\",\"BFO\"}").
std::string sql_text_array(const std::vector<std::string>& items);

}  // namespace tarvex
