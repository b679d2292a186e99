// The windows that administer users and rights check the right themselves
// when they open, whoever opened them: a user without it sees the refusal
// and the window closes again before anything can be done in it.
#pragma once

#include "common/session.h"

class QWidget;

namespace tarvex::users::ui {

// True when the signed-on user may administer. Otherwise shows the refusal,
// disables the window and closes it as soon as the event loop runs.
bool admit_administrator(QWidget* window, Session& s);

}  // namespace tarvex::users::ui
