// Command groups: a group's state applied to its links by kind (state 2 touching nothing), the texts of
// text links cut to what their buffers hold, a refresh over registered menus and linked controls with the
// conditions of a document, and the items found and enabled by command name.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Commands/command_conditions.h"
#include "Commands/command_links.h"
#include "CommandRegistry/command_state.h"
#include "CommandRegistry/menu_refresh.h"
#include "Brushes/clone_state.h"
#include "DocumentWindows/tracing_paper.h"
#include "Effects/annotation_display.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "command_test_support.h"
#include "support/pstring.h"
#include "string_list_file.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

namespace {

using namespace commandtest;

// Tests build real menus and recording controls, link them to groups, hand a state to
// set_command_enabled or run a refresh, and then look at the items and controls. Tests start with
// no current document, so a test that wants one must set it and clear it before that document is
// destroyed.
class CommandGroups : public CommandTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the globals are saved and put
        // back while its environment is in place.
        CommandTest::SetUp();
        kept_.keep(current_canvas, annotations_shown);
        current_canvas = nullptr;
    }
    void TearDown() override {
        kept_.put_back();
        CommandTest::TearDown();
    }
    // A registered menu of n items named "Item 1" .. "Item n"; its registry entry.
    registered_menu* registered(int16_t id, int16_t n, MenuHandle* menu_out) {
        std::vector<std::string> texts;
        for (int16_t i = 1; i <= n; ++i)
            texts.push_back("Item " + std::to_string(i));
        MenuHandle menu = make_menu(id, {});
        for (const std::string& t : texts) {
            // A Pascal string: a length byte of 1 and one character. The item is appended with it
            // first and gets its real text in the next step.
            unsigned char placeholder[] = {1, 'x'};
            append_menu(menu, placeholder);
            // Items are numbered from 1, so the count is also the number of the item just
            // appended.
            set_menu_item_text(menu, count_menu_items(menu), P(t));
        }
        // This is what enters the menu in the registry, so the lookup that follows must come after
        // it. A menu made without this step has no entry.
        build_menu_item_table(menu);
        *menu_out = menu;
        return find_registered_menu(id);
    }
    static command_link* link(int16_t group, registered_menu* entry, int16_t item, int16_t check,
                              int16_t enable) {
        // The null last argument means that the link has no control. Links to controls are made
        // the other way round, with a null entry and item 0.
        command_link* l = new_command_link(entry, item, check, enable, nullptr);
        add_command_link(group, l);
        return l;
    }
    // Any mark character counts as checked, not just one particular sign.
    static bool checked(MenuHandle menu, int16_t item) { return get_menu_item_mark(menu, item) != 0; }

    saved_globals kept_;
};

// Group 140 has no text producer and no verdict of its own: only what set_command_enabled is handed acts.
constexpr int16_t kPlainGroup = 140;

TEST_F(CommandGroups, StateActsOnEachLinkByItsKind) {
    struct row {
        const char* what;
        int16_t check_kind, enable_kind, state;
        bool enabled_before, checked_before;
        bool enabled_after, checked_after;
    };
    // An enable kind of 2 means that the command needs the group and is disabled at state 0; a
    // kind of 1 means that the group bars it, so it is disabled at state 1. Neither enables an
    // item again. A check kind of 1 sets or removes the mark to match the state and leaves
    // enabling alone.
    const row rows[] = {
        {"needs, state 0 disables", 0, 2, 0, true, false, false, false},
        {"needs, state 1 leaves enabled", 0, 2, 1, true, false, true, false},
        {"needs, state 1 never enables", 0, 2, 1, false, false, false, false},
        {"barred, state 1 disables", 0, 1, 1, true, false, false, false},
        {"barred, state 0 leaves enabled", 0, 1, 0, true, false, true, false},
        {"check, state 1 checks", 1, 0, 1, true, false, true, true},
        {"check, state 0 unchecks", 1, 0, 0, true, true, true, false},
        {"check, a disabled item stays disabled", 1, 0, 1, false, false, false, true},
        {"state 2 touches no needs-link", 0, 2, 2, true, false, true, false},
        {"state 2 touches no barred link", 0, 1, 2, true, false, true, false},
        {"state 2 keeps the check mark", 1, 0, 2, false, true, false, true},
    };
    MenuHandle menu = nullptr;
    registered_menu* entry = registered(400, 1, &menu);
    ASSERT_NE(entry, nullptr);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Without this the links of the earlier rows would still be in the group and would act on
        // the same item.
        clear_command_groups();
        link(kPlainGroup, entry, 1, r.check_kind, r.enable_kind);
        // The item is brought to a known state by hand, as the call under test only ever disables
        // it.
        if (r.enabled_before)
            enable_menu_item(menu, 1);
        else
            disable_menu_item(menu, 1);
        check_menu_item(menu, 1, r.checked_before ? 1 : 0);
        set_command_enabled(kPlainGroup, r.state);
        EXPECT_EQ(is_menu_item_enabled(menu, 1), r.enabled_after);
        EXPECT_EQ(checked(menu, 1), r.checked_after);
    }
}

