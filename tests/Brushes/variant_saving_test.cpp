// Saving the current variant under a name, deleting a variant's user files, the category icon from the
// current document, the variant menu, and the name dialog answered by typed keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "Base/current_document.h"
#include "Brushes/brush_commands.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/current_variant.h"
#include "Brushes/variant_saving.h"
#include "support/dialog_fixture.h"
#include "Pictures/picture.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/playback_state.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Tollix/tollix_file.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/brush_library_fixture.h"
#include "support/engine_test_setup.h"
#include "support/fake_brush_plugin.h"
#include "support/saved_globals.h"

namespace fs = std::filesystem;
using brushtest::pname;

namespace {

// Saves and deletes variants as real files, then looks at the folders, the selector and the
// globals to see what happened. Definitions and thumbnails go to the user folder under the
// variant's name, the user copy of an edited variant goes there with a c_ prefix, and the program
// folder gets nothing. The tests work through current_variant and brush_library_state, which
// saving and deleting change, so a name needed later is read before the call. Alerts are silenced,
// so a question shows as a higher beep_count. For the name dialog, the keys are queued before it
// is opened.
class VariantSaving : public brushtest::LibraryTest {};

TEST_F(VariantSaving, SaveAsWritesTheDefinitionAndBothThumbnailsThatTheSelectorShows) {
    const std::string loaded = pstring_text(brush_library_state.loaded_variant_name);
    const float radius = current_variant.radius;
    // The edit has two places to arrive: the new variant, which becomes current with the larger
    // radius, and the c_ copy of the variant that was loaded before.
    current_variant.radius = radius + 6;
    const std::vector<uint8_t> name = pname("My Test Brush");
    ASSERT_TRUE(save_variant_as(name.data(), false, true));
    const std::string folder = category_folder(user_);
    for (const char* ext : {".xml", ".nib", ".stk"})
        EXPECT_TRUE(fs::is_regular_file(folder + "My Test Brush" + ext)) << ext;
    EXPECT_TRUE(files_ending(program_ + "Brushes/", "My Test Brush.xml").empty());
    // The selector lists it with its pictures and has made it the current variant.
    const std::vector<std::string> names = variant_names();
    EXPECT_NE(std::find(names.begin(), names.end(), "My Test Brush"), names.end());
    CVariantSelector* selector = get_variant_selector();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(pstring_text(selector->GetItemName(selector->Current())), "My Test Brush");
    const CVariantSelector::CVariantCellInfo* item = selector->Item(selector->Current());
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->thumbnail, nullptr);
    EXPECT_NE(item->preview, nullptr);
    EXPECT_FLOAT_EQ(current_variant.radius, radius + 6);
    // The variant that was loaded keeps the changed size as its user copy.
    EXPECT_TRUE(fs::exists(folder + "c_" + loaded + ".xml"));
}

TEST_F(VariantSaving, SavingPacksTheBrushPlugInsStateIntoTheWrittenVariant) {
    const fakebrush::registered<1> plugin{"Packing Dabs", 100,
                                          brush_plugin_gives_dabs | brush_plugin_keeps_state};
    // Destruction runs in reverse order of declaration: unlock first selects pen_opacity while the
    // plug-in is still registered, then kept puts current_variant back, and plugin goes last.
    // Moving these declarations would change that order.
    saved_globals kept(current_variant);
    // The plug-in is let go before it leaves the host's list, whatever the test found.
    struct unlock_at_end {
        ~unlock_at_end() {
            current_variant.pen_type = pen_opacity;
            select_brush_plugin();
        }
    } unlock;
    fakebrush::plugins() = fakebrush::behaviour{};
    fakebrush::plugins().packed = "state of the saved brush";
    // The variant names the plug-in, which nothing has locked yet: storing it locks the plug-in first.
    current_variant.pen_type = 100;
    // Cleared so that finding the flag in the written file shows that saving set it.
    current_variant.pen_control_flags &= ~pen_control_plugin_brush;
    const std::vector<uint8_t> name = pname("Plug-in Brush");
    ASSERT_TRUE(save_variant_as(name.data(), false, true));
    BrushVariant written;
    ASSERT_TRUE(load_saved_variant_file(name.data(), &written));
    EXPECT_TRUE(written.pen_control_flags & pen_control_plugin_brush);
    EXPECT_EQ(fakebrush::state_text(written.identifier), "Packing Dabs");
    EXPECT_EQ(fakebrush::state_text(written.private_data), "state of the saved brush");
    const std::vector<std::string> sent = fakebrush::selectors();
    EXPECT_NE(std::find(sent.begin(), sent.end(), kSelectorBrushPack), sent.end());
}

