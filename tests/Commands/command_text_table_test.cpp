// The command text table as the program ships it: how many texts each string list holds, the indexes
// left unused, the texts several GUIDs share, which commands have a text, and that every place the table
// names holds a text in the program's resource file.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Base/command_guids.h"
#include "CommandRegistry/guid_commands.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// Commands of the GUID command table that have no display text.
const std::set<std::string> kWithoutText = {
    kGuidNoOperation,
    kGuidKeyModeOption,
    kGuidBuildBrush,
    kGuidFlipToolKeyMode,
    kGuidToggleAutoBuildBrush,
    kGuidInvokeCurrentPluginFloater,
    kGuidCommitPluginFloater,
    kGuidApplyQuickClone,
    kGuidResetUnderpainting,
    kGuidApplyUnderpainting,
    kGuidMoreHelp,
    kGuidLayerMaskAttributes,
    kGuidWindowsPrefs,
    kGuidOpenScriptLibrary,
    kGuidLaunchGradients,
    kGuidLaunchPapers,
    kGuidLaunchPatterns,
    kGuidLaunchWeaves,
    kGuidOpenBrushLooksLibrary,
    kGuidOpenNozzleLibrary,
    kGuidOpenRecent,
    kGuidSetCurrentImage,
    kGuidToggleCustomPalette,
    kGuidSetBrushLabBackgroundImage,
    kGuidClonerHardEdge,
    kGuidClonerSoftEdge,
};

using place = std::pair<int32_t, int32_t>;

// Groups the table's rows by place. A place gets a key when a row names it, so each list holds at
// least one GUID, and a list of two or more means a shared text. The map's order runs by string
// list first, then by index.
std::map<place, std::vector<std::string>> entries_by_place() {
    std::map<place, std::vector<std::string>> by_place;
    for (const command_text_entry& e : command_text_table().Entries())
        by_place[{e.string_list_id, e.string_index}].push_back(e.guid);
    return by_place;
}

TEST(CommandTextTable, EntriesPerListAndUnusedIndexes) {
    // Rows per list, not distinct indexes: two GUIDs on one text count twice. List 128 has 44
    // rows; one text is shared by two GUIDs, which leaves 43 indexes in use, and with index 16
    // unused the highest is 44. The counts add up to the 521 below, so a row added or removed
    // changes both numbers.
    const std::map<int32_t, int> counts = {
        {128, 44}, {129, 10}, {130, 11}, {131, 18}, {132, 4},  {133, 3}, {134, 4}, {135, 2},  {136, 3},
        {137, 43}, {138, 16}, {139, 12}, {140, 5},  {141, 11}, {142, 5}, {143, 9}, {144, 10}, {145, 13},
        {146, 9},  {147, 12}, {148, 3},  {149, 28}, {150, 16}, {151, 4}, {152, 5}, {153, 6},  {154, 4},
        {155, 11}, {156, 11}, {157, 10}, {158, 11}, {159, 4},  {160, 6}, {161, 5}, {162, 8},  {163, 13},
        {164, 2},  {165, 5},  {166, 61}, {167, 57}, {169, 7}};
    const std::set<place> holes = {{128, 16}, {166, 56}, {167, 11}};
    const auto entries = command_text_table().Entries();
    EXPECT_EQ(entries.size(), 521u);
    std::map<int32_t, int> seen;
    // A set, so that GUIDs sharing a text collapse into one index and rbegin() gives the highest
    // one in use.
    std::map<int32_t, std::set<int32_t>> indexes;
    for (const command_text_entry& e : entries) {
        ++seen[e.string_list_id];
        indexes[e.string_list_id].insert(e.string_index);
    }
    EXPECT_EQ(seen, counts);
    for (const auto& [list, used] : indexes) {
        SCOPED_TRACE(list);
        // From 1 up without a gap, but for the unused indexes.
        const int32_t last = *used.rbegin();
        // Compares two yes/no answers, so it fails both ways: on a gap that is not listed in
        // holes, and on a listed hole that a row has come to use.
        for (int32_t i = 1; i <= last; ++i)
            EXPECT_EQ(used.count(i) == 0, holes.count({list, i}) == 1) << "index " << i;
    }
}

TEST(CommandTextTable, SharedTextsAreExactlyTheKnownOnes) {
    const std::map<place, std::set<std::string>> shared = {
        {{128, 1}, {kGuidFileMenu, kGuidBrushLabFileMenu}},
        {{131, 1}, {kGuidBrushesMenu, kGuidBrushLabBrushesMenu}},
        {{137, 28}, {kGuidThumbnailsNoThumbnails, kGuidChannelsNoThumbnails}},
        {{137, 29}, {kGuidThumbnailsSmallThumbnails, kGuidChannelsSmallThumbnails}},
        {{137, 30}, {kGuidThumbnailsMediumThumbnails, kGuidChannelsMediumThumbnails}},
        {{137, 31}, {kGuidThumbnailsLargeThumbnails, kGuidChannelsLargeThumbnails}},
        {{138, 1}, {kGuidCanvasMenu, kGuidBrushLabCanvasMenu}},
        {{140, 4}, {kGuidFill, kGuidFillMenu}},
        {{158, 6},
         {kGuidGradientsOpenLibrary, kGuidPapersOpenLibrary, kGuidPatternsOpenLibrary, kGuidWeavesOpenLibrary,
          kGuidSelectionsOpenLibrary, kGuidImagesOpenLibrary}},
        {{162, 1}, {kGuidSelectionsList, kGuidImagesList, kGuidBrushTrackerList}},
        {{162, 2}, {kGuidSelectionsThumbnails, kGuidImagesThumbnails, kGuidBrushTrackerThumbnails}},
        {{166, 1}, {kGuidBrushLabWindowMenu, kGuidWindowMenu}},
    };
    // Sets on both sides, so the order of the table's rows does not matter. A GUID entered twice
    // at one place would still be caught: its two rows pass the size test but shrink to a set of
    // one, which matches no expected group.
    std::map<place, std::set<std::string>> found;
    for (const auto& [where, guids] : entries_by_place())
        if (guids.size() > 1) found[where] = std::set<std::string>(guids.begin(), guids.end());
    EXPECT_EQ(found, shared);
}

