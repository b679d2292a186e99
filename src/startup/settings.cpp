/*
 * Locates and loads the installation's account settings. The file holds key=value lines. A missing
 * file gives empty settings, while a file with any group or other permission is refused. Lookups
 * return an empty string for an unknown key.
 */
#include "startup/settings.h"

#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace tarvex {

std::filesystem::path InstallationSettings::default_path() {
    // TARVEX_ACCOUNTS is taken as the whole path. Otherwise the file is under XDG_CONFIG_HOME,
    // then HOME/.config. With neither set, it is the relative path tarvex/accounts.conf.
    if (const char* f = std::getenv("TARVEX_ACCOUNTS"); f && *f) return f;
    std::filesystem::path base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = std::filesystem::path(h) / ".config";
    return base / "tarvex" / "accounts.conf";
}

InstallationSettings InstallationSettings::load(const std::filesystem::path& file) {
    InstallationSettings s;
    s.file_ = file;
    struct stat st;
    // A file that can't be stat-ed, such as a missing one, gives empty settings that still record
    // the path.
    if (::stat(file.c_str(), &st) != 0) return s;
    // Any group or other bit fails the check: 0600 passes, 0640 raises.
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        throw std::runtime_error(fmt::format(
            "The account settings {} may be read by other users. Allow only its owner (chmod 600).", file.string()));
    std::ifstream in(file);
    if (!in) throw std::runtime_error(fmt::format("The account settings {} cannot be read.", file.string()));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The key is everything before the first '=', untrimmed, so "a = b" stores key "a " with
        // value " b". A later duplicate key replaces the earlier one.
        s.values_[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return s;
}

std::string InstallationSettings::value(const std::string& key) const {
    auto it = values_.find(key);
    // A missing key and an empty value both come back as an empty string.
    return it == values_.end() ? std::string() : it->second;
}

// Both helpers are the same lookup by key.
std::string GetDbAccountName(const InstallationSettings& s, const std::string& key) { return s.value(key); }
std::string GetDbAccountPassword(const InstallationSettings& s, const std::string& key) { return s.value(key); }

}  // namespace tarvex
