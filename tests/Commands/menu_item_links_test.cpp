// Which command groups a menu item or palette control joins by the command name it carries, with which
// kind of link, and which group the name-based operations search.
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "CommandRegistry/menu_item_links.h"
#include "CommandRegistry/menu_refresh.h"
#include "Commands/command_links.h"
#include "Controls/command_names.h"
#include "DocumentWindows/grid_overlay.h"
#include "command_test_support.h"
#include "string_list_file.h"
#include "support/pstring.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

using namespace commandtest;

namespace {

// The fields stand in the order in which links_of and the helpers below fill them by position. The
// entry, item and control are left out because links_of has already selected on them.
struct expected_link {
    int16_t group;
    int16_t check_kind;
    int16_t enable_kind;
};

// Enable kind 2 ties the enabled state to the group's condition: "Toggle Grid" has such a link to
// the document group and is disabled by a refresh without a document.
constexpr expected_link kNeeds(int16_t g) {
    return {g, 0, 2};
}
// Differs from kNeeds in the enable kind alone, so a table row that mixes up the two fails on that
// field.
constexpr expected_link kBarred(int16_t g) {
    return {g, 0, 1};
}
// Check kind 1 with enable kind 0: the link leaves the enabled state to the command's other links.
// "Toggle Snap To Grid" takes its mark from one group and its enabled state from another.
constexpr expected_link kCheck(int16_t g) {
    return {g, 1, 0};
}
// With both kinds 0 the link still exists and is counted. It makes the item a member of the group,
// through which a refresh can give it the group's text.
constexpr expected_link kText(int16_t g) {
    return {g, 0, 0};
}

// Every link of the item (entry, item, control) in every group, in group order.
std::vector<expected_link> links_of(registered_menu* entry, int16_t item, palette_obj* control) {
    std::vector<expected_link> out;
    // Groups are walked in ascending order, so the result is sorted by group. The expected lists
    // must be written in the same order, since they are compared index by index.
    for (int16_t g = 0; g < kCommandGroupCount; ++g)
        for (int16_t s = 0; s < command_group_slot_count(g); ++s) {
            // A slot can give null, so that is tested first. All three owner fields must match: a
            // palette control is looked up with a null entry and item 0, a menu item with a null
            // control, and one function serves both.
            const command_link* l = command_group_link(g, s);
            if (l && l->entry == entry && l->item == item && l->control == control)
                out.push_back({g, l->check_kind, l->enable_kind});
        }
    return out;
}

int16_t main_group_of(const std::string& name) {
    // -7 is neither a group nor the -1 that means "no main group", so an operation that failed to
    // write its result would show.
    int16_t group = -7;
    link_menu_item_to_command(kReportMainGroup, nullptr, 0, nullptr, P(name), &group);
    return group;
}

} // namespace

class MenuItemLinks : public CommandTest {};

