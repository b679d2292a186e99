#include "common/run_lock.h"

#include <fmt/format.h>

namespace tarvex {

AlreadyRunning::AlreadyRunning(std::string_view work)
    : std::runtime_error(fmt::format("The {} is already running on another workstation. Try again when it ends.", work)) {}

void claim_run(Session& s, std::string_view work) {
    if (!s.db().in_transaction()) throw std::logic_error("claim_run needs an open transaction");
    // The owner is part of the key: two companies on one server never block each other.
    bool got = s.db()
                   .exec("SELECT pg_try_advisory_xact_lock(hashtext($1))", {s.user + "/" + std::string(work)})
                   .value<bool>();
    if (!got) throw AlreadyRunning(work);
}

}  // namespace tarvex
