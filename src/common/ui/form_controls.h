// The widget side of the shared control helpers: filling exchange, branch,
// group and sub-branch combo boxes, checking typed dates and numbers in
// their boxes, completing a combo's text, and clearing a window.
#pragma once

#include "common/session.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace tarvex {

// Clears the box after the query has run, then adds the items.
void FillExchangeCombo(Session& s, QComboBox* combo);
void FillUserExchangeCombo(Session& s, QComboBox* combo);
// Add to the items already there.
void FillCommodityExchangeCombo(Session& s, QComboBox* combo);
void FillBranchCombo(Session& s, QComboBox* combo);
void FillGroupClientCombo(Session& s, QComboBox* combo);
void FillSubBranchCombo(Session& s, QComboBox* combo);

// Rewrites a shortened date in the box; on a bad date says "Invalid Date",
// selects the text and gives the box the focus back.
bool ValidateDateTextBox(QLineEdit* box);
// Says "Invalid value!" (title "Validate") when the box holds no number.
bool ValidateNumberBox(QLineEdit* box);
void SelectAllText(QLineEdit* box);
// Completes the typed text from the combo's items, the completed part
// selected.
void AutoCompleteCombo(QComboBox* combo);
// Empties every text box ("HO" in one named branchIND), unchecks check boxes.
void ClearFormControls(QWidget* window);
void ClearTextBoxes(QWidget* window);

}  // namespace tarvex