TEST_F(MenuItemLinks, ControlsJoinTheGroupsOfTheirCommandWithTheirKinds) {
    struct row {
        std::string name;
        int16_t main_group;
        std::vector<expected_link> links;
    };
    // The main group is listed apart from the links because it need not be among them. "Revert"
    // has links in two groups and the second is its main group, while "Toggle Color Wheel" has one
    // link, in a group other than its main one.
    const std::vector<row> rows = {
        {"Toggle Grid",
         command_group_grid_shown,
         {kNeeds(command_group_document), kText(command_group_grid_shown)}},
        {"Revert",
         command_group_saved_to_file,
         {kNeeds(command_group_document_changed), kNeeds(command_group_saved_to_file)}},
        {"Copy",
         command_group_selection_or_layer,
         {kBarred(command_group_never), kBarred(command_group_several_selected),
          kNeeds(command_group_selection_or_layer)}},
        {"Toggle Snap To Grid",
         command_group_snap_to_grid,
         {kNeeds(command_group_grid_shown), kCheck(command_group_snap_to_grid)}},
        {"Clear",
         command_group_selection_or_layer,
         {kBarred(command_group_several_selected), kNeeds(command_group_selection_or_layer),
          kBarred(command_group_one_pixel_layer_unselected), kBarred(command_group_pixel_layer_with_margins),
          kBarred(command_group_plugin_layer), kBarred(command_group_text_layer),
          kBarred(command_group_any_shape)}},
        {"2nd Last Effect", command_group_second_last_effect, {kText(command_group_second_last_effect)}},
        {"Delete Variant", command_group_delete_variant, {kNeeds(command_group_delete_variant)}},
        // Two names of one command share one entry.
        {"New Swatch Set from Image", command_group_document, {kNeeds(command_group_document)}},
        {"Make Image Color Set", command_group_document, {kNeeds(command_group_document)}},
        // Main groups that hold none of the command's links.
        {"Toggle Color Wheel", command_group_info_hex, {kText(command_group_first_card)}},
        {"Drop All Floaters",
         command_group_current_layer,
         {kNeeds(command_group_document), kNeeds(command_group_document_unlocked),
          kNeeds(command_group_document_has_layers)}},
        // A command without an entry, names of no command, case and a name over 63 characters.
        {"Set Brush Size", -1, {}},
        {"No Such Command", -1, {}},
        {"toggle grid", -1, {}},
        {"", -1, {}},
        {std::string(64, 'A'), -1, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Emptying the groups and making a new control for each row keeps the links of earlier
        // rows out of the count.
        clear_command_groups();
        recording_widget control(palette_kind_push_btn);
        int16_t out = -7;
        link_menu_item_to_command(kLinkCommand, nullptr, 0, &control, P(r.name), &out);
        EXPECT_EQ(out, -1); // linking reports no main group
        const std::vector<expected_link> got = links_of(nullptr, 0, &control);
        // This is an ASSERT because the loop below indexes r.links by the size of got; a longer
        // result would read past its end.
        ASSERT_EQ(got.size(), r.links.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].group, r.links[i].group);
            EXPECT_EQ(got[i].check_kind, r.links[i].check_kind);
            EXPECT_EQ(got[i].enable_kind, r.links[i].enable_kind);
        }
        // Asking for the main group while the links exist is harmless to them: the report passes
        // no entry, item or control. The unlinking that follows must still find them all.
        EXPECT_EQ(main_group_of(r.name), r.main_group);
        // Unlinking undoes the linking.
        link_menu_item_to_command(kUnlinkCommand, nullptr, 0, &control, P(r.name), nullptr);
        EXPECT_TRUE(links_of(nullptr, 0, &control).empty());
    }
}

TEST_F(MenuItemLinks, NullNameOrOutChangesNothing) {
    // The start value 5 shows that a null name still writes -1 to the result and does not leave it
    // as it was.
    int16_t out = 5;
    link_menu_item_to_command(kReportMainGroup, nullptr, 0, nullptr, nullptr, &out);
    EXPECT_EQ(out, -1);
    recording_widget control(palette_kind_push_btn);
    link_menu_item_to_command(kLinkCommand, nullptr, 0, &control, nullptr, nullptr);
    // A known name with a null result pointer: the call has nowhere to write and must simply
    // return.
    link_menu_item_to_command(kReportMainGroup, nullptr, 0, nullptr, P("Toggle Grid"), nullptr);
    EXPECT_TRUE(links_of(nullptr, 0, &control).empty());
}

TEST_F(MenuItemLinks, EveryEntryNamesACommandAndEveryCommandHasAtMostOne) {
    // A misspelt name in the table would leave its command without groups.
    int16_t with_main_group = 0;
    for (const name_entry& e : command_name_table()) {
        // Entries with a negative id are skipped, which also keeps them from being used as an
        // index into seen below.
        if (e.id < 0) continue;
        const int16_t group = main_group_of(e.name);
        EXPECT_GE(group, -1);
        EXPECT_LT(group, kCommandGroupCount);
        // This counts names, and only those whose lookup leads back to the id of their own entry.
        if (group >= 0 && find_command_id(e.name) == e.id) ++with_main_group;
    }
    // Names of one command count once per name; the aliases with entries add theirs.
    int16_t distinct = 0;
    // Indexed by command id without a bounds check, so every id in the name table has to stay
    // below 756. A larger id needs a larger vector.
    std::vector<bool> seen(756, false);
    for (const name_entry& e : command_name_table())
        if (e.id >= 0 && !seen[e.id] && main_group_of(e.name) >= 0) {
            seen[e.id] = true;
            ++distinct;
        }
    // Adding or removing a command's main group changes this number. A misspelt name in the table
    // of groups lowers it, as its command then reports -1.
    EXPECT_EQ(distinct, 276);
    // A command with two names that both lead back to its id counts twice in with_main_group and
    // once in distinct, so the first can exceed the second.
    EXPECT_GE(with_main_group, distinct);
}