TEST_F(CommandGroups, ControlLinksAreDisabledWithoutRedrawAndNeverEnabled) {
    recording_widget needs(palette_kind_push_btn), barred(palette_kind_push_btn);
    // Two controls with opposite kinds in one group, so that each state disables at most one of
    // them.
    add_command_link(kPlainGroup, new_command_link(nullptr, 0, 0, 2, &needs));
    add_command_link(kPlainGroup, new_command_link(nullptr, 0, 0, 1, &barred));
    set_command_enabled(kPlainGroup, 0);
    EXPECT_FALSE(needs.record.enabled);
    EXPECT_TRUE(barred.record.enabled);
    // An ASSERT, because the next line reads the first element and the vector must not be empty.
    ASSERT_EQ(needs.record.redraw_flags.size(), 1u);
    EXPECT_FALSE(needs.record.redraw_flags[0]);
    // The first control stays disabled although its condition now holds; the second is disabled by
    // the same state.
    set_command_enabled(kPlainGroup, 1);
    EXPECT_FALSE(needs.record.enabled);
    EXPECT_FALSE(barred.record.enabled);
    set_command_enabled(kPlainGroup, 2);
    // Still one recorded call each after three states: state 1 made no call to enable the first
    // control, and state 2 made none at all.
    EXPECT_EQ(needs.record.calls.size(), 1u);
    EXPECT_EQ(barred.record.calls.size(), 1u);
}

TEST_F(CommandGroups, GroupsOutsideTheTableAnswerNoVerdictAndTakeNoState) {
    for (int16_t group : {-32768, -1, 172, 174, 500, 32767}) {
        SCOPED_TRACE(group);
        EXPECT_EQ(command_condition(group), kNoVerdict);
    }
    // 172 is only in the list above: it gives no verdict, but this loop makes no claim about how
    // it takes a state.
    for (int16_t group : {-32768, -1, 174, 500, 32767}) {
        SCOPED_TRACE(group);
        set_command_enabled(group, 0); // nothing to act on, nothing breaks
        // A group that cannot be found counts as enabled, even just after it was handed state 0.
        EXPECT_EQ(command_enabled_status(group), 1);
    }
}

TEST_F(CommandGroups, EveryLinkOfAGrownListIsVisited) {
    MenuHandle menu = nullptr;
    registered_menu* entry = registered(401, 5, &menu);
    // Four links fill the first block of slots exactly, so the fifth forces the list to grow from
    // 4 slots to 8.
    for (int16_t item = 1; item <= 4; ++item)
        link(kPlainGroup, entry, item, 0, 2);
    EXPECT_EQ(command_group_slot_count(kPlainGroup), 4);
    link(kPlainGroup, entry, 5, 0, 2);
    EXPECT_EQ(command_group_slot_count(kPlainGroup), 8);
    // Slots count from 0, so slot 1 holds the link of item 2. The pointer is fetched before the
    // removal because the slot no longer has it afterwards, and the link must still be freed.
    command_link* removed = command_group_link(kPlainGroup, 1);
    remove_command_link(kPlainGroup, entry, 2, nullptr);
    free_ptr(reinterpret_cast<Ptr>(removed)); // removal only empties the slot
    set_command_enabled(kPlainGroup, 0);
    // Only item 2 stays enabled, as its link is gone. Items 3 to 5 being disabled shows that the
    // walk steps over the empty slot instead of ending there, and that it reaches the link added
    // after the growth.
    const bool expected[] = {false, true, false, false, false};
    for (int16_t item = 1; item <= 5; ++item)
        EXPECT_EQ(is_menu_item_enabled(menu, item), expected[item - 1]) << item;
}