TEST_F(VariantSaving, SavingUnderAShippedNameAsksNothingAndTheUserFileTakesPrecedence) {
    ASSERT_NO_FATAL_FAILURE(use_roomy_category());
    CVariantSelector* selector = get_variant_selector();
    ASSERT_GE(selector->Count(), 2);
    const std::string shipped = pstring_text(selector->GetItemName(1));
    // Silenced alerts beep: no beep, no question.
    const uint32_t beeps = beep_count();
    current_variant.radius = 33.0f;
    ASSERT_TRUE(save_variant_as(pname(shipped).data(), false, true));
    EXPECT_EQ(beep_count(), beeps);
    EXPECT_TRUE(fs::exists(category_folder(user_) + shipped + ".xml"));
    BrushVariant read;
    ASSERT_TRUE(load_saved_variant_file(pname(shipped).data(), &read));
    // The shipped definition has the same name, so reading 33 back shows that the user's file was
    // the one read.
    EXPECT_FLOAT_EQ(read.radius, 33.0f);
    // A second save of that name asks first; silenced, the alert takes its first button: replace.
    current_variant.radius = 44.0f;
    ASSERT_TRUE(save_variant_as(pname(shipped).data(), false, true));
    EXPECT_GT(beep_count(), beeps);
    ASSERT_TRUE(load_saved_variant_file(pname(shipped).data(), &read));
    EXPECT_FLOAT_EQ(read.radius, 44.0f);
}

TEST_F(VariantSaving, DeletingAShippedVariantRemovesOnlyTheUserFilesAndKeepsItListed) {
    CVariantSelector* selector = get_variant_selector();
    const int16_t count = selector->Count();
    const std::string name = pstring_text(selector->GetItemName(selector->Current()));
    const std::string folder = category_folder(user_);
    // A user copy and thumbnails of the shipped variant, no user definition.
    current_variant.radius += 5;
    ASSERT_TRUE(save_variant_user_copy());
    write_nib_thumbnail(pname(name).data());
    write_stroke_thumbnail(pname(name).data());
    ASSERT_TRUE(fs::exists(folder + "c_" + name + ".xml"));
    ASSERT_TRUE(fs::exists(folder + name + ".nib"));
    const uint32_t beeps = beep_count();
    // The result is nonzero although the variant stays listed: without a user definition there is
    // nothing to confirm, and the user copy and thumbnails simply go.
    EXPECT_NE(delete_current_variant(true), 0);
    EXPECT_EQ(beep_count(), beeps) << "nothing to ask without a user definition";
    for (const std::string& file : {"c_" + name + ".xml", name + ".nib", name + ".stk"})
        EXPECT_FALSE(fs::exists(folder + file)) << file;
    EXPECT_TRUE(fs::exists(category_folder(program_) + name + ".xml"));
    EXPECT_EQ(get_variant_selector()->Count(), count);
}

// Delete Variant is offered for a variant that has a file of its own, saved by the user, and only then: a
// shipped variant's file is the program's, which deleting never touches.
TEST_F(VariantSaving, DeleteVariantIsOfferedWhileTheCurrentVariantHasAFile) {
    const std::string shipped = pstring_text(brush_library_state.variant_name);
    ASSERT_FALSE(shipped.empty());
    ASSERT_TRUE(save_variant_as(pname("Kept Here").data(), false, false));
    struct row {
        std::string variant;
        bool missing;
    };
    // Only a definition in the user folder counts: the shipped variant has a file in the program
    // folder and is still reported as missing, as are a name never saved and an empty name.
    const row rows[] = {{shipped, true}, {"Kept Here", false}, {"Never Saved", true}, {"", true}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.variant);
        const std::vector<uint8_t> name = pname(r.variant);
        // The name is put straight into the state, past the selector. The copy takes the full size
        // of the field, so the buffer from pname must be at least that long.
        std::memcpy(brush_library_state.variant_name, name.data(), sizeof brush_library_state.variant_name);
        EXPECT_EQ(variant_file_missing(), r.missing);
    }
}

