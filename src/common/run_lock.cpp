#include "common/run_lock.h"

#include <fmt/format.h>

namespace tarvex {

AlreadyRunning::AlreadyRunning(std::string_view work)
    : std::runtime_error(fmt::format("The {} is already running on another workstation. Try again when it ends.", work)) {}

namespace {
// The owner is part of the key: two companies on one server never block each other.
std::string lock_key(const Session& s, std::string_view work) { return s.user + "/" + std::string(work); }
}  // namespace

void claim_run(Session& s, std::string_view work) {
    if (!s.db().in_transaction()) throw std::logic_error("claim_run needs an open transaction");
    bool got = s.db().exec("SELECT pg_try_advisory_xact_lock(hashtext($1))", {lock_key(s, work)}).value<bool>();
    if (!got) throw AlreadyRunning(work);
}

RunGuard::RunGuard(Session& s, std::string_view work) : s_(s), key_(lock_key(s, work)) {
    if (!s_.db().exec("SELECT pg_try_advisory_lock(hashtext($1))", {key_}).value<bool>()) throw AlreadyRunning(work);
}

RunGuard::~RunGuard() {
    try {
        s_.db().exec("SELECT pg_advisory_unlock(hashtext($1))", {key_});
    } catch (...) {
        // The connection is gone, and the lock with it.
    }
}

}  // namespace tarvex
