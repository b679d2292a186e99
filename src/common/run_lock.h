// One run at a time of a piece of work across every workstation of the
// company database: an import, a posting, a rebuild. The lock belongs to the
// run's transaction and goes with it; a second run is refused at once rather
// than left waiting behind the first.
#pragma once

#include "common/session.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvex {

class AlreadyRunning : public std::runtime_error {
public:
    explicit AlreadyRunning(std::string_view work);
};

// Takes the lock of `work` (e.g. "closing price import NFO 28-03-2024") in the
// transaction open on the session's connection; raises AlreadyRunning when
// another session holds it. Call it right after opening the transaction.
void claim_run(Session& s, std::string_view work);

// The same for work that spans several transactions (or reads its file before
// opening one): the lock is held on the connection until the guard goes.
class RunGuard {
public:
    RunGuard(Session& s, std::string_view work);
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    Session& s_;
    std::string key_;
};

}  // namespace tarvex
