/*
 * Shows operation messages and Yes/No confirmations as modal Qt message boxes over the given
 * window, each titled by its kind.
 */
#include "common/ui/box_prompter.h"

#include <QMessageBox>

namespace tarvex::ui {

void BoxPrompter::show(MsgKind kind, std::string_view text) {
    QMessageBox::information(parent_, msg_title(kind), QString::fromUtf8(text.data(), qsizetype(text.size())));
}

bool BoxPrompter::confirm(std::string_view text) {
    // Only an explicit Yes returns true; No or any other way out returns false.
    return QMessageBox::question(parent_, msg_title(MsgKind::Confirm),
                                 QString::fromUtf8(text.data(), qsizetype(text.size())),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace tarvex::ui