TEST(CommandTextTable, EveryCommandButTheKnownOnesHasAText) {
    std::set<std::string> commands;
    for (const guid_command_entry& e : guid_command_table().Entries())
        commands.insert(e.guid);
    std::set<std::string> without, with;
    // The conditional yields one of the two sets itself, not a copy, so the insert lands in it.
    for (const std::string& guid : commands)
        (find_command_entry_by_guid(guid) ? with : without).insert(guid);
    EXPECT_EQ(without, kWithoutText);
    // With the 62 below this makes 521, the size of the whole table, so no command with a text has
    // a second row.
    EXPECT_EQ(with.size(), 459u);
    // The other texts name menus, submenus and the separator.
    int others = 0;
    for (const command_text_entry& e : command_text_table().Entries())
        if (!commands.count(e.guid)) ++others;
    EXPECT_EQ(others, 62);
}

// Spot checks of the lookup from GUID to place, among them a text two GUIDs share (140, 4), the
// row after the unused index 16 of list 128, and the last index of lists 137 and 150.
TEST(CommandTextTable, TellingRows) {
    const struct {
        const char* guid;
        place where;
    } rows[] = {
        {kGuidFileQuit, {128, 43}}, // Quit
        {kGuidCloneSourceMenu, {128, 7}},
        {kGuidFill, {140, 4}},
        {kGuidSurfaceControlApplySurfaceTexture, {145, 4}},
        {kGuidWindowTearOffMenu, {166, 35}}, // Tear Off Menu
        {kGuidSeparator, {128, 17}},         // the separator
        {kGuidStrokesMenu, {169, 5}},
        {kGuidThumbnailsMenu, {137, 39}},
        {kGuidOpacityMenu, {131, 11}},
        {kGuidChannelsPaletteMenu, {150, 16}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.guid);
        const command_text_entry* e = find_command_entry_by_guid(r.guid);
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(place(e->string_list_id, e->string_index), r.where);
    }
}

// The texts themselves, as the program reads them from its resource file.
class CommandTextResources : public ::testing::Test {
  protected:
    void SetUp() override {
        // The texts are fetched by list and index with no file reference, so the resource file has
        // to be open before a test body runs.
        ref_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GE(ref_, 0);
    }
    void TearDown() override {
        // TearDown runs even when the assertion in SetUp has failed, and then there is no file to
        // close.
        if (ref_ >= 0) close_resource_file(ref_);
    }
    static std::string text_at(place where) {
        // Zeroed first, so that a fetch which writes nothing leaves length byte 0 and reads as an
        // empty string. The first byte is the length and the characters follow it.
        Str255 text{};
        get_indexed_pstring(text, int16_t(where.first), int16_t(where.second));
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    int16_t ref_ = -1;
};

TEST_F(CommandTextResources, EveryPlaceOfTheTableHoldsAText) {
    std::set<std::string> command_texts_of_menus;
    for (const auto& [where, guids] : entries_by_place()) {
        SCOPED_TRACE(guids.front());
        const std::string text = text_at(where);
        EXPECT_FALSE(text.empty()) << where.first << "/" << where.second;
        EXPECT_LT(text.size(), 64u);
        // A leading '(' would grey the item when the text is used as markup.
        if (where != place(128, 17)) {
            // Place 128/17 is left out because the separator's own text starts with that
            // character, as checked below.
            EXPECT_NE(text.front(), '(');
        }
    }
    EXPECT_EQ(text_at({128, 17}), "(-");
    EXPECT_EQ(text_at({128, 43}), "Quit");
    EXPECT_EQ(text_at({128, 1}), "File");
    // The three indexes no row uses are empty in the file as well. They are the holes listed in
    // EntriesPerListAndUnusedIndexes, and the two lists have to change together.
    EXPECT_TRUE(text_at({128, 16}).empty());
    EXPECT_TRUE(text_at({166, 56}).empty());
    EXPECT_TRUE(text_at({167, 11}).empty());
}

TEST_F(CommandTextResources, NoTwoPlacesOfAListRepeatAText) {
    // Each command has its own text: a text shown twice in one list would leave two menu items that read
    // the same.
    std::map<int32_t, std::map<std::string, int32_t>> seen;
    // Goes by place, not by row, so GUIDs sharing one text are visited once and do not count as a
    // repeat.
    for (const auto& [where, guids] : entries_by_place()) {
        const std::string text = text_at(where);
        // Keyed by list first, so the same text in two different lists passes. When the text is
        // already there, emplace keeps the earlier entry, and the message can name the index that
        // had it first.
        auto [it, added] = seen[where.first].emplace(text, where.second);
        EXPECT_TRUE(added) << where.first << "/" << where.second << " repeats " << it->second << ": " << text;
    }
}

} // namespace
