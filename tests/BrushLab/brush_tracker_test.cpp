// The brush tracker list: the tracker list text read into brushes (a table of well-formed, odd and damaged
// texts), the list the Brush Tracker palette shows filled from them, and what the menus ask of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrushLab/brush_tracker.h"
#include "BrushLab/tracker_element_procs.h"
#include "Controls/element_binders.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace tracker_test {

// Three tests follow the tracker list from text to screen. The first feeds texts to
// parse_tracker_list and compares the entries it gives back. The second fills a BLTrackerBuddy by
// hand and reads it as list items, and the third lets a palette definition create one. The last
// two also watch shown_tracker_list(), shared state that points to a list only while that list
// exists, so each test has to leave no list alive behind it.
struct parse_case {
    const char* what;
    std::string text;
    bool parsed;
    // The entries expected in text order; a refused text expects none.
    std::vector<tracker_entry> brushes;
};

// Numbers the variants from V0 to V(n-1), so that a shortened list shows which end was cut.
std::string many_brushes(int n) {
    std::string text = "<trackerList>";
    for (int i = 0; i < n; ++i)
        text += "<brush category=\"C\" variant=\"V" + std::to_string(i) + "\"/>";
    return text + "</trackerList>";
}

TEST(BrushTrackerList, TextsGiveTheirBrushesOrNothing) {
    // At 80 characters this is 17 over the 63 bytes a name may keep, so both names of that case
    // have to come back cut.
    const std::string long_name(80, 'n');
    const parse_case cases[] = {
        {"two brushes",
         "<trackerList><brush category=\"Pens\" variant=\"Fine\"/><brush variant=\"Flat\"/></trackerList>",
         true,
         {{"Pens", "Fine"}, {"", "Flat"}}},
        {"an empty list", "<trackerList/>", true, {}},
        {"a brush's own definition is passed over",
         "<trackerList><brush category=\"Oils\" variant=\"Bristle\"><brush variant=\"inner\"/><size r=\"3\"/>"
         "</brush></trackerList>",
         true,
         {{"Oils", "Bristle"}}},
        {"other elements and brushes without a variant are passed over",
         "<trackerList><note/><brush category=\"X\"/><brush variant=\"Y\"/></trackerList>",
         true,
         {{"", "Y"}}},
        {"names are held to 63 bytes",
         "<t><brush category=\"" + long_name + "\" variant=\"" + long_name + "\"/></t>",
         true,
         {{long_name.substr(0, 63), long_name.substr(0, 63)}}},
        {"a root brush is no tracked brush", "<brush variant=\"Root\"/>", true, {}},
        {"an unclosed element", "<trackerList><brush variant=\"A\"/>", false, {}},
        {"text that is no XML", "not a list", false, {}},
        {"nothing", "", false, {}},
        {"a bad attribute", "<trackerList><brush variant=A/></trackerList>", false, {}},
    };
    for (const parse_case& k : cases) {
        SCOPED_TRACE(k.what);
        // The stale entry shows that the parser replaces what the vector held: it has to vanish
        // for an empty list and for a refused text alike.
        std::vector<tracker_entry> out{{"stale", "stale"}};
        EXPECT_EQ(parse_tracker_list(k.text.data(), k.text.size(), &out), k.parsed);
        EXPECT_EQ(out, k.brushes);
    }
    // A longer list keeps its first brushes.
    const std::string text = many_brushes(int(kTrackerListLimit) + 10);
    std::vector<tracker_entry> out;
    ASSERT_TRUE(parse_tracker_list(text.data(), text.size(), &out));
    ASSERT_EQ(out.size(), kTrackerListLimit);
    // Numbering starts at 0, so the last brush kept is V(limit - 1). Had the first ten been
    // dropped instead, it would be V(limit + 9).
    EXPECT_EQ(out.back().variant, "V" + std::to_string(kTrackerListLimit - 1));
    // A null text with a length is refused, and the refusal also empties the vector, which is
    // still full from the call above.
    EXPECT_FALSE(parse_tracker_list(nullptr, 3, &out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(parse_tracker_list(text.data(), text.size(), nullptr));
}

TEST(BrushTrackerList, ThePaletteListShowsTheBrushesByVariant) {
    EXPECT_EQ(tracker_display_mode(), 1);
    EXPECT_EQ(get_tracker_buddy(), nullptr) << "the menus' item texts stay as they are";
    EXPECT_EQ(shown_tracker_list(), nullptr);
    {
        // The inner block bounds the list's life: constructing it makes it the shown list, and its
        // end at the closing brace takes it away again, as the check after the block expects.
        BLTrackerBuddy list;
        EXPECT_EQ(shown_tracker_list(), &list);
        EXPECT_EQ(list.DefaultViewMode(), kListViewRows);
        // Without a tracker list file the list is empty.
        list.Reload();
        EXPECT_EQ(list.Count(), 0);
        // Items count from 1, so 0 means that no item is chosen.
        EXPECT_EQ(list.Current(), 0);
        list.SetEntries({{"Pens", "Fine"}, {"Oils", "Bristle"}});
        ASSERT_EQ(list.Count(), 2);
        // Item() counts from 1 but Entries() from 0: Item(2) and Entries()[1] are both the Oils
        // brush Bristle. An item's name is the variant alone; the category is found only in the
        // entry.
        EXPECT_EQ(pstring_text(list.Item(1)->name), "Fine");
        EXPECT_EQ(pstring_text(list.Item(2)->name), "Bristle");
        // Filling the list chooses its first item without a separate call.
        EXPECT_EQ(list.Current(), 1);
        EXPECT_EQ(list.Entries()[1].category, "Oils");
        list.SetEntries({});
        EXPECT_EQ(list.Count(), 0);
        // Emptying the list also drops the choice, which would otherwise point at an item that is
        // gone.
        EXPECT_EQ(list.Current(), 0);
    }
    EXPECT_EQ(shown_tracker_list(), nullptr);
}

} // namespace tracker_test

namespace tracker_palette_test {

// The shipped Brush Tracker palette: its list widget hosts the tracker list, its scroll bar follows it.
TEST(BrushTrackerPalette, TheShippedPaletteHostsTheTrackerList) {
    // As start-up registers them.
    register_tracker_element_procs();
    const int16_t file =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_NE(file, -1);
    Handle definition = get_resource(four_cc("P3PA"), 142);
    ASSERT_NE(definition, nullptr);
    std::string error;
    // Parsing also builds the widgets, so the element procs have to be registered before this
    // call; the list checked below exists as soon as it returns.
    palette_record* p = parse_palette_definition(reinterpret_cast<const uint8_t*>(*definition),
                                                 get_resource_size(definition), &error);
    ASSERT_NE(p, nullptr) << error;
    EXPECT_EQ(p->palette_id, kBrushTrackerPaletteId);
    EXPECT_EQ(pstring_text(p->name), "Brush Tracker");
    // Fatal on failure, because the lines below index both objects.
    ASSERT_EQ(p->objects.size(), 2u);
    EXPECT_EQ(pstring_text(p->objects[0]->element_name), "Image List");
    EXPECT_EQ(pstring_text(p->objects[1]->element_name), "Tracker");
    ASSERT_NE(shown_tracker_list(), nullptr) << "the list widget made the tracker list";
    EXPECT_EQ(shown_tracker_list()->Count(), 0) << "no tracker list file: an empty list";
    // The -1 values cannot pass for an answer, so the zeros expected below have to come from the
    // scroll bar's proc.
    int16_t minimum = -1, total = -1, current = -1, visible = -1;
    scroll_state_proc(p->objects[1])(p->objects[1], &minimum, &total, &current, &visible);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(current, 0);
    // Freeing the record ends the list its widget made; the resource and its file are let go after
    // it.
    free_palette_record(p);
    EXPECT_EQ(shown_tracker_list(), nullptr);
    release_resource(definition);
    close_resource_file(file);
}

} // namespace tracker_palette_test