TEST_F(VariantSaving, DeletingASavedVariantAsksAndRemovesItFromTheList) {
    ASSERT_TRUE(save_variant_as(pname("Gone Soon").data(), false, false));
    std::vector<std::string> names = variant_names();
    ASSERT_NE(std::find(names.begin(), names.end(), "Gone Soon"), names.end());
    // delete_current_variant takes no name, so it must be certain that the save made this variant
    // current; otherwise another one would be deleted.
    ASSERT_EQ(pstring_text(brush_library_state.variant_name), "Gone Soon");
    // Silenced, the alert answers with its first button: delete.
    EXPECT_NE(delete_current_variant(true), 0);
    EXPECT_FALSE(fs::exists(category_folder(user_) + "Gone Soon.xml"));
    names = variant_names();
    EXPECT_EQ(std::find(names.begin(), names.end(), "Gone Soon"), names.end());
    EXPECT_NE(pstring_text(brush_library_state.variant_name), "Gone Soon");
}

TEST_F(VariantSaving, WhileAScriptPlaysNoUserCopyIsWritten) {
    const std::string name = pstring_text(brush_library_state.loaded_variant_name);
    current_variant.radius += 7;
    playing = 1;
    // The result is held so that playing is back to 0 before anything is checked. True comes back
    // although no file is written, so it does not mean that a copy exists.
    const bool kept = save_variant_user_copy();
    playing = 0;
    EXPECT_TRUE(kept);
    EXPECT_FALSE(fs::exists(category_folder(user_) + "c_" + name + ".xml"));
    // The same edit is still there to be saved, so the file that now appears shows that playback
    // alone held it back.
    ASSERT_TRUE(save_variant_user_copy());
    EXPECT_TRUE(fs::exists(category_folder(user_) + "c_" + name + ".xml"));
}

TEST_F(VariantSaving, NamesThatLeaveTheUserFolderWriteNothing) {
    // The control character is written in two literals because b is a hex digit: joined, the b
    // would be read as part of the escape.
    for (const char* bad : {"..", "",
                            "a\x01"
                            "b"}) {
        EXPECT_FALSE(save_variant_as(pname(bad).data(), false, false)) << bad;
    }
    // A '/' becomes '-': one file in the category folder, nothing above it.
    ASSERT_TRUE(save_variant_as(pname("../up").data(), false, false));
    EXPECT_TRUE(fs::exists(category_folder(user_) + "..-up.xml"));
    // The suffix matches ..-up.xml too, so exactly one hit means that no separate up.xml was
    // written beside it.
    EXPECT_TRUE(files_ending(user_ + "Brushes/Gessary Brushes/", "up.xml").size() == 1);
    EXPECT_FALSE(fs::exists(user_ + "Brushes/up.xml"));
}

TEST_F(VariantSaving, TheVariantMenuListsEachNameOnceAfterTheItemsBefore) {
    const std::vector<std::string> listed = variant_names();
    ASSERT_FALSE(listed.empty());
    // A user file of a shipped variant: one name in both folders.
    ASSERT_TRUE(save_variant_as(pname(listed[0]).data(), false, false));
    MenuHandle menu = create_menu(4711, reinterpret_cast<const unsigned char*>("\x08Variants"));
    ASSERT_NE(menu, nullptr);
    // The first byte is the length, 5. The literal is split because F is a hex digit and would
    // otherwise be taken into the escape.
    append_menu(menu, reinterpret_cast<const unsigned char*>("\x05"
                                                             "First"));
    fill_variant_menu(menu, 1);
    // Menu items count from 1 and First is item 1, so listed[0] is item 2 and the total is one
    // more than the names.
    EXPECT_EQ(count_menu_items(menu), int16_t(1 + listed.size()));
    for (size_t i = 0; i < listed.size(); ++i) {
        Str255 text{};
        get_menu_item_text(menu, int16_t(2 + i), text);
        EXPECT_EQ(pstring_text(text), listed[i]);
        EXPECT_TRUE(is_menu_item_enabled(menu, int16_t(2 + i))) << listed[i];
    }
    remove_menu(menu);
    free_menu(menu);
}

