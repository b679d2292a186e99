/*
 * Lets a window stay open only for a user who passes require_administrator. If the check refuses
 * or throws, the window is disabled, queued to close, and the caller gets false.
 */
#include "users/ui/admin_guard.h"

#include "common/ui/box_prompter.h"
#include "common/ui/show_error.h"
#include "users/menu_rights.h"

#include <QTimer>
#include <QWidget>

namespace tarvex::users::ui {

bool admit_administrator(QWidget* window, Session& s) {
    try {
        tarvex::ui::BoxPrompter p(window);
        if (require_administrator(s, p)) return true;
    } catch (const std::exception& e) {
        tarvex::ui::ShowError(window, e);
    }
    window->setEnabled(false);
    // A zero-delay timer puts off the close until the event loop runs, so a constructor that calls
    // this can still finish and return.
    QTimer::singleShot(0, window, &QWidget::close);
    return false;
}

}  // namespace tarvex::users::ui
