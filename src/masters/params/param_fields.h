// The settings of the "Parameters" window, one entry per box: where it
// stands, what it shows for null, how it is checked and how it is saved.
// The window builds its tabs from this table, the show and save operations
// read and write the exchange's two rows from it, and the schema catalogue
// declares the columns from it, so a setting is described in one place.
#pragma once

#include <string_view>
#include <vector>

namespace tarvex::masters::params {

// The two rows of an exchange: PARA (NFO) or PARA_FIXES, and PARAMETERS
// (NFO) or PARAMETERS_FIXES.
enum class Home { Para, Parameters };

enum class Box {
    Text,          // text box
    DateText,      // text box holding dd-mm-yyyy, checked when left
    DatePicker,    // always holds a date
    List,          // drop-down list of `items`, no typing
    EditableList,  // drop-down of `items` that accepts typing
};

// Check run when the operator leaves the box.
enum class Check {
    None,
    PartyAsTyped,     // party code, looked up as typed
    PartyUpper,       // party code, upper-cased first
    PostingInterval,  // "0"/"1" here and "2"/"3" in the penalty box
    Date,
};

// How the box's content is stored.
enum class Save {
    None,        // shown only
    TextNull,    // text as typed; empty stores null
    TextAsIs,    // text as typed, also when empty
    TextZero,    // text as typed; empty stores 0
    TextTwo,     // text as typed; empty stores 2
    ChoiceN,     // choice; empty stores "N"
    ChoiceY,     // choice; empty stores "Y"
    ChoiceAsIs,  // choice as it stands
    DateNull,    // dd-mm-yyyy; empty stores null
    DateToday,   // dd-mm-yyyy; empty stores the current date
    Picker,      // the picker's date
    NumberNull,  // the number the text begins with; blank stores null
    NumberZero,  // the number the text begins with; blank stores 0
};

struct ParamField {
    int tab;                  // 0 "Parameter Group1" … 3 "Parameter Group 4"
    const char* caption;      // as the window stores it ("&&" shows one ampersand)
    const char* control;      // objectName of the box
    Box box;
    const char* column;       // column in the exchange's row of `home`
    Home home;
    const char* type;         // declared column type
    const char* default_sql;  // column default, "" for none
    const char* null_shows;   // what the box shows for null; nullptr: keeps what it showed
    const char* items;        // "Y,N" for lists
    int max_length = 0;       // 0: no limit
    bool upper_as_typed = false;
    Check check = Check::None;
    Save save = Save::None;
    bool wide = false;        // takes the full width of the tab
};

inline constexpr const char* kTabCaptions[4] = {"Parameter Group1", "Parameter Group2", "Parameter Group3",
                                                "Parameter Group 4"};

const std::vector<ParamField>& param_fields();
const ParamField* find_field(std::string_view control);

// The table of a row of an exchange: base table for "NFO", the _FIXES twin
// otherwise.
const char* home_table(Home home, std::string_view exchange);

}  // namespace tarvex::masters::params
