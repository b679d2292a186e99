// The expense heads (EXPMST, "EXP-01" to "EXP-20") and the clients' expense
// schedule (EXPENSES_SCHEDULE): which head each client is charged, for which
// period, with which amount and tax flag. The expense posting reads both.
//
// Every save runs in one transaction: a head's replacement, a grid save and
// the opening of a new period either happen whole or not at all.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::masters::params {

struct ExpenseHead {
    std::string EXPNO, EXPDURATION, EXPNAME, EXPCONTROLNO, EXPNARRATION, EXPSTAX, EXPAMT;
};

// showdata: every head ordered by code.
std::vector<ExpenseHead> ListExpenseHeads(Session& s);
// showdata_1: the head of `code`, or the lowest code when `code` is empty.
std::optional<ExpenseHead> LoadExpenseHead(Session& s, std::string_view code);
// Save/Update: checks that no box is empty, then replaces the head's row.
bool SaveExpenseHead(Session& s, const ExpenseHead& h, Prompter& p);
void DeleteExpenseHead(Session& s, std::string_view code, Prompter& p);

// The head number of a code: the characters after its first "-", at most
// four ("EXP-01" -> "01"); empty when there is no "-".
std::string HeadNumberText(std::string_view code);

// One grid row of the schedule; texts as the grid shows them.
struct ScheduleRow {
    std::string CLIENTCD, EXPTYPE, EXPNO, DATEFROM, DATETO, CHARGES, STAXFLAG;
    std::string row_id;    // empty for a row not stored yet
    bool marked = false;   // "X": delete at the next save
};

inline constexpr std::string_view kDefaultPeriod = "01-01-2000-31-12-2050";

// showdata: the rows of the client (blanks trimmed), or of every client when
// the code is empty.
std::vector<ScheduleRow> LoadSchedule(Session& s, std::string_view client);
// The head defaults a grid row takes when its head code is chosen.
std::optional<ScheduleRow> HeadDefaults(Session& s, std::string_view code);
// Save/Update of the grid: marked rows are deleted by client and row id, the
// others update every stored row of the same client and period or are added.
void SaveSchedule(Session& s, const std::vector<ScheduleRow>& rows, Prompter& p);
// The client's periods as "dd-mm-yyyy-dd-mm-yyyy", one per stored row.
std::vector<std::string> SchedulePeriods(Session& s, std::string_view client);
// New Slab: true when `period` ends on the client's latest last day.
bool IsLatestPeriod(Session& s, std::string_view client, std::string_view period, Prompter& p);

struct NewPeriodInput {
    std::string client;
    std::string period;           // the selected period
    std::string new_from, new_to; // dd-mm-yyyy
    std::string brok_type;        // "Y": amounts 0, tax "Y"; "N": amounts kept, tax "N"
};
// The frame's Save/Update: copies the period's rows to the new period and
// closes the old one the day before. Returns the rows copied.
int OpenNewPeriod(Session& s, const NewPeriodInput& in, Prompter& p);

}  // namespace tarvex::masters::params
