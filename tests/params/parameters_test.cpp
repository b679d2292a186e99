/*
 * Tests the parameters window. ShowPara turns an exchange's rows into named text boxes, and
 * SaveParameters validates the edited boxes and writes them back. NFO is stored in PARA and
 * PARAMETERS under a null exchange, while BFO and MFO live in the _FIXES tables. SaveParameters
 * also receives the ShownParameters it was built from and refuses the save when the stored rows
 * changed after showing. as_shown simulates handing the window back unchanged, and para_value
 * reads one column as text, with "<null>" for NULL.
 */
#include "masters/params/parameters.h"

#include "common/db/primitives.h"
#include "common/exchange/exchange_settings.h"
#include "pg_harness.h"

namespace tarvex::masters::params {
namespace {

class ParametersWindow : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        for (auto t : {"PARA", "PARA_FIXES", "PARAMETERS", "PARAMETERS_FIXES", "PARTYMST"})
            con().exec("DELETE FROM " + table(t));
        con().exec("INSERT INTO " + table("PARA") +
                   " (exchange, finyrfrom, staxcd, expirybilling, voucherflag, sttcalimp) VALUES (NULL, DATE '2024-04-01', 'NFOTAX', 'Y', NULL, NULL)");
        con().exec("INSERT INTO " + table("PARA_FIXES") +
                   " (exchange, finyrfrom, staxcd, expirybilling) VALUES ('BFO', DATE '2024-04-01', 'BFOTAX', NULL)");
        con().exec("INSERT INTO " + table("PARAMETERS") + " (exchange, sttpayenablefo) VALUES ('NFO', 'N')");
        con().exec("INSERT INTO " + table("PARAMETERS_FIXES") + " (exchange, sttpayenablefo) VALUES ('BFO', 'N')");
        con().exec("INSERT INTO " + table("PARTYMST") + " (par_code, par_name) VALUES ('STT01', 'STT CONTROL')");
    }

    // The boxes as the window would hand them back after showing `shown`.
    static ParametersInput as_shown(const ShownParameters& shown) {
        ParametersInput in{.exchange = shown.exchange};
        // A box shown as nullopt, such as a date picker over a null date, still returns a date
        // when read back, so 01-04-2024 stands in for it.
        for (const auto& [control, text] : shown.boxes) in.boxes[control] = text.value_or("01-04-2024");
        return in;
    }

    std::string para_value(const std::string& tbl, const std::string& col, const std::string& exch) {
        // COALESCE maps the null exchange to NFO, so one helper can read both the base and the
        // _FIXES tables.
        auto r = con().exec("SELECT " + col + "::text FROM " + table(tbl) + " WHERE COALESCE(exchange,'NFO') = $1",
                            {exch});
        return r.one_row()[0].is_null() ? "<null>" : r.one_row()[0].text();
    }
};

TEST_F(ParametersWindow, SettingSavedForBfoLandsInFixesNotParaAndIsLoadedForBfo) {
    ScriptedPrompter p;
    // The BFO window shows the STAXCD of the PARA_FIXES row, not PARA's NFOTAX.
    auto shown = ShowPara(session(), "BFO");
    EXPECT_EQ(shown.boxes["Text1"], "BFOTAX");
    auto in = as_shown(shown);
    in.boxes["Text1"] = "NEWTAX";
    // The value of Combo13 ends up in the STTCALIMP column.
    in.boxes["Combo13"] = "I";
    auto out = SaveParameters(session(), in, shown, p);
    // On failure, the last message shown is printed to explain why.
    ASSERT_TRUE(out.saved) << (p.shown.empty() ? "" : p.shown.back().text);
    EXPECT_TRUE(p.saw("Parameters Updated Successfully"));
    EXPECT_EQ(out.ExchSttCalImp, "I");
    EXPECT_EQ(para_value("PARA_FIXES", "staxcd", "BFO"), "NEWTAX");
    EXPECT_EQ(para_value("PARA_FIXES", "sttcalimp", "BFO"), "I");
    EXPECT_EQ(para_value("PARA", "staxcd", "NFO"), "NFOTAX");
    // Saving for BFO leaves the NFO row in PARA untouched.
    EXPECT_EQ(para_value("PARA", "sttcalimp", "NFO"), "<null>");
    EXPECT_EQ(ShowPara(session(), "BFO").boxes["Text1"], "NEWTAX");
    // LoadExchangeSettings reads the same stored rows, so it sees the new BFO tax code while NFO
    // keeps its own.
    EXPECT_EQ(LoadExchangeSettings(session(), "BFO").ExchStaxCd, "NEWTAX");
    EXPECT_EQ(LoadExchangeSettings(session(), "NFO").ExchStaxCd, "NFOTAX");
}

