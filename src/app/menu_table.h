// The main window's menu bar and toolbar, in one table: every top-level
// menu, entry, sub-menu and heading in menu order (depth first), with its
// caption ("&" marks included: captions are the keys of the menu rights),
// its control name and the window it opens. The toolbar's ten buttons follow.
//
// Windows are created through a registry filled by each area that builds
// them; an entry whose window is not registered yet is present, carries its
// right, and is disabled with the tool tip "Not available yet".
#pragma once

#include "common/firm_variants.h"
#include "common/session.h"
#include "users/menu_rights.h"

#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QMdiArea;
class QMenuBar;
class QWidget;

namespace tarvex::app {

enum class MenuKind {
    Menu,           // a top-level menu or a sub-menu
    Window,         // opens `opens`, not modal
    Modal,          // opens `opens` modally
    Choice,         // opens `opens` or `alt`, see choose_window
    Heading,        // a caption with no action
    NoWindow,       // present for its right; opens nothing
    StartUpdation,  // runs the schema upgrade
    SignOff,        // "E&xit"
};

struct MenuEntry {
    std::string_view parent;  // control of the menu holding it; "" for the bar
    std::string_view caption;
    std::string_view control;
    MenuKind kind;
    std::string_view opens;
    std::string_view alt;
};

const std::vector<MenuEntry>& main_menu();
const MenuEntry* find_menu_entry(std::string_view control);
// Caption and control of every menu control, in menu order, for the rights.
std::vector<users::MenuControl> menu_controls();

struct ToolbarButton {
    int number;  // 1 to 10 from the left
    std::string_view caption;
    std::string_view opens;
};
const std::array<ToolbarButton, 10>& toolbar_buttons();

// What an entry or button opens now.
struct WindowChoice {
    std::string window;  // "" when nothing opens
    bool modal = false;
    int width_px = 0, height_px = 0;  // a size to give the window first, or 0
};
struct CommandContext {
    std::string CompanyName;
    std::string SoftType;     // "BR" when unset
    std::string NewSecurity;  // "N" selects the older rights editor
};
WindowChoice choose_window(const MenuEntry& e, const CommandContext& c);
WindowChoice toolbar_window(int number, const CommandContext& c);
// Toolbar button 2 reads "Batch Processing" in one firm variant and opens
// nothing there.
std::string toolbar_caption(int number, const FirmVariants& firm);

// The windows of the system by name. Each area that builds windows adds a
// register_<area>_windows(WindowRegistry&) and the main window calls it.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*(Session&, QWidget* parent)>;
    void add(std::string name, Factory f);
    const Factory* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

// True when the entry can do something in this build.
bool entry_available(const MenuEntry& e, const WindowRegistry& reg);

// Builds the menus into the bar: QMenu and QAction objects named by their
// controls (a menu's menuAction() carries the control name too). Triggering
// an entry calls on_trigger with it.
void build_main_menu(QMenuBar* bar, const WindowRegistry& reg,
                     const std::function<void(const MenuEntry&)>& on_trigger);
// Enables every entry (at sign-on, before rights are applied); unavailable
// entries stay disabled.
void reset_menu_states(QMenuBar* bar);
// Sets the enabled state of the named controls; unavailable entries stay
// disabled whatever their right says.
void apply_menu_states(QMenuBar* bar, const std::map<std::string, bool>& enabled);
void set_menu_visible(QMenuBar* bar, std::string_view control, bool visible);
// Hides the head-office entries of a branch installation.
void hide_head_office_menus(QMenuBar* bar);

// The task windows of one run: each exists once; opening it again brings it
// to the front. Four open inside the main window's MDI area.
class TaskWindows {
public:
    TaskWindows(Session& s, const WindowRegistry& reg, QMdiArea* mdi, QWidget* owner)
        : s_(s), reg_(reg), mdi_(mdi), owner_(owner) {}
    // Opens or raises the window; returns it, or nullptr when not registered.
    QWidget* open(const WindowChoice& choice);
    // Closes every task window (sign-off).
    void close_all();

private:
    Session& s_;
    const WindowRegistry& reg_;
    QMdiArea* mdi_;
    QWidget* owner_;
    std::map<std::string, QPointer<QWidget>> open_;
};

}  // namespace tarvex::app