TEST_F(MenuItemLinks, LinkingTwiceMakesTwoLinksAndUnlinkingOnceRemovesOne) {
    // The part after the bar is the command name by which the registry links the item; the part
    // before it is the item's own text.
    MenuHandle menu = make_menu(421, {"Grid|Toggle Grid"});
    (void)menu;
    registered_menu* entry = nullptr;
    build_menu_item_table(menu);
    entry = find_registered_menu(421);
    ASSERT_NE(entry, nullptr);
    // "Toggle Grid" has two links, document and grid shown, so one linking makes 2, a second makes
    // 4, and one unlinking brings back 2. Linking does not look for links that already exist.
    ASSERT_EQ(links_of(entry, 1, nullptr).size(), 2u); // the registry linked it once
    link_menu_item_to_command(kLinkCommand, entry, 1, nullptr, P("Toggle Grid"), nullptr);
    EXPECT_EQ(links_of(entry, 1, nullptr).size(), 4u);
    link_menu_item_to_command(kUnlinkCommand, entry, 1, nullptr, P("Toggle Grid"), nullptr);
    EXPECT_EQ(links_of(entry, 1, nullptr).size(), 2u);
    // Unlinking what was never linked changes nothing.
    link_menu_item_to_command(kUnlinkCommand, entry, 2, nullptr, P("Toggle Grid"), nullptr);
    EXPECT_EQ(links_of(entry, 1, nullptr).size(), 2u);
}

TEST_F(MenuItemLinks, RegisteredItemsFollowTheirGroupsAfterARefresh) {
    // Restores the document pointer when the test returns, also when it returns early.
    const saved_globals kept{current_canvas};
    current_canvas = nullptr;
    MenuHandle menu = make_menu(422, {"Grid|Toggle Grid", "Revert", "Plain|Not A Command"});
    build_menu_item_table(menu);
    refresh_all_commands();
    EXPECT_FALSE(is_menu_item_enabled(menu, 1)); // needs a document (group 2)
    EXPECT_FALSE(is_menu_item_enabled(menu, 2)); // needs a saved document (groups 6, 9)
    // The third item's name belongs to no command, so it has no links and the refresh leaves it
    // enabled.
    EXPECT_TRUE(is_menu_item_enabled(menu, 3));
    // The name-based operations find the item in its main group.
    int16_t menu_id = 0, item = 0;
    find_item_of_command(main_group_of("Toggle Grid"), P("Toggle Grid"), &menu_id, &item);
    EXPECT_EQ(menu_id, 422);
    EXPECT_EQ(item, 1);
    // This sets the item directly, whatever its groups say. There is still no document, so another
    // refresh would disable it again.
    enable_items_of_command(P("Toggle Grid"), true);
    EXPECT_TRUE(is_menu_item_enabled(menu, 1));
}

TEST_F(MenuItemLinks, ATextLinkedItemFollowsItsSetting) {
    StringListFile strings({{1, {{496, "Show Grid"}, {497, "Hide Grid"}}}});
    ASSERT_TRUE(strings.ok());
    const saved_globals kept{grid_shown};
    MenuHandle menu = make_menu(423, {"Grid|Toggle Grid"});
    build_menu_item_table(menu);
    // The shown state comes first, then the hidden one, so the second pass has to replace the text
    // that the first wrote: "Grid" becomes "Hide Grid" and then "Show Grid".
    for (const uint8_t shown : {1, 0}) {
        grid_shown = shown;
        refresh_all_commands();
        EXPECT_EQ(item_text(menu, 1), shown ? "Hide Grid" : "Show Grid");
    }
}

TEST_F(MenuItemLinks, ALinkMemoryCannotHoldIsDroppedAndTheOthersAreMade) {
    recording_widget control(palette_kind_push_btn);
    set_memory_fail_countdown(1); // the first allocation is refused
    // "Revert" needs two links, made in group order. The refused allocation costs it the one in
    // group 6, and the one in group 9 must still be made.
    link_menu_item_to_command(kLinkCommand, nullptr, 0, &control, P("Revert"), nullptr);
    set_memory_fail_countdown(0);
    const std::vector<expected_link> got = links_of(nullptr, 0, &control);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].group, 9);
}
