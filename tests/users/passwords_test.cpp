/*
 * Checks the password functions: the key taken from a password, salted hashes and their checks,
 * converting older stored forms to hashes, and creating the administrator. The StoredPasswords
 * fixture empties USERFILE before each test.
 */
#include "users/passwords.h"

#include "pg_harness.h"
#include "users/scrambler.h"

namespace tarvex::users {
namespace {

// Only the last eight characters are kept. An unmappable character such as "b" leaves a mark, so
// "AbC" and "AxC" share a key while "AC" differs.
TEST(PasswordKey, KeepsTheLastEightAndMarksUnmappableCharacters) {
    EXPECT_EQ(password_key("XYPASS1234"), "PASS1234");
    EXPECT_EQ(password_key("AbC"), password_key("AxC"));
    EXPECT_NE(password_key("AbC"), password_key("AC"));
}

TEST(PasswordHash, VerifiesOnlyTheSamePassword) {
    std::string h = hash_password("PASS1234");
    EXPECT_TRUE(is_password_hash(h));
    EXPECT_EQ(h.find("PASS1234"), std::string::npos);
    // Two hashes of the same password differ, so tests compare with verify_password and never with
    // equality.
    EXPECT_NE(h, hash_password("PASS1234"));  // salted
    EXPECT_TRUE(verify_password("PASS1234", h));
    EXPECT_TRUE(verify_password("XXPASS1234", h));  // only the last eight count
    EXPECT_FALSE(verify_password("pass1234", h));
    EXPECT_FALSE(verify_password("", h));
    EXPECT_FALSE(verify_password("PASS1234", ""));
    // A scrambled value is not a hash and never verifies.
    EXPECT_FALSE(verify_password("PASS1234", ScramblePassword("PASS1234")));
    EXPECT_EQ(hash_password(""), "");
}

class StoredPasswords : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        con().exec("DELETE FROM " + table("USERFILE"));
    }
};

// Converts a scrambled PASSWRD1 and a clear PASSWRD into hashes, upper-casing the clear text:
// "clear9" verifies as CLEAR9. It leaves an existing hash as it is and empties PASSWRD. A second
// run changes nothing.
TEST_F(StoredPasswords, OlderFormsBecomeHashesOnceAndTheClearColumnIsEmptied) {
    con().exec("INSERT INTO " + table("USERFILE") + " (USERID, PASSWRD1, PASSWRD) VALUES"
               " ('OLD1', $1, NULL), ('OLD2', NULL, 'clear9'), ('NEW1', $2, NULL)",
               {ScramblePassword("SECRET1"), hash_password("FRESH1")});
    hash_stored_passwords(session());
    auto stored = [&](const char* id) {
        return con().exec("SELECT PASSWRD1 FROM " + table("USERFILE") + " WHERE USERID = $1", {id}).value<std::string>();
    };
    EXPECT_TRUE(verify_password("SECRET1", stored("OLD1")));
    EXPECT_TRUE(verify_password("CLEAR9", stored("OLD2")));
    std::string fresh = stored("NEW1");
    EXPECT_TRUE(verify_password("FRESH1", fresh));
    EXPECT_EQ(con().exec("SELECT count(*) FROM " + table("USERFILE") + " WHERE PASSWRD IS NOT NULL").value<long long>(),
              0);
    std::string once = stored("OLD1");
    hash_stored_passwords(session());
    EXPECT_EQ(stored("OLD1"), once);
    EXPECT_EQ(stored("NEW1"), fresh);
}

// create_admin_user upper-cases the id, gives record type "00" and refuses once an ADMIN exists.
// IsAdminPassword matches case and does not cut a longer input to eight characters.
TEST_F(StoredPasswords, AdministratorIsCreatedOnceAndItsPasswordGuardsWindows) {
    EXPECT_FALSE(IsAdminPassword(session(), "ROOT77"));  // no administrator yet
    EXPECT_TRUE(create_admin_user(session(), "admin", "Root77"));
    EXPECT_FALSE(create_admin_user(session(), "ADMIN", "OTHER1"));
    auto res = con().exec("SELECT USERID, RECORDID1 FROM " + table("USERFILE"));
    auto row = res.one_row();
    EXPECT_EQ(row[0].text(), "ADMIN");
    EXPECT_EQ(row[1].text(), "00");
    EXPECT_TRUE(IsAdminPassword(session(), "ROOT77"));
    EXPECT_FALSE(IsAdminPassword(session(), "root77"));      // case counts
    EXPECT_FALSE(IsAdminPassword(session(), "XXXROOT77"));   // nine characters
    EXPECT_FALSE(IsAdminPassword(session(), ""));
    EXPECT_FALSE(IsAdminPassword(session(), "OTHER1"));
}

}  // namespace
}  // namespace tarvex::users
