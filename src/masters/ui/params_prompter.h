// Message boxes for the parameter windows' operations: the four message
// kinds with their titles, on top of the window that runs the operation.
#pragma once

#include "common/prompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

namespace tarvex::masters::ui {

class BoxPrompter : public Prompter {
public:
    explicit BoxPrompter(QWidget* parent) : parent_(parent) {}
    void show(MsgKind kind, std::string_view text) override {
        QString t = QString::fromUtf8(text.data(), qsizetype(text.size()));
        if (kind == MsgKind::Error) QMessageBox::critical(parent_, msg_title(kind), t);
        else QMessageBox::information(parent_, msg_title(kind), t);
    }
    bool confirm(std::string_view text) override {
        return QMessageBox::question(parent_, msg_title(MsgKind::Confirm),
                                     QString::fromUtf8(text.data(), qsizetype(text.size()))) == QMessageBox::Yes;
    }

private:
    QWidget* parent_;
};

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
