// Messages of operations as message boxes over the window that runs them:
// each kind with its own title and the information icon; a confirmation
// asks Yes/No.
#pragma once

#include "common/prompter.h"

class QWidget;

namespace tarvex::ui {

class BoxPrompter : public Prompter {
public:
    explicit BoxPrompter(QWidget* parent) : parent_(parent) {}
    void show(MsgKind kind, std::string_view text) override;
    bool confirm(std::string_view text) override;

private:
    QWidget* parent_;
};

}  // namespace tarvex::ui