TEST_F(VariantSaving, ACategoryIconOfAOnePixelAreaIsScaledUp) {
    ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("category-icon"));
    canvas* c = new_canvas(1, 1, nullptr, 0x3366CC, false);
    ASSERT_NE(c, nullptr);
    saved_globals document{current_canvas};
    current_canvas = c;
    const std::vector<uint8_t> category = pname("Made Here");
    EXPECT_TRUE(make_category_icon(category.data()));
    // The document pointer is put back before the canvas is disposed of, so that current_canvas is
    // not left pointing to a layer that is gone.
    document.put_back();
    dispose_layer(c);
    const std::string icon = user_ + "Brushes/Gessary Brushes/Made Here.jpg";
    ASSERT_TRUE(fs::exists(icon));
    EXPECT_TRUE(fs::is_directory(user_ + "Brushes/Gessary Brushes/Made Here"));
    TQXString1023 path;
    path.Append(icon.c_str());
    Handle pixels = nullptr;
    int32_t width = 0, height = 0;
    ASSERT_EQ(read_pixels_jpeg(path, &pixels, &width, &height, false), 0);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 30);
    // Row 15, column 15 is index 465, in the middle of the 30 x 30 icon. JPEG is lossy, so red
    // 0x33 and blue 0xCC may each be off by up to 12.
    const uint32_t p = reinterpret_cast<uint32_t*>(*pixels)[15 * 30 + 15];
    EXPECT_NEAR(int((p >> 16) & 0xFF), 0x33, 12);
    EXPECT_NEAR(int(p & 0xFF), 0xCC, 12);
    free_handle(pixels);
    // No document: no icon.
    document.keep(current_canvas);
    current_canvas = nullptr;
    EXPECT_FALSE(make_category_icon(pname("Other").data()));
}

// Answers the name dialog from queued keys. The base is set up first and torn down last, and
// alerts are silenced only in between, so the setting does not stay on for later tests.
struct BrushNameDialog : DialogFixture {
    void SetUp() override {
        DialogFixture::SetUp();
        load_standard_dialog_filter();
        ASSERT_NO_FATAL_FAILURE(open_program_resources());
        set_alerts_silenced(true);
    }
    void TearDown() override {
        set_alerts_silenced(false);
        DialogFixture::TearDown();
    }
};

TEST_F(BrushNameDialog, TypedNamesAreTakenWithSlashesTurnedAndLongOnesRefused) {
    struct row {
        const char* what;
        std::string typed; // then Return
        bool escape;
        bool chosen;
        const char* name;
    } rows[] = {
        {"a name replaces the offered one", "Dry Ink", false, true, "Dry Ink"},
        {"a slash becomes a dash", "", false, true, "A-B"},
        {"escape cancels", "", true, false, "Offered"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The row that types nothing and does not escape offers A/B, so Return accepts the offered
        // name and the slash in it has to be turned: A-B. The other rows start from Offered, which
        // is replaced by Dry Ink in one and left as it was by escape in the other.
        std::vector<uint8_t> name = pname(r.typed.empty() && !r.escape ? "A/B" : "Offered");
        if (r.escape) {
            dialog_input::press_escape();
        } else {
            if (!r.typed.empty()) dialog_input::type_text(r.typed);
            dialog_input::press_return();
        }
        EXPECT_EQ(ask_brush_name(name.data()), r.chosen);
        EXPECT_EQ(pstring_text(name.data()), r.name);
    }
    // 24 characters: OK is dimmed, Return takes nothing and the dialog stays; then a shorter name is taken.
    std::vector<uint8_t> name = pname("x");
    dialog_input::type_text(std::string(24, 'a'));
    dialog_input::press_return();
    // Typing replaces the offered x, so 24 letters stand in the field and 24 backspaces empty it.
    // One fewer would leave an a in front of short.
    for (int i = 0; i < 24; ++i)
        dialog_input::press_key(VK_BACK, 8);
    dialog_input::type_text("short");
    dialog_input::press_return();
    // One call covers both Returns: had the first closed the dialog, the name would not be short.
    EXPECT_TRUE(ask_brush_name(name.data()));
    EXPECT_EQ(pstring_text(name.data()), "short");
}

} // namespace
