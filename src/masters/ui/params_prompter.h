// Small helpers shared by the parameter windows.
#pragma once

#include "common/ui/box_prompter.h"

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

}  // namespace tarvex::masters::ui