TEST_F(ParametersWindow, NullsShowTheirDisplayAndPickersKeepTheirDate) {
    auto nfo = ShowPara(session(), "NFO");
    auto bfo = ShowPara(session(), "BFO");
    EXPECT_EQ(nfo.boxes["Combo4"], "Y");
    // Null columns show fixed display values: EXPIRYBILLING as N, and mapped boxes such as
    // CONTLINE 35, MTMDAYS 0, PENALITYDAYS 2 and Combo13 C.
    EXPECT_EQ(bfo.boxes["Combo4"], "N");  // null EXPIRYBILLING
    EXPECT_EQ(nfo.boxes["VoucherFlag"], "N");
    EXPECT_EQ(nfo.boxes["Combo9"], "Y");
    EXPECT_EQ(nfo.boxes["Text31"], "35");
    EXPECT_EQ(nfo.boxes["Text24"], "0");
    EXPECT_EQ(nfo.boxes["Text38"], "2");
    EXPECT_EQ(nfo.boxes["Combo13"], "C");
    EXPECT_EQ(nfo.boxes["Text35"],
              "FOBAL1 + FO_MGN_POSTED + DEM_CR + FUNDNSE + SEC_VALUE + Decode(SIGN(NSEBAL1), -1, 0, NSEBAL1)");
    EXPECT_EQ(nfo.boxes["DTPicker1"], "01-04-2024");
    EXPECT_EQ(nfo.boxes["DTPicker2"], std::nullopt);  // null FINYRTO: picker keeps its date
    EXPECT_EQ(nfo.boxes["Text29"], "");
}

TEST_F(ParametersWindow, ConcurrentChangeBetweenShowAndSaveIsRefused) {
    ScriptedPrompter p;
    auto shown = ShowPara(session(), "BFO");
    // Another workstation saves the BFO row meanwhile.
    con().exec("UPDATE " + table("PARA_FIXES") + " SET phnos = 'OTHER' WHERE exchange = 'BFO'");
    auto in = as_shown(shown);
    in.boxes["Text7"] = "MINE";
    in.boxes["Text30"] = "5";
    auto out = SaveParameters(session(), in, shown, p);
    EXPECT_FALSE(out.saved);
    ASSERT_FALSE(p.texts(MsgKind::Error).empty());
    EXPECT_NE(p.texts(MsgKind::Error)[0].find("changed on another workstation"), std::string::npos);
    // Neither table is written: PHNOS keeps OTHER, and GEMARGINPER from Text30 stays null in
    // PARAMETERS_FIXES.
    EXPECT_EQ(para_value("PARA_FIXES", "phnos", "BFO"), "OTHER");
    EXPECT_EQ(para_value("PARAMETERS_FIXES", "gemarginper", "BFO"), "<null>");

    // Shown again, the same change saves.
    ScriptedPrompter p2;
    // A fresh ShowPara gives a snapshot that matches the stored row, so the same edit now saves.
    auto again = ShowPara(session(), "BFO");
    auto in2 = as_shown(again);
    in2.boxes["Text7"] = "MINE";
    EXPECT_TRUE(SaveParameters(session(), in2, again, p2).saved);
    EXPECT_EQ(para_value("PARA_FIXES", "phnos", "BFO"), "MINE");
}

