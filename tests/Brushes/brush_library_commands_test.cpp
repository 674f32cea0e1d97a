// Commands on categories and variant files of the shipped library under a temporary user folder: a variant
// copied into another category, names from outside kept inside the user's brushes folder, the last
// variant of a category kept, and the category remembered between sessions.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "Base/general_prefs.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_commands.h"
#include "Brushes/brush_library_commands.h"
#include "Controls/contents_manager.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/shipped_library.h"

namespace fs = std::filesystem;

namespace {

// Builds a Pascal string: one length byte, then the text, so "Solo" gives 04 and four letters. The
// length has to fit in that byte, so the text may hold at most 255 characters. The result owns its
// bytes; a c_str() taken from a temporary is good only until the end of the full expression.
std::basic_string<uint8_t> pstring(const std::string& text) {
    std::basic_string<uint8_t> out(1, uint8_t(text.size()));
    out.append(text.begin(), text.end());
    return out;
}

using BrushLibraryCommands = shipped_library_test;

// The expected file has the plain variant name. A "c_" name would be the user copy, which the
// variant search prefers over the plain file.
TEST_F(BrushLibraryCommands, ACopiedVariantWithoutUserFilesCopiesOnlyItsDefinition) {
    ASSERT_GE(variant_count(), 1);
    const std::string category = pstring_text(brush_library_state.category_name);
    uint8_t variant[256] = {};
    ASSERT_TRUE(variant_name_at(brush_library_state.variant_index, variant));
    const std::string name = pstring_text(variant);
    // The target must differ from the current category, or files already belonging to the source
    // could be taken for the result of the copy.
    const std::string other = category == "Erasers" ? "Pens" : "Erasers";
    ASSERT_TRUE(copy_variant_to_category(pstring(other).c_str()));
    const std::string folder = user_library() + other + "/";
    EXPECT_TRUE(fs::is_regular_file(folder + name + ".xml"));
    EXPECT_FALSE(fs::exists(folder + "c_" + name + ".xml"));
    EXPECT_FALSE(fs::exists(folder + name + ".jpg"));
    EXPECT_FALSE(fs::exists(folder + name + ".xml.part"));
    // The shipped folders are never written.
    EXPECT_FALSE(fs::exists(program_library() + other + "/" + name + ".xml") &&
                 fs::last_write_time(program_library() + other + "/" + name + ".xml") >
                     fs::last_write_time(folder + name + ".xml"));
}

TEST_F(BrushLibraryCommands, OutsideCategoryNamesStayInsideTheUserBrushesFolder) {
    ASSERT_GE(variant_count(), 1);
    // Two names that mean a folder instead of naming one, and one with a control character.
    for (const char* refused : {"..", ".", "bad\x01name"})
        EXPECT_FALSE(copy_variant_to_category(pstring(refused).c_str())) << refused;
    // Separators become dashes: the copy lands in a category folder of that name.
    EXPECT_TRUE(copy_variant_to_category(pstring("../../escape").c_str()));
    // Both slashes of "../../escape" become dashes, which leaves the single component
    // "..-..-escape".
    EXPECT_TRUE(fs::is_directory(user_library() + "..-..-escape"));
    // An entry named "escape" in the base or user folder would show that the dots had been
    // followed as a path.
    EXPECT_FALSE(fs::exists(base_ + "/escape"));
    EXPECT_FALSE(fs::exists(user_ + "escape"));
}

TEST_F(BrushLibraryCommands, TheLastVariantOfACategoryIsNotDeleted) {
    ASSERT_GE(variant_count(), 1);
    // Copying into a category that does not exist yet makes one that holds exactly one variant.
    ASSERT_TRUE(copy_variant_to_category(pstring("Solo").c_str()));
    CVariantSelector* variants = get_variant_selector();
    ASSERT_NE(variants, nullptr);
    // Five bytes: the length 4 and the letters of "Solo". The selector is refilled afterwards
    // because delete_variant_command works on the current category and its list.
    std::memcpy(brush_library_state.category_name, "\x04Solo", 5);
    fill_variant_selector(variants, brush_library_state.category_name);
    ASSERT_EQ(variant_count(), 1);
    // The message is shown for real (nothing answers it, so it closes at once).
    set_alerts_silenced(false);
    // The counter is compared with its value just before the command, so alerts counted earlier do
    // not matter.
    const int shown = layer_alerts_shown(nullptr);
    delete_variant_command();
    EXPECT_EQ(layer_alerts_shown(nullptr), shown + 1) << "message 559";
    set_alerts_silenced(true);
    // CategoryData.xml also ends in .xml but is no variant, so it is left out; each remaining .xml
    // file adds one.
    size_t left = 0;
    for (const auto& entry : fs::directory_iterator(user_library() + "Solo"))
        left += entry.path().extension() == ".xml" && entry.path().filename() != "CategoryData.xml";
    EXPECT_EQ(left, 1u);
}

TEST_F(BrushLibraryCommands, TheCategoryIsRememberedAndADamagedRecordIgnored) {
    // A fresh resource file takes the place of the preferences file for the length of the test.
    const std::string file = base_ + "/Prefs.rsr";
    ASSERT_EQ(create_resource_file_path(file, four_cc("rsrc"), four_cc("RUVI")), noErr);
    const int16_t ref = open_resource_file_path(file, fsRdWrPerm);
    ASSERT_GE(ref, 0);
    ResourceFile& prefs = ContentsManager::Instance()->prefsFile;
    const int16_t saved = prefs.GetRefNum();
    prefs.SetRefNum(ref, false);
    // Without a record: the default pen's category and variant.
    std::memset(brush_library_state.category_name, 0, sizeof brush_library_state.category_name);
    restore_last_brush_category();
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Pens");
    EXPECT_EQ(pstring_text(brush_library_state.variant_name), "Round Pen");
    // Eight bytes: the length 7 and "Erasers". After it is remembered, the state is set to "Pens",
    // so that "Erasers" can only come back from the record.
    std::memcpy(brush_library_state.category_name, pstring("Erasers").c_str(), 8);
    remember_brush_category();
    std::memcpy(brush_library_state.category_name, "\x04Pens", 5);
    restore_last_brush_category();
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Erasers");
    // A length byte beyond the stored block, and a name that is no single component, are ignored.
    for (const std::string& stored : {std::string("\x30Short", 6), std::string("\x02..", 3)}) {
        // Resource calls act on the current resource file, so the test's file is made current for
        // the edit and the former one is put back before the restore runs.
        const int16_t previous = get_current_resource_file();
        set_current_resource_file(ref);
        // The record written earlier has the same type and number, so it is removed before the
        // damaged one is added.
        if (Handle old = get_current_file_resource(four_cc("MRUB"), 1)) delete_resource(old);
        Handle h = NewHandle(int32_t(stored.size()));
        std::memcpy(*h, stored.data(), stored.size());
        // From here the handle belongs to the resource file and must not be freed separately.
        AddResource(h, four_cc("MRUB"), 1, nullptr);
        write_resource(h);
        set_current_resource_file(previous);
        // In the first round the state still says "Erasers", so "Pens" shows that the default is
        // set, not that the old value was left alone.
        restore_last_brush_category();
        EXPECT_EQ(pstring_text(brush_library_state.category_name), "Pens") << stored.size();
    }
    // The saved reference number goes back before the file is closed, so the shared preferences
    // object does not keep the number of a closed file.
    prefs.SetRefNum(saved, false);
    close_resource_file(ref);
}

TEST_F(BrushLibraryCommands, TheBuildPreferenceIsWrittenToThePreferencesFileAtOnce) {
    const std::string file = base_ + "/Prefs.rsr";
    ASSERT_EQ(create_resource_file_path(file, four_cc("rsrc"), four_cc("RUVI")), noErr);
    const int16_t ref = open_resource_file_path(file, fsRdWrPerm);
    ASSERT_GE(ref, 0);
    ResourceFile& prefs = ContentsManager::Instance()->prefsFile;
    const int16_t saved = prefs.GetRefNum();
    prefs.SetRefNum(ref, false);
    const uint8_t before = auto_build_brush;
    // Two toggles bring the preference back to its starting value, and the file is checked after
    // each, so both values are seen on disk.
    for (int round = 0; round < 2; ++round) {
        toggle_auto_build_brush();
        const int16_t previous = get_current_resource_file();
        set_current_resource_file(ref);
        Handle h = get_current_file_resource(four_cc("PTRP"), 2);
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(get_handle_size(h), int32_t(general_prefs_size));
        EXPECT_EQ(uint8_t((*h)[prefs_offset::build_dabs_at_once]), auto_build_brush) << round;
        // Releasing the record makes the next round fetch it anew instead of finding the block
        // still in memory.
        release_resource(h);
        set_current_resource_file(previous);
    }
    EXPECT_EQ(auto_build_brush, before);
    prefs.SetRefNum(saved, false);
    close_resource_file(ref);
}

} // namespace
