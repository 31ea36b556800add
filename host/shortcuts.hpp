// The menu shortcut table: while the host's menu bar is detached from the
// host main window, the host's keyboard shortcuts that run menu commands are
// served here. The table maps key combinations to command ids; it is built
// from the host's own shortcut list (Sketchup.get_shortcuts, "Ctrl+S\tFile/Save"
// in the host's language) and the paths of its menu bar when the bar goes
// away. A key the thread keyboard hook finds in it sends the command to the
// host main window 10 ms later, unless the host ran that command itself
// meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace kv::sketchup {

struct KeyCombination {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    std::int32_t key = 0;  // 0 when the key name was not found

    bool operator<(const KeyCombination& o) const {
        return std::tie(ctrl, alt, shift, key) < std::tie(o.ctrl, o.alt, o.shift, o.key);
    }
    bool operator==(const KeyCombination& o) const {
        return ctrl == o.ctrl && alt == o.alt && shift == o.shift && key == o.key;
    }
};

// The names of a shortcut's key text, split at each "+"; a "+" that ends
// the text is a name of its own ("Ctrl++" gives "Ctrl" and "+").
std::vector<std::u16string> shortcut_key_names(const std::u16string& key_text);

// Adds one English key name to a combination: "ctrl", "alt" and "shift" (in
// any case) set their flags; any other name sets the key by the code table,
// then the alias table (0 when neither has it). An empty name adds nothing.
void add_key_name(KeyCombination& combination, const std::u16string& name);

// Builds the table anew (the main window procedure, when the menu bar goes
// away). Never raises: what the host answers that cannot be read is skipped.
void rebuild_shortcut_table();

// Whether the table has anything in it.
bool has_shortcuts();

// The thread keyboard hook's look-up: when the combination is in the table,
// its command is sent shortly afterwards; answers whether it was.
bool run_shortcut(const KeyCombination& combination);

// Empties the table and drops a command waiting to be sent (teardown).
void clear_shortcut_table();

}  // namespace kv::sketchup