TEST_F(CommandGroups, AnnotationsTextFollowsWhetherTheyAreShown) {
    // The two texts are read by number from list 1, so this object must exist before a text is
    // asked for.
    StringListFile strings({{1, {{498, "Show Annotations"}, {499, "Hide Annotations"}}}});
    ASSERT_TRUE(strings.ok());
    MenuHandle menu = nullptr;
    registered_menu* entry = registered(402, 1, &menu);
    // With both kinds 0 the link neither checks nor disables; it gives the item the text of the
    // group. 95 must be the number of command_group_annotations, which is the group set below.
    link(95, entry, 1, 0, 0);
    struct row {
        uint8_t shown;
        const char* text;
    };
    // Going from shown to hidden and back proves that the text is worked out on each call and not
    // just set once.
    for (const row& r :
         {row{1, "Hide Annotations"}, row{0, "Show Annotations"}, row{1, "Hide Annotations"}}) {
        annotations_shown = r.shown;
        set_command_enabled(command_group_annotations, 1);
        EXPECT_EQ(item_text(menu, 1), r.text);
    }
    // No verdict: the item keeps the text it had.
    annotations_shown = 0;
    // The flag now asks for the other text, so an unchanged item shows that state 2 skips text
    // links as well.
    set_command_enabled(command_group_annotations, 2);
    EXPECT_EQ(item_text(menu, 1), "Hide Annotations");
}

TEST_F(CommandGroups, TextsAreCutToWhatTheirBuffersHold) {
    // Longer than either limit: 63 characters for item texts and long titles, and 31 for short
    // titles.
    const std::string long_text(90, 'L');
    StringListFile strings({{1, {{498, long_text}, {499, "short"}}}});
    ASSERT_TRUE(strings.ok());
    annotations_shown = 0;
    // Room for a length byte and 63 characters. Copying all 90 would write past its end.
    Str63 text{};
    command_group_text(command_group_annotations, text);
    EXPECT_EQ(text[0], 63);

    MenuHandle menu = nullptr;
    registered_menu* entry = registered(403, 1, &menu);
    link(95, entry, 1, 0, 0);
    recording_widget control(palette_kind_push_btn);
    // Both kinds are 0 here as well, so the control takes the text as its titles.
    add_command_link(command_group_annotations, new_command_link(nullptr, 0, 0, 0, &control));
    set_command_enabled(command_group_annotations, 1);
    EXPECT_EQ(item_text(menu, 1), long_text.substr(0, 63));
    EXPECT_EQ(pname(control.long_title), long_text.substr(0, 63));
    EXPECT_EQ(pname(control.short_title), long_text.substr(0, 31));
    // Both titles change, but the control is asked to redraw only once.
    EXPECT_EQ(control.record.redraw_requests, 1);
}

