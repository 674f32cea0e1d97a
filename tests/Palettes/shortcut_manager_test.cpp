// The shortcut manager's least form: tables of shortcut values, the smallest value shown for a command,
// the first binding of a value kept, command records by GUID and by their 32-bit reference, and the key
// text of a value.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Base/command_guids.h"
#include "CommandRegistry/guid_commands.h"
#include "Palettes/shortcut_manager.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

class ShortcutManagerTest : public ::testing::Test {
  protected:
    void TearDown() override { get_shortcut_manager().DeleteTables(); }
};

TEST_F(ShortcutManagerTest, TablesBindValuesToCommands) {
    ShortcutManager& m = get_shortcut_manager();
    m.CreateTable("first");
    add_shortcut(kShortcutCommandBit | 'q', kGuidFileQuit);
    add_shortcut(kShortcutCommandBit | 'q', "00000000-0000-0000-0000-000000000001"); // bound already: dropped
    add_shortcut(0x7A10, kGuidFileQuit);                                             // F1, smaller
    add_shortcut(5, nullptr);
    EXPECT_EQ(find_shortcut_for_command(kGuidFileQuit), 0x7A10u);
    EXPECT_EQ(find_shortcut_for_command("c5895746-b677-4428-8659-8b7a22e2ab58"), 0u);
    EXPECT_EQ(lookup_shortcut(kShortcutCommandBit | 'q'), command_handler_of_guid(kGuidFileQuit));
    EXPECT_NE(lookup_shortcut(kShortcutCommandBit | 'q'), nullptr);
    EXPECT_EQ(lookup_shortcut(kShortcutCommandBit | 'Q'), nullptr);
    EXPECT_EQ(lookup_shortcut(5), nullptr);

    m.CreateTable("second");
    EXPECT_EQ(find_shortcut_for_command(kGuidFileQuit), 0u);
    m.SelectTable("first");
    EXPECT_EQ(find_shortcut_for_command(kGuidFileQuit), 0x7A10u);
    // An ID without a table leaves none current: nothing is found or bound.
    m.SelectTable("third");
    add_shortcut('a', kGuidFileQuit);
    EXPECT_EQ(find_shortcut_for_command(kGuidFileQuit), 0u);
    EXPECT_EQ(lookup_shortcut(kShortcutCommandBit | 'q'), nullptr);
}

TEST_F(ShortcutManagerTest, CommandRecordsByGuidAndReference) {
    // Records live until the process ends: each run adds them under a GUID of its own.
    static long long runs = 0;
    char text[48];
    std::snprintf(text, sizeof text, "11111111-2222-3333-4444-%012lld", 555555555555LL + runs++);
    const std::string guid = text;
    auto* first = new CommandItemData{guid, ""};
    auto* second = new CommandItemData{guid, "bar"};
    add_command_item_data(first);
    add_command_item_data(second);
    add_command_item_data(nullptr);
    EXPECT_EQ(find_command_by_guid(guid), first);
    EXPECT_EQ(find_command_by_guid(guid.substr(0, guid.size() - 1)), nullptr);
    const uint32_t ref = command_item_reference(first);
    EXPECT_NE(ref, 0u);
    EXPECT_EQ(command_item_of_reference(ref), first);
    EXPECT_EQ(command_item_of_reference(command_item_reference(second)), second);
    EXPECT_EQ(command_item_reference(nullptr), 0u);
    CommandItemData foreign{"x", ""};
    EXPECT_EQ(command_item_reference(&foreign), 0u);
    EXPECT_EQ(command_item_of_reference(0), nullptr);
    EXPECT_EQ(command_item_of_reference(0xFFFFFFFF), nullptr);
}

TEST(KeyGlyphText, CharactersUpperCasedNamedKeysFromTheStringList) {
    const int16_t ref =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_GT(ref, 0);
    struct row {
        uint32_t value;
        const char* text;
    };
    const row rows[] = {
        {kShortcutCommandBit | 'a', "A"},
        {'A', "A"},
        {kShortcutShiftBit | '1', "1"},
        {kShortcutCommandBit | 0x7A10, "F1"},
        {0x6910, "F13"},
        {0x3120, "Space"},
        {0x757F, "Del"},
        {0x5510, ""}, // a key code without a text
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.value);
        unsigned char out[32] = {9, 'x'};
        key_glyph_text(r.value, out);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), r.text);
    }
    close_resource_file(ref);
}

} // namespace
