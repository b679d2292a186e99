// Message boxes for the contract windows' operations: each message kind shows
// with its own title and the information icon; a confirmation asks Yes/No.
#pragma once

#include "common/prompter.h"

class QWidget;

namespace tarvex::ui {

class ContractBoxPrompter : public Prompter {
public:
    explicit ContractBoxPrompter(QWidget* parent) : parent_(parent) {}
    void show(MsgKind kind, std::string_view text) override;
    bool confirm(std::string_view text) override;

private:
    QWidget* parent_;
};

}  // namespace tarvex::ui