TEST_F(ParametersWindow, EmptyAndOddBoxesStoreByTheirRule) {
    ScriptedPrompter p;
    auto shown = ShowPara(session(), "NFO");
    auto in = as_shown(shown);
    in.boxes["Text3"] = "   ";      // STAXPER: blank stores null
    // Only the leading number is kept, so "12.36%" stores 12.36.
    in.boxes["Text4"] = "12.36%";   // STAXPER8: the number it begins with
    in.boxes["Text22"] = "";        // FONSETAX: empty stores null
    in.boxes["Text31"] = "";        // CONTLINE: 0
    // An empty OPTSTTCHANGEDATE stores today's date, compared through db::iso_date.
    in.boxes["Text32"] = "";        // OPTSTTCHANGEDATE: today
    in.boxes["Text24"] = "";        // MTMDAYS: 0
    in.boxes["Text38"] = "";        // PENALITYDAYS: 2
    in.boxes["Combo29"] = "";       // DIFFSTAXCONTROL_FO: "N"
    in.boxes["Combo22"] = "";       // MINBROKBILL: "Y"
    // A six-digit ddmmyy entry is read as a date, so 150724 stores 2024-07-15.
    in.boxes["Text29"] = "150724";  // typed ddmmyy
    ASSERT_TRUE(SaveParameters(session(), in, shown, p).saved);
    EXPECT_EQ(para_value("PARA", "staxper", "NFO"), "<null>");
    EXPECT_EQ(para_value("PARA", "staxper8", "NFO"), "12.36");
    EXPECT_EQ(para_value("PARA", "fonsetax", "NFO"), "<null>");
    EXPECT_EQ(para_value("PARAMETERS", "contline", "NFO"), "0");
    EXPECT_EQ(para_value("PARAMETERS", "optsttchangedate", "NFO"), db::iso_date(today()));
    EXPECT_EQ(para_value("PARA", "mtmdays", "NFO"), "0");
    EXPECT_EQ(para_value("PARA", "penalitydays", "NFO"), "2");
    EXPECT_EQ(para_value("PARA", "diffstaxcontrol_fo", "NFO"), "N");
    EXPECT_EQ(para_value("PARA", "minbrokbill", "NFO"), "Y");
    EXPECT_EQ(para_value("PARA", "fostamponbilleffectdate", "NFO"), "2024-07-15");
    EXPECT_EQ(para_value("PARA", "voucherflag", "NFO"), "N");  // the Verify/Release box wins
}

TEST_F(ParametersWindow, SaveChecksRefuseAndWriteNothing) {
    // Each case names the boxes to set, the single validation message expected, and the box that
    // should receive focus.
    struct Case {
        std::map<std::string, std::string> boxes;
        std::string message, focus;
    } cases[] = {
        {{{"Text26", "01-04-2024"}, {"Text28", ""}}, "STT Control A/c Can't Be Blank When STT applied on Bill", "Text28"},
        {{{"Text28", "NOSUCH"}}, "Invalid Code!", "Text28"},
        {{{"Text30", "abc"}}, "Invalid G.E. Margin % ", "Text30"},
        {{{"Text33", "NOSUCH"}}, "Invalid Code!", "Text33"},
        {{{"Text53", "31-02-2024"}}, "Invalid Date", "Text53"},
    };
    for (const auto& c : cases) {
        ScriptedPrompter p;
        auto shown = ShowPara(session(), "NFO");
        auto in = as_shown(shown);
        // Every case also changes Text7. Because PHNOS stays null afterwards, this proves the
        // refused save wrote nothing.
        in.boxes["Text7"] = "CHANGED";
        for (const auto& [k, v] : c.boxes) in.boxes[k] = v;
        auto out = SaveParameters(session(), in, shown, p);
        EXPECT_FALSE(out.saved) << c.message;
        EXPECT_EQ(out.focus, c.focus);
        EXPECT_EQ(p.texts(MsgKind::Validate), std::vector<std::string>{c.message});
        EXPECT_EQ(para_value("PARA", "phnos", "NFO"), "<null>");
    }
    // An STT control account that exists passes, an apostrophe ignored in the look-up.
    ScriptedPrompter p;
    auto shown = ShowPara(session(), "NFO");
    auto in = as_shown(shown);
    in.boxes["Text26"] = "01-04-2024";
    // STT01 was seeded in PARTYMST, so the look-up succeeds.
    in.boxes["Text28"] = "STT01";
    EXPECT_TRUE(SaveParameters(session(), in, shown, p).saved);
}

