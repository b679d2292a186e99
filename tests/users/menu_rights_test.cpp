/*
 * Checks how menu rights are derived from the application's menu table. Ids come from main menu
 * letters and positions. Seeding adds one row per caption in either scheme, defaulting by user
 * type. Applying reads each menu's lock flag by caption, from the user's rows or from a template
 * user's rows. Each test empties both rights tables and reloads the menu controls; sign_on_as sets
 * the signed-on user, record type and scheme ("Y" is newer, "N" older) that these functions read
 * from the session.
 */
#include "users/menu_rights.h"

#include "app/menu_table.h"
#include "pg_harness.h"

namespace tarvex::users {
namespace {

class MenuRights : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        con().exec("DELETE FROM " + table("FOMNUFILE"));
        con().exec("DELETE FROM " + table("FOMNUFILENEW"));
        menu = app::menu_controls();
    }
    void sign_on_as(const std::string& id, const std::string& type, const std::string& scheme) {
        session().login.LoginUserId = id;
        session().login.LoginRecordId = type;
        // The template user is cleared so only the test that sets UserGroupSec sees template rows.
        session().login.UserGroupSec.clear();
        session().login.NewSecurity = scheme;
    }
    std::string row(const char* tbl, const std::string& user, const std::string& caption, const char* col) {
        return con()
            .exec(std::string("SELECT ") + col + " FROM " + table(tbl) + " WHERE USERID = $1 AND MNUNAME = $2",
                  {user, caption})
            .value<std::string>();
    }
    long long count(const char* tbl, const std::string& user) {
        return con().exec("SELECT count(*) FROM " + table(tbl) + " WHERE USERID = $1", {user}).value<long long>();
    }
    std::vector<MenuControl> menu;
};

// Main menus take a letter in order, and each item takes its main menu's letter plus a two-digit
// position: m_contspec is A01 and m_rentry is B10.
TEST_F(MenuRights, IdsFollowTheTopLettersAndPositionsOfTheMainMenu) {
    auto ids = menu_ids(menu, RightsScheme::Newer);
    auto id_of = [&](const std::string& control) {
        for (size_t i = 0; i < menu.size(); ++i)
            if (menu[i].control == control) return ids[i];
        return std::string("?");
    };
    EXPECT_EQ(id_of("menu_masters"), "A");
    EXPECT_EQ(id_of("m_contspec"), "A01");
    EXPECT_EQ(id_of("m_rentry"), "B10");
    EXPECT_EQ(id_of("m_secpriceedit"), "F05");
    EXPECT_EQ(id_of("menu_voucher"), "G");
    EXPECT_EQ(id_of("m_mis"), "F");
    EXPECT_EQ(id_of("Exit"), "K");
}

// In the newer scheme a type "01" user gets "10000" for items and "01111" for E&xit. Main menus
// get MNUTYPE "1". Reseeding adds nothing and leaves changed flags alone. The older scheme gives
// ADMIN (type "00") "000".
TEST_F(MenuRights, SeedingAddsOneRowPerCaptionWithTheDefaultsOfTheUserTypeAndIsIdempotent) {
    sign_on_as("CLERK", "01", "Y");
    int added = SeedMenuRightsNew(session(), menu);
    EXPECT_EQ(added, count("FOMNUFILENEW", "CLERK"));
    // Two controls share the caption "Closing Rate Entry". Only its first id, B10, is stored.
    EXPECT_EQ(added, int(menu.size()) - 1);  // "Closing Rate Entry" is there twice
    EXPECT_EQ(row("FOMNUFILENEW", "CLERK", "Closing Rate Entry", "MNUID"), "B10");
    EXPECT_EQ(row("FOMNUFILENEW", "CLERK", "Contract Specification", "SECTYPE"), "10000");
    EXPECT_EQ(row("FOMNUFILENEW", "CLERK", "E&xit", "SECTYPE"), "01111");
    EXPECT_EQ(row("FOMNUFILENEW", "CLERK", "&Masters", "MNUTYPE"), "1");
    EXPECT_EQ(row("FOMNUFILENEW", "CLERK", "SBC && KKC Master", "MNUTYPE"), "0");
    con().exec("UPDATE " + table("FOMNUFILENEW") + " SET SECTYPE = '01111' WHERE USERID = 'CLERK'");
    EXPECT_EQ(SeedMenuRightsNew(session(), menu), 0);
    EXPECT_EQ(row("FOMNUFILENEW", "CLERK", "Contract Specification", "SECTYPE"), "01111");

    sign_on_as("ADMIN", "00", "N");
    EXPECT_EQ(SeedMenuRights(session(), menu), int(menu.size()) - 1);
    EXPECT_EQ(row("FOMNUFILE", "ADMIN", "&Security", "SECTYPE"), "000");
    EXPECT_EQ(SeedMenuRights(session(), menu), 0);
}

// In the older scheme a menu is enabled when the third character is not "1" or the string is
// empty; "001" and the seeded "111" disable it. In the newer scheme a leading "1" disables.
TEST_F(MenuRights, ApplyingReadsTheLockFlagOfEachSchemeByCaption) {
    sign_on_as("CLERK", "01", "N");
    SeedMenuRights(session(), menu);
    auto set = [&](const char* tbl, const char* caption, const char* sectype) {
        con().exec(std::string("UPDATE ") + table(tbl) + " SET SECTYPE = $2 WHERE MNUNAME = $1", {caption, sectype});
    };
    set("FOMNUFILE", "Closing Rate Entry", "110");
    set("FOMNUFILE", "Contract Specification", "001");
    set("FOMNUFILE", "Symbol Master", "");
    auto on = ApplyMenuRights(session(), menu);
    EXPECT_TRUE(on["m_rentry"]);
    // m_secpriceedit has no row of its own; it reads the row of the caption it shares with
    // m_rentry.
    EXPECT_TRUE(on["m_secpriceedit"]);  // shares the caption's row
    EXPECT_FALSE(on["m_contspec"]);
    EXPECT_TRUE(on["m_Symbolmst"]);     // empty rights string
    EXPECT_FALSE(on["m_holiday"]);      // default "111"

    sign_on_as("CLERK", "01", "Y");
    SeedMenuRightsNew(session(), menu);
    set("FOMNUFILENEW", "Holiday Master", "01111");
    on = ApplyMenuRights(session(), menu);
    EXPECT_TRUE(on["m_holiday"]);
    EXPECT_FALSE(on["m_contspec"]);
    EXPECT_TRUE(on["Exit"]);
}

// With UserGroupSec set, the template user's rows decide instead of the user's own, and "boss"
// still finds BOSS's rows. A menu the template has no row for is disabled.
TEST_F(MenuRights, ATemplateUsersRowsDecideAndMissingRowsLock) {
    sign_on_as("BOSS", "01", "Y");
    SeedMenuRightsNew(session(), {{"&Masters", "menu_masters"}, {"Holiday Master", "m_holiday"}});
    con().exec("UPDATE " + table("FOMNUFILENEW") + " SET SECTYPE = '01111' WHERE USERID = 'BOSS'");
    sign_on_as("CLERK", "01", "Y");
    session().login.UserGroupSec = "boss";
    SeedMenuRightsNew(session(), menu);  // the user's own rows: all locked
    auto on = ApplyMenuRights(session(), menu);
    EXPECT_TRUE(on["m_holiday"]);
    EXPECT_TRUE(on["menu_masters"]);
    EXPECT_FALSE(on["m_contspec"]);  // the template has no row
}

}  // namespace
}  // namespace tarvex::users
