// How operations talk to the person at the screen: the four message kinds of
// the system ("Validate", "Message", "Confirm", "Error"), progress of long
// runs, and a silent mode for runs driven without messages (timer imports, a
// window driven as a procedure).
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

enum class MsgKind { Validate, Message, Confirm, Error };

// The title a message box of this kind carries.
const char* msg_title(MsgKind kind);

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void show(MsgKind kind, std::string_view text) = 0;
    // Asked before work starts; never while a transaction is open.
    virtual bool confirm(std::string_view text) = 0;
    virtual void progress(std::string_view step, long done = 0, long total = 0) {
        (void)step, (void)done, (void)total;
    }
    // True when the user asked a long run to stop.
    virtual bool cancelled() const { return false; }

    void validate(std::string_view text) { show(MsgKind::Validate, text); }
    void message(std::string_view text) { show(MsgKind::Message, text); }
    void error(std::string_view text) { show(MsgKind::Error, text); }
};

// Records every message; answers confirmations from a script (yes when the
// script runs out). Tests and silent runs use it.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        MsgKind kind;
        std::string text;
    };
    std::vector<Shown> shown;
    std::deque<bool> answers;
    std::vector<std::string> steps;

    void show(MsgKind kind, std::string_view text) override { shown.push_back({kind, std::string(text)}); }
    bool confirm(std::string_view text) override {
        shown.push_back({MsgKind::Confirm, std::string(text)});
        if (answers.empty()) return true;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void progress(std::string_view step, long, long) override {
        if (steps.empty() || steps.back() != step) steps.emplace_back(step);
    }
    // Every text shown of one kind, in order.
    std::vector<std::string> texts(MsgKind kind) const;
    bool saw(std::string_view text) const;
};

}  // namespace tarvex
