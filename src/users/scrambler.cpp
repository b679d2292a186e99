#include "users/scrambler.h"

#include <array>

namespace tarvex::users {

namespace {

constexpr int kSetSize = 68;
constexpr int kTables = 8;

// The set in code order: blank to "_", then "{" to "~".
struct Tables {
    std::array<char, kSetSize> chars{};
    std::array<int, 128> index{};  // -1 outside the set
    std::array<std::array<char, kSetSize>, kTables> forward{}, inverse{};

    Tables() {
        index.fill(-1);
        int k = 0;
        for (int c = 32; c <= 126; ++c) {
            if ((c >= 'a' && c <= 'z') || c == '`') continue;
            chars[k] = char(c);
            index[c] = k++;
        }
        // Position table p maps the k-th character of the set to the
        // ((a*k + b) mod 68)-th; each a is prime to 68, so every table is
        // one to one.
        static constexpr int a[kTables] = {5, 7, 11, 13, 19, 21, 23, 25};
        static constexpr int b[kTables] = {3, 11, 17, 29, 37, 41, 53, 61};
        for (int p = 0; p < kTables; ++p)
            for (int i = 0; i < kSetSize; ++i) {
                int j = (a[p] * i + b[p]) % kSetSize;
                forward[p][i] = chars[j];
                inverse[p][j] = chars[i];
            }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

int set_index(char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 128 ? tables().index[u] : -1;
}

}  // namespace

bool in_scrambler_set(char c) { return set_index(c) >= 0; }

std::string ScrambleChar(char c, int position) {
    int k = set_index(c);
    if (k < 0 || position < 1 || position > kTables) return {};
    return std::string(1, tables().forward[position - 1][k]);
}

std::string UnscrambleChar(char c, int position) {
    int k = set_index(c);
    if (k < 0 || position < 1 || position > kTables) return {};
    return std::string(1, tables().inverse[position - 1][k]);
}

std::string ReverseText(std::string_view text) { return std::string(text.rbegin(), text.rend()); }

std::string ScramblePassword(std::string_view text) {
    std::string r = ReverseText(text), out;
    for (size_t i = 0; i < r.size(); ++i) out += ScrambleChar(r[i], int(i) + 1);
    return out;
}

std::string UnscramblePassword(std::string_view scrambled) {
    std::string out;
    for (size_t i = 0; i < scrambled.size(); ++i) out += UnscrambleChar(scrambled[i], int(i) + 1);
    return ReverseText(out);
}

}  // namespace tarvex::users