TEST_F(ParametersWindow, ExchangeWithoutParametersRowSavesNothing) {
    // MFO gets a PARA_FIXES row but no PARAMETERS_FIXES row, so shown.parameters.found is false.
    // The save is refused without touching the stored tax code.
    con().exec("INSERT INTO " + table("PARA_FIXES") + " (exchange, staxcd) VALUES ('MFO', 'OLD')");
    ScriptedPrompter p;
    auto shown = ShowPara(session(), "MFO");
    EXPECT_FALSE(shown.parameters.found);
    auto in = as_shown(shown);
    in.boxes["Text1"] = "NEW";
    EXPECT_FALSE(SaveParameters(session(), in, shown, p).saved);
    EXPECT_FALSE(p.saw("Parameters Updated Successfully"));
    EXPECT_EQ(para_value("PARA_FIXES", "staxcd", "MFO"), "OLD");
}

TEST_F(ParametersWindow, SecondFixesRowForAnExchangeIsRefusedByTheKey) {
    try {
        // PARA_FIXES already holds a BFO row, so a second one fails on the unique key.
        con().exec("INSERT INTO " + table("PARA_FIXES") + " (exchange) VALUES ('BFO')");
        FAIL() << "a second BFO row was accepted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.is_unique_violation());
    }
}

TEST(ParameterBoxes, PartyAndIntervalAndDateChecks) {
    ScriptedPrompter p;
    // An interval of 1 and 3 passes. An empty value or zero is refused, each with its own message.
    EXPECT_TRUE(CheckPostingInterval("1", "3", p));
    EXPECT_FALSE(CheckPostingInterval("", "2", p));
    EXPECT_FALSE(CheckPostingInterval("0", "4", p));
    EXPECT_EQ(p.texts(MsgKind::Validate), (std::vector<std::string>{"Invalid Posting Interval!", "Invalid Posting Interval!"}));
    // CheckDateBox rewrites the box in place, turning both ddmmyy and ddmmyyyy into DD-MM-YYYY.
    std::string d = "250124";
    EXPECT_TRUE(CheckDateBox(d, p));
    EXPECT_EQ(d, "25-01-2024");
    d = "25012024";
    EXPECT_TRUE(CheckDateBox(d, p));
    EXPECT_EQ(d, "25-01-2024");
    d = "hello";
    EXPECT_FALSE(CheckDateBox(d, p));
}

TEST_F(ParametersWindow, PartyBoxesUpperCaseExceptTheChargeableCode) {
    ScriptedPrompter p;
    std::string code = "stt01";
    // find_field gives the field description for a box name. For Text13, the accepted code is
    // written back in upper case.
    EXPECT_TRUE(CheckPartyBox(session(), *find_field("Text13"), code, p));
    EXPECT_EQ(code, "STT01");
    code = "stt01";
    // Text1 looks the code up exactly as typed, so lower-case stt01 is not found.
    EXPECT_FALSE(CheckPartyBox(session(), *find_field("Text1"), code, p));  // looked up as typed
    EXPECT_EQ(p.texts(MsgKind::Validate), std::vector<std::string>{"Invalid Client Code!"});
}

}  // namespace
}  // namespace tarvex::masters::params