// The tracing paper item is disabled whenever the document cannot take clones, whatever the state.
TEST_F(CommandGroups, TracingPaperItemNeedsAUsableCloneSource) {
    MenuHandle menu = nullptr;
    registered_menu* entry = registered(409, 1, &menu);
    link(11, entry, 1, 0, 0);
    auto document = std::make_unique<canvas>();
    document->is_canvas = 1;
    picture source{};
    // Declared after the picture, so the old clone source is put back before the picture it may
    // point at is destroyed.
    const saved_globals kept{clone_source, tracing_paper_on};
    current_canvas = document.get();
    tracing_paper_on = 1;
    struct row {
        const char* what;
        picture* source;
        int16_t state;
        bool enabled_after;
    };
    // The last two rows differ only in state and both leave the item enabled, so here the source
    // decides and not the state. A document that is its own source counts as having none.
    const row rows[] = {
        {"no clone source", nullptr, 1, false},
        {"the document is its own source", document.get(), 0, false},
        {"another picture", &source, 1, true},
        {"another picture, state 0", &source, 0, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        clone_source = r.source;
        // Needed before each row because the call can disable the item but is not expected to
        // enable it; a disabled item from the row before would spoil the result.
        enable_menu_item(menu, 1);
        set_command_enabled(command_group_tracing_paper, r.state);
        EXPECT_EQ(is_menu_item_enabled(menu, 1), r.enabled_after);
    }
    // The document is freed when this function returns, before TearDown runs, so the global must
    // let go of it first.
    current_canvas = nullptr;
}

TEST_F(CommandGroups, TextLinksOfGroupsWithoutAProducerChangeNothing) {
    MenuHandle menu = nullptr;
    registered_menu* entry = registered(404, 1, &menu);
    link(kPlainGroup, entry, 1, 0, 0);
    // Starting from a disabled item shows that neither state enables it, besides leaving its text
    // alone.
    disable_menu_item(menu, 1);
    set_command_enabled(kPlainGroup, 1);
    set_command_enabled(kPlainGroup, 0);
    EXPECT_EQ(item_text(menu, 1), "Item 1");
    EXPECT_FALSE(is_menu_item_enabled(menu, 1));
}

TEST_F(CommandGroups, LinksOfAFreeEntryActOnNothing) {
    MenuHandle menu = nullptr;
    registered_menu* entry = registered(405, 1, &menu);
    // This link would both remove the mark and disable the item at state 0 if its entry were still
    // in use.
    link(kPlainGroup, entry, 1, 1, 2);
    // The entry is freed but the link stays in its group and still points at the entry, so each
    // path that follows links must notice that the entry is free.
    unregister_menu(405);
    enable_menu_item(menu, 1);
    set_command_enabled(kPlainGroup, 0);
    EXPECT_TRUE(is_menu_item_enabled(menu, 1));
    // Three ways to reach the item are tried in turn: the state of its group, the call over all
    // menus and the full refresh.
    enable_all_menus(false);
    EXPECT_TRUE(is_menu_item_enabled(menu, 1));
    refresh_all_commands();
    EXPECT_TRUE(is_menu_item_enabled(menu, 1));
}

// Groups 2 (a document is open), 6 (it changed) and 9 (it came from a file); 96 always holds and 1
// never does.
TEST_F(CommandGroups, RefreshEnablesEverythingThenAppliesEveryCondition) {
    MenuHandle menu = nullptr;
    registered_menu* entry = registered(406, 5, &menu);
    // Item 1 needs two groups at once. Since a link can only disable, either one answering 0 is
    // enough: a changed document not from a file gives 1 and 0, and the item ends up disabled.
    link(6, entry, 1, 0, 2);
    link(9, entry, 1, 0, 2);
    link(2, entry, 2, 0, 2);
    link(96, entry, 3, 1, 0);
    link(1, entry, 4, 0, 1);
    recording_widget control(palette_kind_push_btn);
    add_command_link(command_group_document, new_command_link(nullptr, 0, 0, 2, &control));
    // Item 0 stands for the menu as a whole. Everything starts disabled, so whatever is enabled
    // afterwards was enabled by the refresh; item 5 has no link and shows this most plainly.
    for (int16_t item = 0; item <= 5; ++item)
        disable_menu_item(menu, item);

    struct row {
        const char* what;
        bool document, changed, from_file;
        bool item1, item2;
    };
    const row rows[] = {
        {"no document", false, false, false, false, false},
        {"a new unchanged document", true, false, false, false, true},
        {"a changed document not from a file", true, true, false, false, true},
        {"an unchanged document from a file", true, false, true, false, true},
        {"a changed document from a file", true, true, true, true, true},
    };
    auto document = std::make_unique<canvas>();
    document->is_canvas = 1;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Group 6 reads this flag for whether the document changed, and group 9 reads has_file.
        document->thumbnails_dirty = r.changed;
        document->has_file = r.from_file;
        current_canvas = r.document ? document.get() : nullptr;
        // Cleared in each row so that the check at the end of the loop proves that this refresh
        // set it.
        g_app.menu_bar_dirty = 0;
        refresh_all_commands();
        EXPECT_TRUE(is_menu_item_enabled(menu, 0));
        EXPECT_EQ(is_menu_item_enabled(menu, 1), r.item1);
        EXPECT_EQ(is_menu_item_enabled(menu, 2), r.item2);
        EXPECT_TRUE(is_menu_item_enabled(menu, 3));
        EXPECT_TRUE(checked(menu, 3));
        EXPECT_TRUE(is_menu_item_enabled(menu, 4));
        EXPECT_TRUE(is_menu_item_enabled(menu, 5));
        // The control is disabled in the first row and enabled in the second. Links never enable,
        // so the refresh must enable the controls before it applies the conditions.
        EXPECT_EQ(control.record.enabled, r.document);
        EXPECT_EQ(g_app.menu_bar_dirty, 1);
    }
    // Clears the pointer before the document is freed at the end of the function.
    current_canvas = nullptr;
}

