/*
 * Gives each message kind its box title and lets a ScriptedPrompter's record be searched by kind
 * or by exact text.
 */
#include "common/prompter.h"

namespace tarvex {

const char* msg_title(MsgKind kind) {
    switch (kind) {
        case MsgKind::Validate: return "Validate";
        case MsgKind::Message: return "Message";
        case MsgKind::Confirm: return "Confirm";
        case MsgKind::Error: return "Error";
    }
    // A value outside the four enumerators falls back to the "Message" title.
    return "Message";
}

std::vector<std::string> ScriptedPrompter::texts(MsgKind kind) const {
    std::vector<std::string> out;
    for (auto& s : shown)
        if (s.kind == kind) out.push_back(s.text);
    return out;
}

bool ScriptedPrompter::saw(std::string_view text) const {
    for (auto& s : shown)
        if (s.text == text) return true;
    return false;
}

}  // namespace tarvex
