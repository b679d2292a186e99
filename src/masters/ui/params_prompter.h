// Small helpers shared by the parameter windows.
#pragma once

#include "common/exchange/exchange_lists.h"
#include "common/session.h"
#include "common/ui/box_prompter.h"
#include "common/ui/form_controls.h"
#include "common/ui/pick_list.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

namespace tarvex::masters::ui {

using tarvex::ui::BoxPrompter;

inline std::string text_of(const QLineEdit* e) { return e->text().toStdString(); }
inline std::string text_of(const QComboBox* c) { return c->currentText().toStdString(); }
inline QString q(const std::string& s) { return QString::fromStdString(s); }

// Letters turn to upper case as they are typed.
inline void upper_as_typed(QLineEdit* e) {
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

// Enter moves the focus on, as Tab does.
inline void enter_moves_on(QLineEdit* e, QWidget* window) {
    QObject::connect(e, &QLineEdit::returnPressed, window, [e] {
        if (QWidget* next = e->nextInFocusChain()) next->setFocus(Qt::TabFocusReason);
    });
}

// The exchange list of the parameter windows: the further exchanges when the
// BSE F&O segment is on, then "NFO".
inline void fill_exchanges_then_nfo(Session& s, QComboBox* combo) {
    if (!GetBseFoExchange(s).empty()) FillExchangeCombo(s, combo);
    combo->addItem("NFO");
}

// The client pick list: the box takes the chosen code, and is emptied when
// the list was left without a choice.
inline void pick_client_into(QWidget* parent, Session& s, QLineEdit* box) {
    auto chosen = tarvex::ui::PickListDialog::pick(parent, s, "clienthelp");
    box->setText(chosen ? q((*chosen)["client"]) : QString());
}

}  // namespace tarvex::masters::ui
