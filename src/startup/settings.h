// The installation's settings: the configured database accounts and a few
// addresses. They live in a file outside the program folder that only its
// owner may read (~/.config/tarvex/accounts.conf, or the file named by
// TARVEX_ACCOUNTS), one KEY=value per line. Nothing here is built into the
// program.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace tarvex {

class InstallationSettings {
public:
    // An empty set: no accounts configured.
    InstallationSettings() = default;
    // Reads the file; raises with a clear message when it can't be read or
    // others than its owner may read it. A missing file gives an empty set.
    static InstallationSettings load(const std::filesystem::path& file);
    static std::filesystem::path default_path();

    // Empty text for a key that is not configured.
    std::string value(const std::string& key) const;
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }
    const std::filesystem::path& file() const { return file_; }

private:
    std::map<std::string, std::string> values_;
    std::filesystem::path file_;
};

// The look-ups of the configured accounts by key ("USER2", "PUSER21", …).
std::string GetDbAccountName(const InstallationSettings& s, const std::string& key);
std::string GetDbAccountPassword(const InstallationSettings& s, const std::string& key);

}  // namespace tarvex
