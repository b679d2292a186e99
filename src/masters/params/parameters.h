// The "Parameters" window's work: showing the two rows of an exchange
// (PARA/PARAMETERS for "NFO", the _FIXES twins otherwise) box by box, the
// checks of single boxes, and saving every box back in one transaction.
//
// A save writes only if neither row changed since it was shown: each row is
// addressed by its physical position and transaction stamp (ctid, xmin) read
// at show time, and a row that another workstation saved meanwhile has new
// ones, so the save is refused instead of overwriting that change.
#pragma once

#include "common/prompter.h"
#include "common/session.h"
#include "masters/params/param_fields.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tarvex::masters::params {

// Identity of a row as it was shown.
struct RowStamp {
    bool found = false;
    std::string ctid, xmin;
};

struct ShownParameters {
    std::string exchange;
    // Control name -> text to show; nullopt: the box keeps what it showed.
    std::map<std::string, std::optional<std::string>> boxes;
    RowStamp para, parameters;
};

// ShowPara: the settings of `exchange` as the boxes show them. A missing row
// shows empty boxes (pickers keep their date) and can't be saved.
ShownParameters ShowPara(Session& s, std::string_view exchange);

struct ParametersInput {
    std::string exchange;
    // Control name -> text; date pickers as dd-mm-yyyy.
    std::map<std::string, std::string> boxes;
    std::string text(std::string_view control) const;
};

struct SaveOutcome {
    bool saved = false;
    std::string focus;          // control to focus after a refused check
    std::string ExchSttCalImp;  // the STT mode just saved
    RowStamp para, parameters;  // the rows' new identity after a save
};

// Command1_Click: checks, then both rows in one transaction, refused when
// either row changed since `shown` was read.
SaveOutcome SaveParameters(Session& s, const ParametersInput& in, const ShownParameters& shown, Prompter& p);

// Checks of single boxes, run when the operator leaves them. Each shows its
// message and returns false on a refusal; `text` comes back as the box must
// show it (upper-cased, date rewritten).
bool CheckPartyBox(Session& s, const ParamField& f, std::string& text, Prompter& p);
bool CheckPostingInterval(std::string_view mtm_days, std::string_view penalty_days, Prompter& p);
bool CheckDateBox(std::string& text, Prompter& p);

}  // namespace tarvex::masters::params
