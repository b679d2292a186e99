// The one-time set-up of the exchange commodity segments BCOM and NCOM.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvex::masters::params {

// The commodity segments' one-time set-up (Mcx_Enable): BCOM and NCOM rows of
// PARA_FIXES copied from BFO, clients' NFO rows of PARTYMST_FIXES copied to
// BCOM and NCOM, all in one transaction and never a second row. Returns false
// when the BCOM row already exists (nothing is done). The typed access
// password must match the configured one; an empty setting never matches.
bool AccessPasswordMatches(const std::string& typed, const std::string& configured);
bool EnableCommoditySegments(Session& s, const std::string& typed_password, const std::string& access_password,
                             Prompter& p);

}  // namespace tarvex::masters::params
