#pragma once
// The enable rule of every command, written once and read by both roads that give commands their state:
// a GUID command's state procedure asks the rule's groups and applies the answers to its menu item
// (menu_item_states.h), and a menu item or palette control that carries a command name joins the rule's
// groups with one link per part (menu_item_links.h), which refresh_all_commands applies (menu_refresh.h).
// A rule is a list of parts over the command groups: the enabling parts must all hold, a check part sets
// the mark, a text part gives the item its text.
#include <cstdint>
#include <span>
#include <string_view>

#include "CommandRegistry/command_groups.h"

// How a part reads its group's answer (1 yes, 0 no, 2 no verdict), and which link the named road makes
// for it; both roads read it the same way.
enum class rule_part_kind : uint8_t {
    end,    // ends the parts of a rule that has fewer than the most
    needs,  // holds while the answer is not 0, so no verdict counts as yes: a needs-link
    barred, // holds while the answer is not 1, so no verdict never disables: a barred-link
    is_one, // holds only while the answer is 1; no link reads it, so only rules without a name use it
    check,  // the mark is set on 1 and cleared on 0, and stays on no verdict: a check-link
    text,   // the item takes the text of the group's producer (command_group_text): a text-link, which
            // also lets the name-based operations find the item in a group without a producer
};

struct rule_part {
    int16_t group = 0;
    rule_part_kind kind = rule_part_kind::end;
};

constexpr int kMostRuleParts = 8;

struct rule_parts {
    rule_part part[kMostRuleParts];
};

// Flags of the GUID road: a rule's parts apply also while a modal dialog holds the menus (the named
// road is not refreshed then), and a text is given only while the rule leaves the item enabled.
constexpr uint8_t kAlsoWhileModal = 1;
constexpr uint8_t kTextWhenEnabled = 2;

// A text of the GUID road that no group produces: writes into a buffer that starts empty, or leaves it.
using rule_text_producer = void (*)(unsigned char* out);

constexpr int16_t kNoMainGroup = -1;

struct command_rule {
    const char* name;   // a name of the command (its other names share its id); null: the GUID road only
    const char* guid;   // the GUID command whose state procedure reads the rule; null: the named road only
    int16_t main_group; // where the name-based operations look for the name's items (kNoMainGroup)
    rule_parts parts;
    uint8_t flags = 0;
    rule_text_producer own_text = nullptr; // after the parts' texts
    const char* second_guid = nullptr;     // a second GUID command of the same command
};

// Every rule: those of commands on both roads, those only named and those only the GUID road has.
std::span<const command_rule> command_rules();
// The rule a GUID command reads (compared byte for byte), or null.
const command_rule* command_rule_of_guid(std::string_view guid);
// The rule of a command id (0 to 755), or null; every name of the id finds it.
const command_rule* command_rule_of_id(int16_t command_id);
