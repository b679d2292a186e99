/*
 * Holds the table of every box on the Parameters window and the lookups over it. kFields lists the
 * boxes tab by tab in screen order; param_fields hands out the whole table, find_field picks one
 * entry by control name, and home_table turns an entry's home and an exchange into the table that
 * parameters.cpp reads and updates. Each entry fixes the box kind, the column with its declared
 * type and default, what a null shows, the list items, the length limit, the check run on leaving
 * the box and the save rule. VoucherFlag and Combo9 name the same VOUCHERFLAG column; only
 * VoucherFlag is saved, because Combo9 has Save::None.
 */
#include "masters/params/param_fields.h"

namespace tarvex::masters::params {

namespace {

// What the FORMULA box (Text35, tab 1) shows when its column is null. The entry saves with
// Save::TextNull, which stores the text as typed, so saving a row whose FORMULA was null stores
// this text as the column's value. The column names inside the text are kept as plain text and
// nothing here checks them.
constexpr const char* kDefaultFormula =
    "FOBAL1 + FO_MGN_POSTED + DEM_CR + FUNDNSE + SEC_VALUE + Decode(SIGN(NSEBAL1), -1, 0, NSEBAL1)";

// Short aliases so each entry fits on one line. P entries live in PARA for NFO and in PARA_FIXES
// for other exchanges, and Q entries live in PARAMETERS or PARAMETERS_FIXES, as home_table
// resolves them. SaveParameters writes the P columns and the Q columns as two UPDATEs inside one
// transaction.
constexpr Home P = Home::Para;
// The Y/N list entries with home Q are saved with Save::ChoiceAsIs and have SQL defaults of 'Y' or
// 'N'. Their null_shows repeats that default, so a null column shows the value the default would
// have given, and a save then writes that shown choice instead of null.
constexpr Home Q = Home::Parameters;
// Allowed choices of a two-choice list, comma separated. The choice shown for null comes from
// null_shows, not from the order here: MINSTAMPBILL lists "N,Y", and STTCALIMP lists "C,I" and
// shows C for null even though its column default is 'I'.
constexpr const char* YN = "Y,N";
// Used as null_shows by every DatePicker entry. For a null column show_row then puts nullopt in
// the box, which leaves the picker on the date it already held, since a picker cannot show empty.
// show_row uses the same nullopt for pickers when the exchange has no row at all.
constexpr const char* kKeep = nullptr;  // a null leaves the box as it was

// Screen order, tab by tab, left column before right column on each line.
const std::vector<ParamField> kFields = {
    // tab, caption, control, box, column, home, type, default, null shows, items, max, upper, check, save
    {0, "FA Year From", "DTPicker1", Box::DatePicker, "FINYRFROM", P, "date", "", kKeep, "", 0, false, Check::None, Save::Picker},
    {0, "Phone Nos.", "Text7", Box::Text, "PHNOS", P, "varchar(40)", "", "", "", 40, false, Check::None, Save::TextNull},
    {0, "FA Year To", "DTPicker2", Box::DatePicker, "FINYRTO", P, "date", "", kKeep, "", 0, false, Check::None, Save::Picker},
    {0, "Juridiction", "Text8", Box::Text, "SUBJECT", P, "varchar(250)", "", "", "", 0, false, Check::None, Save::TextNull},
    {0, "Service Tax Chargeable Code", "Text1", Box::Text, "STAXCD", P, "varchar(10)", "", "", "", 10, false, Check::PartyAsTyped, Save::TextNull},
    {0, "Data Folder", "Text9", Box::Text, "FOLDERS", P, "varchar(250)", "", "", "", 0, false, Check::None, Save::TextNull},
    {0, "Service Tax Payable Code", "Text2", Box::Text, "STAXPAY", P, "varchar(10)", "", "", "", 10, false, Check::PartyUpper, Save::TextNull},
    {0, "StampDuty Narration", "Text10", Box::Text, "STAMPDUTYNARR", P, "varchar(30)", "", "", "", 30, false, Check::None, Save::TextNull},
    {0, "Service Tax %(New)", "Text3", Box::Text, "STAXPER", P, "numeric", "", "", "", 0, false, Check::None, Save::NumberNull},
    {0, "Exclude Stampduty From Strike Price", "Combo1", Box::List, "STAMPDUTYONPREM", P, "varchar(1)", "", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {0, "Service Tax Force Date(New)", "DTP3", Box::DatePicker, "STAXFORCEDATE", P, "date", "", kKeep, "", 0, false, Check::None, Save::Picker},
    {0, "StampDuty Control A/c", "Text11", Box::Text, "STAMPDUTYCONTROL", P, "varchar(10)", "", "", "", 10, false, Check::None, Save::TextNull},
    {0, "Service Tax %(Old)", "Text4", Box::Text, "STAXPER8", P, "numeric", "", "", "", 0, false, Check::None, Save::NumberNull},
    {0, "StampDuty on Bill App. Date", "Text29", Box::DateText, "FOSTAMPONBILLEFFECTDATE", P, "date", "", "", "", 10, false, Check::Date, Save::DateNull},
    {0, "Service Tax Force Date(Old)", "DTP4", Box::DatePicker, "STAXFORCEDATE8", P, "date", "", kKeep, "", 0, false, Check::None, Save::Picker},
    {0, "StampDuty Round", "Combo16", Box::List, "FOSTAMPDUTYROUND", P, "varchar(1)", "", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {0, "NSE Trade ID", "Text5", Box::Text, "NSETRDID", P, "varchar(10)", "", "", "", 5, false, Check::None, Save::TextNull},
    {0, "Brok Payable A/c Code", "Text12", Box::Text, "FOBROKPAYCODE", P, "varchar(10)", "", "", "", 10, false, Check::None, Save::TextNull},
    {0, "TurnOver Tax Control A/c", "Text6", Box::Text, "NSETAXCD", P, "varchar(10)", "", "", "", 10, false, Check::PartyUpper, Save::TextNull},
    {0, "Brok. On AS Trades", "Combo2", Box::List, "BROKONAS", P, "varchar(1)", "", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {0, "Direct Transfer To MAIN", "Combo12", Box::List, "TRFMAIN", P, "varchar(1)", "", "Y", YN, 0, false, Check::None, Save::ChoiceN},
    {0, "Contract Initialization Date", "DTP5", Box::DatePicker, "FOCONTINITDATE", P, "date", "", kKeep, "", 0, false, Check::None, Save::Picker},
    {0, "Voucher Verify/Release", "VoucherFlag", Box::List, "VOUCHERFLAG", P, "varchar(1)", "", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {0, "Min Brok On Individual Bill", "Combo22", Box::List, "MINBROKBILL", P, "varchar(1)", "'Y'", "Y", YN, 0, false, Check::None, Save::ChoiceY},
    {0, "Default Exchange", "Text44", Box::Text, "DEFAULTEXCHANGE", P, "varchar(10)", "", "", "", 6, false, Check::None, Save::TextNull},
    {0, "Check Taxes During Billing", "Combo26", Box::List, "FOPOSTINGPARAMETER", P, "varchar(1)", "", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {0, "Different Stax Control A/c", "Combo29", Box::List, "DIFFSTAXCONTROL_FO", P, "varchar(1)", "'N'", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {0, "SBC CONTROLCODE", "Text52", Box::Text, "SBCCONTROLCODE", P, "varchar(350)", "", "", "", 10, true, Check::None, Save::TextNull},
    {0, "NetAmt Round Off in Billing", "Combo31", Box::List, "AMT_ROUND", P, "varchar(1)", "'N'", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {0, "Margin Posting(Span && MTM Wise)", "Combo32", Box::List, "MARPOS_SPAN", P, "varchar(1)", "'N'", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {0, "SBC Date", "Text53", Box::DateText, "SBCAPPDATE", P, "date", "", "", "", 0, false, Check::Date, Save::DateNull},
    {0, "Contra Not Created", "Combo33", Box::List, "NOT_CR_CONTRA_FO", P, "varchar(1)", "'N'", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {0, "STT Calc From File In Billing", "Combo34", Box::List, "STT_FILE", P, "varchar(1)", "'N'", "N", YN, 0, false, Check::None, Save::ChoiceN},

    {1, "Active as CM(Y/N)", "Combo3", Box::List, "MEMBERFLAG", P, "varchar(1)", "", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {1, "Clg. Member Code(NSE)", "Text13", Box::Text, "FOCMID", P, "varchar(10)", "", "", "", 10, false, Check::PartyUpper, Save::TextNull},
    {1, "Clos. Price from Cap. Mkt.", "Combo6", Box::List, "FOCLOSFROMCAPMKT", P, "varchar(1)", "", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {1, "Clg. Bank for F&&O (NSE)", "Text14", Box::Text, "FOCLGBANK", P, "varchar(10)", "", "", "", 10, false, Check::PartyUpper, Save::TextNull},
    {1, "MTM Control A/c Code", "Text19", Box::Text, "FOMTMCODE", P, "varchar(10)", "", "", "", 10, false, Check::PartyUpper, Save::TextNull},
    {1, "NSE F&&O Sebi Regn. No.", "Text17", Box::Text, "FOSEBIREGNNO", P, "varchar(25)", "", "", "", 15, false, Check::None, Save::TextNull},
    {1, "Brokerage A/c Code(Charge)", "Text20", Box::Text, "FOBROKACCOUNT", P, "varchar(10)", "", "", "", 6, false, Check::PartyUpper, Save::TextNull},
    {1, "BSE F&&O Sebi Regn. No.", "Text40", Box::Text, "BFOSEBIREGNO", P, "varchar(25)", "", "", "", 15, false, Check::None, Save::TextNull},
    {1, "Brok. A/c Creation Narration", "Text21", Box::Text, "BROKNARR", P, "varchar(50)", "", "", "", 35, false, Check::None, Save::TextNull},
    {1, "Expiry Billing System(Y/N)", "Combo4", Box::List, "EXPIRYBILLING", P, "varchar(1)", "", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {1, "NSE Tax (F&&O)", "Text22", Box::Text, "FONSETAX", P, "numeric", "", "", "", 0, false, Check::None, Save::TextNull},
    {1, "Expiry Billign Start Date", "DTP6", Box::DatePicker, "EXPIRYBILLINGSTARTDATE", P, "date", "", kKeep, "", 0, false, Check::None, Save::Picker},
    {1, "Fast Sign File Naming Conventions", "Combo7", Box::List, "FASTSIGNFILES", P, "varchar(1)", "", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {1, "TM Charges A/c Code", "Text18", Box::Text, "FOTMBROKCODE", P, "varchar(10)", "", "", "", 0, false, Check::PartyUpper, Save::TextNull},
    {1, "Data Lock By Date", "FoDateLock", Box::DateText, "FODATELOCKNEW", P, "date", "", "", "", 10, false, Check::Date, Save::DateNull},
    {1, "Periodic Billing(Y/N)", "Combo5", Box::List, "FUTMONTHLYBILL", P, "varchar(1)", "", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {1, "StampDuty Calculation Type", "Combo8", Box::EditableList, "FOSTAMPDUTYTYPE", P, "varchar(1)", "", "N", "N,M", 0, false, Check::None, Save::TextNull},
    {1, "Trxn. Tax Applied on Premium Effective Date", "Text27", Box::DateText, "OPTION_TAX_EFFDATE", P, "date", "", "", "", 10, false, Check::Date, Save::DateNull},
    {1, "Trx Tax Applied on Expiry Trades", "Combo17", Box::List, "TURNTAXONEXP", P, "varchar(1)", "'Y'", "Y", YN, 0, false, Check::None, Save::ChoiceAsIs},
    {1, "Trx Tax Applied on Premium%", "Text16", Box::Text, "OPTION_TAX_PER", P, "numeric", "", "", "", 0, false, Check::None, Save::TextNull},
    {1, "Apply Active/Passive Trnx Tax", "Combo25", Box::List, "ACTIVEAPPLY", P, "varchar(1)", "", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {1, "Active Trnx Tax", "Text42", Box::Text, "ACTIVETRNXTAX", P, "numeric(14,6)", "", "", "", 0, false, Check::None, Save::TextNull},
    {1, "Passive Trnx Tax", "Text41", Box::Text, "PASSIVETRNXTAX", P, "numeric(14,6)", "", "", "", 0, false, Check::None, Save::TextNull},
    {1, "Active Trnx Tax(Option)", "Text50", Box::Text, "ACTIVETRNXTAX_OPT", P, "numeric(14,9)", "", "", "", 0, false, Check::None, Save::TextNull},
    {1, "Passive Trnx Tax(Option)", "Text51", Box::Text, "PASSIVETRNXTAX_OPT", P, "numeric(14,9)", "", "", "", 0, false, Check::None, Save::TextNull},
    {1, "Calculating Bal", "Text35", Box::Text, "FORMULA", P, "varchar(150)", "", kDefaultFormula, "", 0, false, Check::None, Save::TextNull, true},
    {1, "", "Text37", Box::Text, "PCR_FORMULA", P, "varchar(150)", "", "", "", 0, false, Check::None, Save::TextNull, true},

    {2, "Security Margin Control A/c", "Text15", Box::Text, "SECMARGINCONTROLFO", P, "varchar(10)", "", "", "", 0, false, Check::None, Save::TextNull},
    // The same column as "Voucher Verify/Release", which is what a save keeps.
    {2, "Voucher Release System", "Combo9", Box::List, "VOUCHERFLAG", P, "varchar(1)", "", "Y", YN, 0, false, Check::None, Save::None},
    {2, "Margin A/c Opening Mandatory", "Combo10", Box::List, "MARGINACCOUNTMANDATORY", P, "varchar(1)", "", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {2, "Brok Applied (Strikeprice+Prem.)", "Combo11", Box::List, "BROK_STRIKEPREM", P, "varchar(1)", "", "N", YN, 0, false, Check::None, Save::ChoiceN},
    {2, "Mapin ID", "Text23", Box::Text, "FOMAPIN", P, "varchar(10)", "", "", "", 10, false, Check::None, Save::TextNull},
    {2, "Posting Interval(0/1)", "Text24", Box::Text, "MTMDAYS", P, "numeric(1)", "", "0", "", 0, false, Check::PostingInterval, Save::TextZero},
    {2, "STT Calculation(C)/Import(I)", "Combo13", Box::List, "STTCALIMP", P, "varchar(1)", "'I'", "C", "C,I", 0, false, Check::None, Save::ChoiceAsIs},
    {2, "Option Brokerage Change Applied Date", "Text25", Box::DateText, "PREM_STRIKE_APPDATE", P, "date", "", "", "", 0, false, Check::Date, Save::DateNull},
    {2, "STT On Bill Applied Date", "Text26", Box::DateText, "FOSTTONBILLEFFECTDATE", P, "date", "", "", "", 0, false, Check::Date, Save::DateNull},
    // The seven PARAMETERS flags below were added with defaults; a null shows
    // the meaning their readers give it, so a save never writes null.
    {2, "Value Date in Financial", "Combo19", Box::List, "VALDATEINFIN", Q, "varchar(1)", "'Y'", "Y", YN, 0, false, Check::None, Save::ChoiceAsIs},
    {2, "STT Control Account", "Text28", Box::Text, "FOSTTCONTROLACCOUNT", P, "varchar(6)", "", "", "", 0, false, Check::None, Save::TextNull},
    {2, "STT Round Off", "Combo21", Box::List, "FOSTTROUND", Q, "varchar(1)", "'N'", "N", YN, 0, false, Check::None, Save::ChoiceAsIs},
    {2, "G.E. Margin %", "Text30", Box::Text, "GEMARGINPER", Q, "numeric(14,2)", "", "", "", 0, false, Check::None, Save::TextNull},
    {2, "STT Pay Enable", "Combo14", Box::List, "STTPAYENABLEFO", Q, "varchar(1)", "'N'", "N", YN, 0, false, Check::None, Save::ChoiceAsIs},
    {2, "Lines/Page for Contract Note", "Text31", Box::Text, "CONTLINE", Q, "numeric(2)", "", "35", "", 0, false, Check::None, Save::NumberZero},
    {2, "New STT Date(Option)", "Text32", Box::DateText, "OPTSTTCHANGEDATE", Q, "date", "DATE '2008-06-01'", "", "", 0, false, Check::Date, Save::DateToday},
    {2, "Stampduty on Expiry Trades", "Combo15", Box::List, "STAMPONEXP", Q, "varchar(1)", "'Y'", "Y", YN, 0, false, Check::None, Save::ChoiceAsIs},
    {2, "Option MTM Control A/c", "Text33", Box::Text, "OPTMTMCONTROLAC", Q, "varchar(10)", "", "", "", 10, true, Check::None, Save::TextNull},
    {2, "New Security System", "Combo18", Box::List, "FONEWSECURITY", Q, "varchar(1)", "'N'", "N", YN, 0, false, Check::None, Save::ChoiceAsIs},
    {2, "NetRate Round Off", "Combo20", Box::List, "FO_NETRATERND", Q, "varchar(1)", "'N'", "N", YN, 0, false, Check::None, Save::ChoiceAsIs},
    {2, "Posting of ShortFall Penality Interval (2/3)", "Text38", Box::Text, "PENALITYDAYS", P, "numeric(1)", "2", "2", "", 0, false, Check::None, Save::TextTwo},
    {2, "ShortFall Control Code", "Text36", Box::Text, "SHORTCONTROLCD", P, "varchar(10)", "", "", "", 0, true, Check::None, Save::TextNull},
    {2, "Sec. Value Control Code", "Text43", Box::Text, "SECCONTROL", P, "varchar(15)", "", "", "", 0, false, Check::None, Save::TextNull},
    {2, "Min Stamp Bill", "Combo27", Box::List, "MINSTAMPBILL", P, "varchar(1)", "'N'", "N", "N,Y", 0, false, Check::None, Save::ChoiceN},
    {2, "Path Folder For F&&O", "Text39", Box::Text, "FOLDERS_FO", P, "varchar(250)", "", "", "", 0, false, Check::None, Save::TextNull},
    {2, "Member", "Combo28", Box::List, "MEMBER", P, "varchar(1)", "'Y'", "Y", YN, 0, false, Check::None, Save::ChoiceY},
    {2, "Cust Gen No From Start", "Combo30", Box::List, "CUST_CONT_REFERSH", P, "varchar(1)", "'Y'", "Y", YN, 0, false, Check::None, Save::ChoiceY},
    {2, "Interest Calculation Narration", "Text34", Box::Text, "INTTCAL_NARR", Q, "varchar(50)", "", "", "", 50, false, Check::None, Save::TextAsIs},
    {2, "Multi Client Code", "Text45", Box::Text, "MULTI_CLIENT", P, "varchar(350)", "", "", "", 0, false, Check::None, Save::TextNull, true},

    {3, "BFO Turn Tax (FUTIDX)", "Text46", Box::Text, "TURNTAX_FUTIDX", P, "numeric(14,9)", "", "", "", 0, false, Check::None, Save::TextNull},
    {3, "BFO Turn Tax (FUTSTK)", "Text48", Box::Text, "TURNTAX_FUTSTK", P, "numeric(14,9)", "", "", "", 0, false, Check::None, Save::TextNull},
    {3, "BFO Turn Tax (OPTIDX)", "Text47", Box::Text, "TURNTAX_OPTIDX", P, "numeric(14,9)", "", "", "", 0, false, Check::None, Save::TextNull},
    {3, "BFO Turn Tax (OPTSTK)", "Text49", Box::Text, "TURNTAX_OPTSTK", P, "numeric(14,9)", "", "", "", 0, false, Check::None, Save::TextNull},
    {3, "KKC ControlCode", "Text54", Box::Text, "KKCCONTROLCODE", P, "varchar(350)", "", "", "", 10, true, Check::None, Save::TextNull},
    {3, "KKC Start Date", "Text55", Box::DateText, "KKCAPPDATE", P, "date", "", "", "", 0, false, Check::Date, Save::DateNull},
    {3, "Call && Trade Control Code", "Text56", Box::Text, "CLTR_CONTROLCODE", P, "varchar(20)", "", "", "", 10, true, Check::None, Save::TextNull},
    {3, "Expo Incl in Margin Start Date", "Text58", Box::DateText, "EXPO_DATE", P, "date", "", "", "", 0, false, Check::Date, Save::DateNull},
    {3, "Default State Code", "Text57", Box::Text, "DEF_STCODE", P, "varchar(10)", "", "", "", 10, true, Check::None, Save::TextNull},
    {3, "FO Expiry Applied Date", "Text59", Box::DateText, "FO_EXP", P, "date", "", "", "", 0, false, Check::Date, Save::DateNull},
    {3, "Margin Control Code(NSE)", "Text60", Box::Text, "NSE_MARGINCONTROLAC", P, "varchar(20)", "", "", "", 10, false, Check::None, Save::TextNull},
    {3, "Rms Control Code", "Text61", Box::Text, "RMS_AC", P, "varchar(20)", "", "", "", 10, false, Check::None, Save::TextNull},
    {3, "FO Stamp Control Code", "Text62", Box::Text, "FOSTAMPCONTROLAC", P, "varchar(20)", "", "", "", 10, true, Check::None, Save::TextNull},
};

}  // namespace

// Returns the one static table. Its entries live for the whole program, so the pointers that
// find_field and row_columns hand out stay valid. Walking it gives screen order, tab 0 first, and
// write_row numbers its SET parameters in that same order.
const std::vector<ParamField>& param_fields() { return kFields; }

// Finds a box's entry by its objectName with a straight scan, one comparison per entry. The match
// is exact and case sensitive, so "text7" does not find "Text7". A name not in the table gives
// nullptr, which the caller must check before use.
const ParamField* find_field(std::string_view control) {
    // The first entry with that control name wins. The scan compares control names, not columns,
    // so asking for Combo9 returns the display-only entry and not the saved VoucherFlag entry for
    // the same column.
    for (const auto& f : kFields)
        if (control == f.control) return &f;
    // An empty name also ends here, because every entry has a non-empty control.
    return nullptr;
}

// Maps a home and an exchange to the table that holds that exchange's row. Only the exact text
// "NFO" selects the base tables; any other exchange, including "nfo" or an empty text, selects the
// _FIXES twin. For example, Home::Para with "NFO" gives PARA, and Home::Parameters with "BFO"
// gives PARAMETERS_FIXES. The name comes back bare, and callers pass it through Session::table
// before putting it into SQL.
const char* home_table(Home home, std::string_view exchange) {
    // The comparison is case sensitive, so the exchange code must arrive in upper case for NFO to
    // reach PARA and PARAMETERS.
    bool nfo = exchange == "NFO";
    // Both branches return string literals, so the returned pointer needs no freeing and stays
    // valid.
    if (home == Home::Para) return nfo ? "PARA" : "PARA_FIXES";
    return nfo ? "PARAMETERS" : "PARAMETERS_FIXES";
}

}  // namespace tarvex::masters::params