TEST_F(CommandGroups, ItemsAreFoundAndEnabledByTheirCommandName) {
    // The part before the bar is the text of the item and the part after it is the command name
    // that the lookups compare.
    MenuHandle menu = make_menu(407, {"One|Toggle Grid", "Two|Toggle Rulers", "Three|Toggle Grid"});
    build_menu_item_table(menu);
    registered_menu* entry = find_registered_menu(407);
    ASSERT_NE(entry, nullptr);
    recording_widget control(palette_kind_push_btn);
    // This link comes first and has no menu entry, so the search has to pass over it to find the
    // menu items.
    add_command_link(kPlainGroup, new_command_link(nullptr, 0, 0, 0, &control));
    // Added in the order 2, 3, 1 so that slot order and item order give different answers for the
    // name shared by items 1 and 3.
    link(kPlainGroup, entry, 2, 0, 2);
    link(kPlainGroup, entry, 3, 0, 2);
    link(kPlainGroup, entry, 1, 0, 2);
    link(kPlainGroup, entry, 9, 0, 2); // beyond the entry's names

    struct row {
        int16_t group;
        const char* name;
        int16_t menu_id, item;
    };
    // Names must match in case as well. Group -1 lies outside the table and 141 has no links here,
    // and both answer the same way as a name that is not found.
    const row rows[] = {
        {kPlainGroup, "Toggle Grid", 407, 3}, // slot order, not item order
        {kPlainGroup, "Toggle Rulers", 407, 2},
        {kPlainGroup, "Toggle Guides", 0, 0},
        {kPlainGroup, "toggle grid", 0, 0},
        {-1, "Toggle Grid", 0, 0},
        {141, "Toggle Grid", 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Values that no lookup returns, so a result of 0 shows that both outputs are written even
        // when nothing is found.
        int16_t menu_id = -5, item = -5;
        find_item_of_command(r.group, P(r.name), &menu_id, &item);
        EXPECT_EQ(menu_id, r.menu_id);
        EXPECT_EQ(item, r.item);
    }

    // Unlike the search above, this goes by the names of the menu itself and changes every match:
    // items 1 and 3, while item 2 keeps its state.
    enable_menu_items_named(P("Toggle Grid"), menu, false);
    EXPECT_FALSE(is_menu_item_enabled(menu, 1));
    EXPECT_TRUE(is_menu_item_enabled(menu, 2));
    EXPECT_FALSE(is_menu_item_enabled(menu, 3));
    enable_menu_items_named(P("Toggle Grid"), menu, true);
    EXPECT_TRUE(is_menu_item_enabled(menu, 1));
    EXPECT_TRUE(is_menu_item_enabled(menu, 3));
    // A menu outside the registry has no names to match.
    MenuHandle loose = make_menu(408, {"One|Toggle Grid"});
    enable_menu_items_named(P("Toggle Grid"), loose, false);
    EXPECT_TRUE(is_menu_item_enabled(loose, 1));
}

TEST_F(CommandGroups, EnableAllLinkedControlsReachesEveryControlLink) {
    recording_widget a(palette_kind_push_btn), b(palette_kind_push_btn);
    add_command_link(command_group_layer_editable, new_command_link(nullptr, 0, 0, 2, &a));
    add_command_link(command_group_layer_mask, new_command_link(nullptr, 0, 0, 1, &b));
    // The same control is linked from two groups, so it is reached twice.
    add_command_link(command_group_layer_mask_channel_current, new_command_link(nullptr, 0, 0, 1, &b));
    // The kinds of the links play no part here: a needs-link and barred links are treated alike,
    // and the passed value goes straight to the controls.
    enable_all_linked_controls(false);
    EXPECT_FALSE(a.record.enabled);
    EXPECT_FALSE(b.record.enabled);
    EXPECT_EQ(b.record.calls.size(), 2u); // once per link
    // This call can enable controls, which set_command_enabled never does.
    enable_all_linked_controls(true);
    EXPECT_TRUE(a.record.enabled);
    EXPECT_TRUE(b.record.enabled);
}

} // namespace
