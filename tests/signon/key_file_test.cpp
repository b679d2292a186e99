/*
 * Tests reading auto-login key files. A record of fixed-width fields is scrambled character by
 * character and base64 encoded on one line; the helpers here build such lines so the tests can run
 * them back through DecodeBase64Text, UnscrambleAutoLogin and parse_key_record. The record is then
 * checked against the machine address and matched to a row of the database list.
 */
#include "startup/key_file.h"

#include "users/scrambler.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>

namespace tarvex::startup {
namespace {

// Standard base64: each three bytes form a 24-bit number cut into four 6-bit indices, and missing
// bytes become '='; for example "AB" gives 0x414200 and encodes as "QUI=".
std::string encode_base64(std::string_view in) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        // The cast to unsigned char keeps bytes of 0x80 and up from sign-extending into the higher
        // bits.
        unsigned n = (unsigned char)in[i] << 16;
        if (i + 1 < in.size()) n |= (unsigned char)in[i + 1] << 8;
        if (i + 2 < in.size()) n |= (unsigned char)in[i + 2];
        out += t[n >> 18 & 63];
        out += t[n >> 12 & 63];
        out += i + 1 < in.size() ? t[n >> 6 & 63] : '=';
        out += i + 2 < in.size() ? t[n & 63] : '=';
    }
    return out;
}

// What the tool that writes key files makes of a record.
std::string key_line(std::string_view record) {
    std::string scrambled;
    // Key 1 is used at even positions and key 2 at odd ones, counting from 0.
    for (size_t i = 0; i < record.size(); ++i) scrambled += users::ScrambleChar(record[i], i % 2 == 0 ? 1 : 2);
    return encode_base64(scrambled);
}

std::string record(const char* ip, const char* db, const char* owner, const char* user, const char* pw) {
    // Fields are left-aligned into widths 20, 10, 10 and 10; the password takes the rest.
    return fmt::format("{:<20}{:<10}{:<10}{:<10}{}", ip, db, owner, user, pw);
}

TEST(KeyFile, ARecordDecodesIntoItsTrimmedFields) {
    // Round trip through all three steps; the fields come back trimmed, but the password keeps its
    // inner and trailing spaces.
    auto r = parse_key_record(UnscrambleAutoLogin(DecodeBase64Text(key_line(record("10.0.0.5", "FODB", "SYSADM", "CLERK", "PASS 12 ")))));
    EXPECT_EQ(r.machine_address, "10.0.0.5");
    EXPECT_EQ(r.database, "FODB");
    EXPECT_EQ(r.owner, "SYSADM");
    EXPECT_EQ(r.user_id, "CLERK");
    EXPECT_EQ(r.password, "PASS 12 ");
    // A record is usable only on the machine address written in it.
    EXPECT_TRUE(key_record_usable(r, "10.0.0.5"));
    EXPECT_FALSE(key_record_usable(r, "10.0.0.6"));
    // A plain record parses too, with a password shorter than its field.
    auto short_one = parse_key_record(record("1.1.1.1", "D", "O", "U", "12345"));
    EXPECT_EQ(short_one.password, "12345");
}

TEST(KeyFile, BadInputIsRejectedWithAClearMessage) {
    // Empty input decodes to an empty string.
    EXPECT_EQ(DecodeBase64Text(""), "");
    try {
        // Five characters is not a multiple of 4.
        DecodeBase64Text("QUJD=");
        FAIL();
    } catch (const KeyFileError& e) {
        EXPECT_STREQ(e.what(), "Length of Base64 encoded input string is not a multiple of 4.");
    }
    try {
        // '*' is outside the base64 alphabet.
        DecodeBase64Text("QU*D");
        FAIL();
    } catch (const KeyFileError& e) {
        EXPECT_STREQ(e.what(), "Illegal character in Base64 encoded data.");
    }
    // A lower-case letter in the scrambled record would shift every later
    // field: the record is refused instead.
    try {
        // The message counts from 1, so character 3 is the 'x'.
        UnscrambleAutoLogin(std::string("AB") + "x" + "CD");
        FAIL();
    } catch (const KeyFileError& e) {
        EXPECT_STREQ(e.what(), "The key file is damaged: character 3 of its record can't be read.");
    }
}

TEST(KeyFile, TheLastListRowOfTheOwnerAndDatabaseIsChosen) {
    KeyFileRecord r{"10.0.0.5", "FODB", "SYSADM", "CLERK", "P"};
    std::vector<tarvex::DbListRow> rows = {{"A", "fodb", ""}, {"B", "FODB ", "SYSADM"}, {"C", "FODB", " sysadm "}, {"D", "X", ""}};
    // A, B and C all match here and the last one, C at index 2, is chosen; C's owner matches
    // despite its spaces and lower case.
    EXPECT_EQ(find_key_file_row(r, rows), 2u);
    // The comma operator pops twice, dropping D and C.
    rows.pop_back(), rows.pop_back();
    // With A and B left, A is chosen, so B with a space after its database name does not match.
    EXPECT_EQ(find_key_file_row(r, rows), 0u);  // an empty owner is SYSADM
    // No matching row gives an empty result.
    EXPECT_FALSE(find_key_file_row(KeyFileRecord{"", "NONE", "SYSADM", "", ""}, rows));
}

TEST(KeyFile, TheFileIsReadFromItsFirstLine) {
    auto path = std::filesystem::temp_directory_path() / "tarvex_key_test.txt";
    {
        std::ofstream out(path);
        // Only the first line is used; the \r before the newline and the line after it are
        // ignored.
        out << key_line(record("10.0.0.5", "FODB", "SYSADM", "CLERK", "PASS12")) << "\r\nnoise\n";
    }
    EXPECT_EQ(read_key_file(path).user_id, "CLERK");
    { std::ofstream out(path); }
    EXPECT_THROW(read_key_file(path), KeyFileError);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace tarvex::startup
