/*
 * Encrypts and decrypts stored secrets with libsodium's secretbox. load_key starts libsodium and
 * finds the key in the environment or in a key file, and key_from_hex turns its hex text into
 * bytes. protect_secret and unprotect_secret load the key on each call and wipe it after
 * encrypting or decrypting. Protected values carry a prefix, so stored values without it pass
 * through unchanged.
 */
#include "common/params/secret.h"

#include <sodium.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace tarvex {

namespace {

constexpr std::string_view kPrefix = "enc1:";

using Key = std::vector<unsigned char>;

Key key_from_hex(std::string_view hex, const std::string& where) {
    while (!hex.empty() && std::isspace(static_cast<unsigned char>(hex.back()))) hex.remove_suffix(1);
    Key key(crypto_secretbox_KEYBYTES);
    size_t len = 0;
    // Both a conversion failure and a short result are rejected; len counts the decoded bytes, so
    // fewer than 64 hex digits fail the size test.
    if (sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &len, nullptr) != 0 ||
        len != key.size())
        throw std::runtime_error("The secret key in " + where + " is not 64 hexadecimal digits.");
    return key;
}

Key load_key() {
    if (sodium_init() < 0) throw std::runtime_error("The encryption library could not be started.");
    // The environment variable takes precedence over any key file.
    if (const char* hex = std::getenv("TARVEX_SECRET_KEY"); hex && *hex)
        return key_from_hex(hex, "TARVEX_SECRET_KEY");
    std::filesystem::path file;
    if (const char* f = std::getenv("TARVEX_SECRET_KEY_FILE"); f && *f) {
        file = f;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        file = std::filesystem::path(home) / ".config" / "tarvex" / "secret.key";
    }
    // Without TARVEX_SECRET_KEY_FILE and HOME, the path stays empty and loading fails here.
    if (file.empty() || !std::filesystem::exists(file))
        throw std::runtime_error(
            "No secret key is configured on this machine (TARVEX_SECRET_KEY or TARVEX_SECRET_KEY_FILE).");
    struct stat st {};
    // Any group or other permission bit makes loading fail. If stat itself fails, this check is
    // skipped.
    if (::stat(file.c_str(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)))
        throw std::runtime_error("The secret key file " + file.string() +
                                 " may be read by others; allow its owner only (chmod 600).");
    std::ifstream in(file);
    std::string hex;
    // Only the first line of the file is read as the key.
    std::getline(in, hex);
    return key_from_hex(hex, file.string());
}

}  // namespace

bool is_protected(std::string_view stored) { return stored.starts_with(kPrefix); }

std::string protect_secret(std::string_view plain) {
    Key key = load_key();
    // The layout is the nonce first, followed by the MAC and ciphertext that crypto_secretbox_easy
    // writes, so the nonce travels with the value. A fresh random nonce on each call gives
    // different stored text for the same password.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), box.data(), key.data());
    sodium_memzero(key.data(), key.size());
    // sodium_base64_ENCODED_LEN counts the terminating null, and the resize trims the string to
    // the characters actually written.
    std::string out(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::char_traits<char>::length(out.c_str()));
    return std::string(kPrefix) + out;
}

std::string unprotect_secret(std::string_view stored) {
    if (!is_protected(stored)) return std::string(stored);
    std::string_view b64 = stored.substr(kPrefix.size());
    // Decoded bytes never outnumber the base64 characters, so this buffer is always large enough.
    std::vector<unsigned char> box(b64.size());
    size_t len = 0;
    // Anything shorter than a nonce plus a MAC can't hold a box, e.g. an empty payload after the
    // prefix.
    if (sodium_base642bin(box.data(), box.size(), b64.data(), b64.size(), nullptr, &len, nullptr,
                             sodium_base64_VARIANT_ORIGINAL) != 0 ||
        len < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        throw std::runtime_error("A protected value is damaged and can't be read.");
    Key key = load_key();
    // The plain text length is what remains after the nonce and the MAC. The MAC check fails on a
    // wrong key or on altered bytes.
    std::string plain(len - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                        box.data() + crypto_secretbox_NONCEBYTES, len - crypto_secretbox_NONCEBYTES,
                                        box.data(), key.data());
    sodium_memzero(key.data(), key.size());
    if (rc != 0)
        throw std::runtime_error(
            "A protected value can't be read with this machine's secret key; enter it again.");
    return plain;
}

}  // namespace tarvex
