// Choosing brushes from the shipped library through the selectors: start-up opens the library, a choice
// in the variant selector makes the variant current and records it, a changed variant is kept as a user
// copy in the user's folder only, and restoring brings the shipped settings back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Base/suite_changes.h"
#include "Base/general_prefs.h"
#include "Brushes/brush_commands.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_library_startup.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/brush_variant.h"
#include "Brushes/current_variant.h"
#include "Brushes/preferred_brush_library.h"
#include "Brushes/variant_menu_items.h"
#include "Controls/alerts.h"
#include "Palettes/custom_palette_commands.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/script_session.h"
#include "WetMedia/script_library_refnum.h"
#include "Platform/Tollix/tollix_file.h"
#include "Scripts/script_token.h"
#include "support/shipped_library.h"

namespace fs = std::filesystem;

namespace {

// The shipped library as start-up opens it (the step of start-up that opens the brush library).
class BrushChoiceTest : public shipped_library_test {
  protected:
    // The root must end in a slash, and so does the result. The category is read from the library
    // state at the moment of the call, so a path for one category has to be built while that
    // category is current.
    std::string category_folder(const std::string& root) {
        return root + "Brushes/Gessary Brushes/" + pstring_text(brush_library_state.category_name) + "/";
    }

    // Every user copy under a folder.
    static std::vector<std::string> user_copies(const std::string& folder) {
        // A user copy is recognised by a file name that starts with "c_"; asking rfind for
        // position 0 tests just the start of the name. The iterator throws when the folder does
        // not exist.
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().filename().string().rfind("c_", 0) == 0) found.push_back(entry.path().string());
        return found;
    }

    // Makes the category with the most variants current through the category selector.
    void use_roomy_category() {
        CBrushSelector* categories = get_brush_selector();
        // An ASSERT in a helper returns from the helper only, so a test that calls it goes on
        // after the failure is recorded.
        ASSERT_NE(categories, nullptr);
        int16_t best = 0;
        size_t most = 0;
        for (int16_t i = 0; i < categories->Count(); ++i) {
            size_t n = 0;
            const std::string folder =
                program_ + "Brushes/Gessary Brushes/" + pstring_text(categories->GetItemName(i)) + "/";
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().extension() == ".xml") ++n;
            // The strict comparison keeps the first category when several hold the same number of
            // variants, which makes the choice stable for a given selector order.
            if (n > most) {
                most = n;
                best = i;
            }
        }
        // Choosing takes two steps: SetCurrentItem picks the item in the list and CommitChoice
        // carries the choice through to the library.
        ASSERT_TRUE(categories->SetCurrentItem(best));
        categories->CommitChoice();
        // Tests that use this category switch between items 0 and 1, so it needs at least two
        // variants.
        ASSERT_GE(variant_count(), 2);
    }

    // Takes the selector's position, which counts from 0, while brush_library_state.variant_index
    // counts from 1.
    void choose_variant(int16_t item) {
        CVariantSelector* selector = get_variant_selector();
        ASSERT_NE(selector, nullptr);
        ASSERT_TRUE(selector->SetCurrentItem(item));
        selector->CommitChoice();
    }
};

TEST_F(BrushChoiceTest, StartUpOpensTheShippedLibraryAndMakesAVariantCurrent) {
    EXPECT_EQ(pstring_text(brush_library_state.library_name), "Gessary Brushes");
    CBrushSelector* categories = get_brush_selector();
    ASSERT_NE(categories, nullptr);
    EXPECT_GE(categories->Count(), 8);
    // Every category item has its 30 x 30 icon and names a folder of the library.
    for (int16_t i = 0; i < categories->Count(); ++i) {
        EXPECT_NE(categories->GetItemData(i), nullptr);
        EXPECT_TRUE(fs::is_directory(program_ + "Brushes/Gessary Brushes/" +
                                     pstring_text(categories->GetItemName(i))));
    }
    CVariantSelector* variants = get_variant_selector();
    ASSERT_NE(variants, nullptr);
    ASSERT_GT(variants->Count(), 0);
    EXPECT_EQ(pstring_text(variants->Category()), pstring_text(brush_library_state.category_name));
    // Version 0 is what an empty record carries, so this shows that a variant was really loaded.
    EXPECT_NE(current_variant.version_number, 0);
    EXPECT_EQ(pstring_text(current_variant.variant_name),
              pstring_text(variants->GetItemName(variants->Current())));
    // Item 0 of the selector is variant_index 1.
    EXPECT_EQ(brush_library_state.variant_index, variants->Current() + 1);
    // Nibs and stroke previews of the shipped variants were read, none written.
    for (int16_t i = 0; i < variants->Count(); ++i) {
        EXPECT_NE(variants->Item(i)->thumbnail, nullptr) << pstring_text(variants->GetItemName(i));
        EXPECT_NE(variants->Item(i)->preview, nullptr) << pstring_text(variants->GetItemName(i));
    }
    // The user's folder would hold a .nib file for the current variant if opening the library had
    // written one.
    EXPECT_FALSE(fs::exists(category_folder(user_) + pstring_text(current_variant.variant_name) + ".nib"));
}

TEST_F(BrushChoiceTest, AMissingPreferredLibraryFallsBackToTheDefault) {
    // The fixture has already opened the library, so the selectors are freed and the state is
    // zeroed to make the next open start from nothing.
    free_variant_selector();
    free_brush_selector();
    std::memset(&brush_library_state, 0, sizeof brush_library_state);
    general_prefs.set_library_name(prefs_offset::brush_library, "Nowhere Brushes");
    EXPECT_TRUE(open_current_brush_file());
    EXPECT_EQ(pstring_text(brush_library_state.library_name), "Gessary Brushes");
    // Without any library start-up goes on with the built-in variant and empty selectors.
    free_variant_selector();
    free_brush_selector();
    std::memset(&brush_library_state, 0, sizeof brush_library_state);
    // The program root now points at the test's base folder instead of the shipped one, so neither
    // the preferred nor the default library is found there.
    set_brush_roots_for_testing(base_ + "/", user_);
    EXPECT_TRUE(open_current_brush_file());
    // Names are stored with their length in the first byte, so a zero there is an empty name.
    // Opening still returns true, so the caller can't tell from the result whether a library was
    // found.
    EXPECT_EQ(brush_library_state.library_name[0], 0);
    EXPECT_EQ(variant_count(), 0);
}

TEST_F(BrushChoiceTest, ChoosingInTheVariantSelectorMakesItCurrentAndRecordsIt) {
    use_roomy_category();
    CVariantSelector* variants = get_variant_selector();
    // Picks 0 or 1, whichever is not current, so that the commit is a real change of variant.
    const int16_t other = variants->Current() == 0 ? 1 : 0;
    const std::string name = pstring_text(variants->GetItemName(other));

    // A recording into a scripts file of the test's own.
    const std::string scripts = base_ + "/Scripts.rsr";
    ASSERT_EQ(create_resource_file_path(scripts, 0x72737263, 0x52555649), noErr);
    const int16_t scripts_ref = open_resource_file_path(scripts, 3);
    ASSERT_GE(scripts_ref, 0);
    // The session is created in the current script library, so the file has to be opened and
    // registered before create_session.
    set_script_library_refnum(scripts_ref);
    script_session* recorder = create_session(session_kind_resource_chain, chain_kind_script);
    ASSERT_NE(recorder, nullptr);
    // The flag makes this session the active recorder, and it has to be set before the choice for
    // the token to land in it.
    recorder->flags |= session_active_recorder;
    // The result is dropped on purpose: changes noted during start-up and the category choice must
    // not count as coming from the choice below.
    take_suite_changes();
    choose_variant(other);
    EXPECT_EQ(take_suite_changes() & kSuiteVariantChanged, kSuiteVariantChanged)
        << "suite plug-ins hear of it";
    // The data is reached through a pointer to a pointer, and cursor is the number of bytes
    // written so far. Copying them now lets the checks run after recording has been switched off.
    const std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(*recorder->data),
                                     reinterpret_cast<uint8_t*>(*recorder->data) + recorder->cursor);
    recorder->flags &= uint16_t(~session_active_recorder);

    EXPECT_EQ(pstring_text(current_variant.variant_name), name);
    EXPECT_EQ(pstring_text(brush_library_state.variant_name), name);
    EXPECT_EQ(pstring_text(brush_library_state.loaded_variant_name), name);
    // The library state counts from 1 and current_variant_index() from 0, so the same variant
    // appears as other + 1 and as other.
    EXPECT_EQ(brush_library_state.variant_index, other + 1);
    EXPECT_EQ(current_variant_index(), other);
    // The category remembers its variant for the next time it is chosen.
    uint8_t stored[32] = {};
    ASSERT_TRUE(read_category_data_file(brush_library_state.category_name, stored));
    EXPECT_EQ(pstring_text(stored), name);

    // The "variant" token: opcode 4, its length, then the three names each padded to an even size.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ((bytes[0] << 8) | bytes[1], opcode_variant);
    // The length is big-endian and includes the 8-byte header, so the names run from byte 8 up to
    // it.
    const uint32_t length = (uint32_t(bytes[4]) << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7];
    ASSERT_LE(length, bytes.size());
    std::vector<std::string> names;
    for (size_t at = 8; at < length;) {
        const uint8_t n = bytes[at];
        names.emplace_back(reinterpret_cast<const char*>(&bytes[at + 1]), n);
        // Steps over the length byte and the characters, rounded up to an even size. A name of 4
        // takes 5 bytes and moves on by 6, and a name of 5 takes 6 and also moves on by 6.
        at += (n + 2u) & ~1u;
    }
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1], pstring_text(brush_library_state.category_name));
    EXPECT_EQ(names[2], name);
    // The session goes first, then the script library number is reset, and the file is closed
    // last, so nothing still refers to the file when it closes.
    EXPECT_EQ(dispose_session(recorder), noErr);
    set_script_library_refnum(-1);
    close_resource_file(scripts_ref);
}

TEST_F(BrushChoiceTest, PositionsOutsideTheListChangeNothing) {
    const int16_t index = brush_library_state.variant_index;
    const std::string name = pstring_text(current_variant.variant_name);
    // Positions given to select_variant count from 1, so 0 is already outside the list, and so is
    // one more than the count.
    for (int16_t n : {int16_t(0), int16_t(-1), int16_t(variant_count() + 1)}) {
        EXPECT_FALSE(select_variant(n)) << n;
        EXPECT_EQ(brush_library_state.variant_index, index);
        EXPECT_EQ(pstring_text(current_variant.variant_name), name);
    }
}

TEST_F(BrushChoiceTest, AChangedSizeIsKeptAsAUserCopyAndRestoreBringsTheShippedSettingsBack) {
    use_roomy_category();
    choose_variant(0);
    const std::string first = pstring_text(current_variant.variant_name);
    const float shipped = current_variant.radius;
    // Differs from the shipped size for every radius that is not negative. Writing the field
    // directly is enough, as no call is made to mark the variant as changed.
    current_variant.radius = shipped * 2 + 1;
    // Leaving a changed variant is what writes its user copy, so the file is looked for only after
    // this choice.
    choose_variant(1);

    const std::string copy = category_folder(user_) + "c_" + first + ".xml";
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(user_copies(user_).size(), 1u);
    // The shipped folder must stay as it was: changes go under the user's root and never beside
    // the shipped files.
    EXPECT_TRUE(user_copies(program_ + "Brushes/").empty());
    // Choosing the second variant unchanged wrote nothing for it.
    EXPECT_FALSE(
        fs::exists(category_folder(user_) + "c_" + pstring_text(current_variant.variant_name) + ".xml"));

    // Choosing the first again brings the user's size.
    choose_variant(0);
    EXPECT_FLOAT_EQ(current_variant.radius, shipped * 2 + 1);

    // Zero restores the current variant alone. Besides deleting the copy, it reloads the settings,
    // so the radius is back without choosing the variant again.
    EXPECT_TRUE(restore_default_variant(0));
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FLOAT_EQ(current_variant.radius, shipped);
    EXPECT_EQ(pstring_text(current_variant.variant_name), first);
}

TEST_F(BrushChoiceTest, RestoringOneVariantKeepsAVariantTheUserSavedUnderItsOwnName) {
    use_roomy_category();
    choose_variant(0);
    const std::string first = pstring_text(current_variant.variant_name);
    const std::string own = category_folder(user_) + first + ".xml";
    // A variant of the user's own beside the shipped one, larger.
    BrushVariant mine = current_variant;
    // Three sizes are in play from here. If the shipped radius were 10, the user's own variant
    // would have 15 and the changed copy 18, so each radius read below tells which file it came
    // from.
    mine.radius = current_variant.radius + 5;
    const float own_radius = mine.radius;
    TQXString1023 path;
    // With kUserRoot the path has the plain variant name and not the "c_" prefix, so the file
    // written is a variant of its own and no user copy.
    ASSERT_TRUE(variant_file_path(brush_library_state.library_name, brush_library_state.category_name,
                                  current_variant.variant_name, path, kUserRoot));
    ASSERT_TRUE(write_variant_file(&mine, path));
    current_variant.radius = own_radius + 3;
    // Going to another variant and back writes the changed copy and reads it again. The larger
    // size shows that the copy wins over the user's own file.
    choose_variant(1);
    choose_variant(0);
    EXPECT_FLOAT_EQ(current_variant.radius, own_radius + 3);
    EXPECT_TRUE(restore_default_variant(0));
    EXPECT_TRUE(fs::exists(own));
    // Restoring takes away the copy's settings only. The next file in line is the user's own
    // variant, so its size returns and not the shipped one.
    EXPECT_FLOAT_EQ(current_variant.radius, own_radius);
}

TEST_F(BrushChoiceTest, RestoringEveryVariantRemovesTheUserCopiesOfEveryCategory) {
    CBrushSelector* categories = get_brush_selector();
    ASSERT_GE(categories->Count(), 2);
    for (int16_t c = 0; c < 2; ++c) {
        ASSERT_TRUE(categories->SetCurrentItem(c));
        categories->CommitChoice();
        EXPECT_EQ(pstring_text(brush_library_state.category_name), pstring_text(categories->GetItemName(c)));
        EXPECT_EQ(pstring_text(get_variant_selector()->Category()), pstring_text(categories->GetItemName(c)));
        // Each pass changes whatever variant is current after the category choice, so both
        // categories end up with something to restore.
        current_variant.radius += 4;
        choose_variant(0);
    }
    // The last change is kept when the category changes.
    current_variant.radius += 4;
    ASSERT_TRUE(categories->SetCurrentItem(0));
    categories->CommitChoice();
    // At least one copy comes from each of the two categories, which is what makes the restore
    // below reach beyond the current category.
    EXPECT_GE(user_copies(user_).size(), 2u);

    // The alert's first button (alerts are silenced) confirms.
    EXPECT_TRUE(restore_default_variant(0x800));
    EXPECT_TRUE(user_copies(user_).empty());
    // The restore deletes files of the variant in use as well, so a loaded variant has to remain
    // current afterwards.
    EXPECT_NE(current_variant.version_number, 0);
}

TEST_F(BrushChoiceTest, ACategoryTheSelectorDoesNotHoldIsRefused) {
    const std::string category = pstring_text(brush_library_state.category_name);
    // An empty name and ".." could both still lead to an existing folder if they were joined to a
    // path. The name has to match an item of the selector instead.
    for (const char* name : {"", "..", "No Such Category"}) {
        uint8_t p[64] = {};
        // The first byte holds the length. For the empty name it is 0, and the memcpy then copies
        // nothing.
        p[0] = uint8_t(std::strlen(name));
        std::memcpy(p + 1, name, p[0]);
        EXPECT_FALSE(select_category_by_name(p)) << name;
        EXPECT_EQ(pstring_text(brush_library_state.category_name), category);
    }
}

TEST_F(BrushChoiceTest, PlayingRestoreCurrentVariantRereadsTheVariantFromItsFiles) {
    const float shipped = current_variant.radius;
    current_variant.radius = shipped + 7;
    // The command has no payload, so its token is exactly as long as the header.
    script_token token{opcode_restore_current_variant, 0, kScriptTokenHeaderSize};
    EXPECT_TRUE(restore_current_variant_command(3, nullptr, &token, nullptr, 0));
    EXPECT_FLOAT_EQ(current_variant.radius, shipped);
    // A token with a payload is no restore command.
    current_variant.radius = shipped + 7;
    token.length = kScriptTokenHeaderSize + 2;
    EXPECT_FALSE(restore_current_variant_command(3, nullptr, &token, nullptr, 0));
    EXPECT_FLOAT_EQ(current_variant.radius, shipped + 7);
}

TEST_F(BrushChoiceTest, VariantsChosenByTheirNames) {
    // Builds a name with its length in the first byte. The length has to fit in that byte, and the
    // 256 bytes have room for the longest such name, 255 characters.
    auto pname = [](const std::string& text) {
        std::vector<uint8_t> p(256, 0);
        p[0] = uint8_t(text.size());
        std::memcpy(p.data() + 1, text.data(), text.size());
        return p;
    };
    const std::vector<uint8_t> library = pname("Gessary Brushes");
    std::vector<uint8_t> category = pname("Blenders");
    std::vector<uint8_t> variant = pname("Soft Blender");
    EXPECT_TRUE(load_variant_by_names(library.data(), category.data(), variant.data(), true));
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Blenders");
    EXPECT_EQ(pstring_text(current_variant.variant_name), "Soft Blender");

    // Each case spoils one of the three names and keeps the other two valid, so a refusal can be
    // put down to that one name.
    struct bad {
        const char* library;
        const char* category;
        const char* variant;
    };
    for (const bad& b :
         {bad{"../../Elsewhere", "Blenders", "Soft Blender"}, bad{"", "Blenders", "Soft Blender"},
          bad{"Gessary Brushes", "No Such Category", "Soft Blender"},
          bad{"Gessary Brushes", "Blenders", "No Such Variant"}}) {
        SCOPED_TRACE(std::string(b.library) + "/" + b.category + "/" + b.variant);
        // The vectors are named because the call takes raw pointers into them, and they must stay
        // alive until it returns.
        std::vector<uint8_t> lib = pname(b.library), cat = pname(b.category), var = pname(b.variant);
        EXPECT_FALSE(load_variant_by_names(lib.data(), cat.data(), var.data(), false));
        // A refused choice must not leave the state half changed: the open library keeps its name
        // and a variant stays loaded.
        EXPECT_EQ(pstring_text(brush_library_state.library_name), "Gessary Brushes");
        EXPECT_NE(current_variant.version_number, 0);
    }
    // The variants were chosen without being changed, so switching between them wrote no copies.
    EXPECT_TRUE(user_copies(user_).empty());
}

TEST_F(BrushChoiceTest, ReopeningThePreferredLibraryLeavesAnotherLibraryForIt) {
    // A library of the user's own with one category of one variant, opened in place of the preferred one.
    const std::string shipped = program_ + "Brushes/Gessary Brushes/Blenders";
    const std::string mine = user_ + "Brushes/Mine Brushes/Smudges/";
    // A library is a folder under Brushes. Each category in it is a folder of .xml variants with a
    // .jpg of the same name beside it, so both are copied under the new category name.
    fs::create_directories(mine);
    fs::copy_file(shipped + "/Soft Blender.xml", mine + "Soft Blender.xml");
    fs::copy_file(shipped + ".jpg", user_ + "Brushes/Mine Brushes/Smudges.jpg");
    uint8_t name[64] = {};
    // The length byte has to match the text: "Mine Brushes" has 12 characters.
    name[0] = 12;
    std::memcpy(name + 1, "Mine Brushes", 12);
    ASSERT_TRUE(open_brush_library(name, false));
    // The preference names the shipped library while the user's one is open, and this mismatch is
    // what reopening has to settle.
    general_prefs.set_library_name(prefs_offset::brush_library, "Gessary Brushes");
    // The selectors follow the newly opened library only after this call, so it comes before the
    // checks on the category, the variant and the item count.
    sync_brush_selectors();
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Smudges");
    EXPECT_EQ(pstring_text(current_variant.variant_name), "Soft Blender");
    EXPECT_EQ(get_brush_selector()->Count(), 1);

    reopen_preferred_library();
    EXPECT_EQ(pstring_text(brush_library_state.library_name), "Gessary Brushes");
    // The category list has been rebuilt too: it held one item before the call and holds at least
    // the shipped eight after it.
    EXPECT_GE(get_brush_selector()->Count(), 8);
    EXPECT_NE(pstring_text(brush_library_state.category_name), "Smudges");
    EXPECT_EQ(pstring_text(get_variant_selector()->Category()),
              pstring_text(brush_library_state.category_name));
    // Already the preferred one: nothing changes.
    const std::string variant = pstring_text(current_variant.variant_name);
    // The earlier call has made the open library and the preference agree, so this one has to
    // leave the chosen variant alone.
    reopen_preferred_library();
    EXPECT_EQ(pstring_text(current_variant.variant_name), variant);
}

TEST_F(BrushChoiceTest, SelectorItemsDroppedOnACustomPaletteBecomeBrushButtons) {
    use_roomy_category();
    CBrushSelector* categories = get_brush_selector();
    CVariantSelector* variants = get_variant_selector();
    const std::string category = pstring_text(brush_library_state.category_name);
    // Wraps pstring_text so that the name fields of a command can be read with a short call.
    auto text = [](const unsigned char* p) { return pstring_text(p); };
    // Both selectors are used through their common base class, so one loop covers them. Positions
    // -1 and Count() lie just outside the list on either side and must make no command.
    for (CDropDownListControl* selector :
         {static_cast<CDropDownListControl*>(categories), static_cast<CDropDownListControl*>(variants)})
        for (int16_t n : {int16_t(-1), selector->Count()})
            EXPECT_EQ(selector->NewCommand(n), nullptr) << n;

    // The current category: its current variant.
    std::unique_ptr<CCustomPalCommand> made(categories->NewCommand(categories->Current()));
    // The cast gives null for a command of another kind, which the ASSERT catches. The unique_ptr
    // keeps ownership, and the cast pointer is valid only as long as it lives.
    auto* current = dynamic_cast<CCmdSetBrush*>(made.get());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(text(current->library), "Gessary Brushes");
    EXPECT_EQ(text(current->name), category);
    EXPECT_EQ(text(current->variant), pstring_text(current_variant.variant_name));

    // Another category: the variant its data file names, or none before it was ever chosen.
    const int16_t other = categories->Current() == 0 ? 1 : 0;
    const std::string other_name = pstring_text(categories->GetItemName(other));
    std::unique_ptr<CCustomPalCommand> fresh(categories->NewCommand(other));
    auto* unchosen = dynamic_cast<CCmdSetBrush*>(fresh.get());
    ASSERT_NE(unchosen, nullptr);
    EXPECT_EQ(text(unchosen->name), other_name);
    uint8_t named[32] = {};
    // False means that the category has no data file yet, in which case the command must carry an
    // empty variant name. Both outcomes are accepted because the test doesn't control which one
    // applies.
    const bool has_data = read_category_data_file(categories->GetItemName(other), named);
    EXPECT_EQ(text(unchosen->variant), has_data ? pstring_text(named) : std::string());

    // A variant item: the current category and that variant; run, it makes the variant current.
    const int16_t item = variants->Current() == 0 ? 1 : 0;
    const std::string wanted = pstring_text(variants->GetItemName(item));
    std::unique_ptr<CCustomPalCommand> button(variants->NewCommand(item));
    auto* brush = dynamic_cast<CCmdSetBrush*>(button.get());
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(text(brush->name), category);
    EXPECT_EQ(text(brush->variant), wanted);
    // Moving to the other category first means that running the button has to bring back both the
    // category and the variant, not just the variant.
    ASSERT_TRUE(categories->SetCurrentItem(other));
    categories->CommitChoice();
    ASSERT_EQ(pstring_text(brush_library_state.category_name), other_name);
    // The command finds its target through the names stored when it was made, so it works although
    // the selectors now show another category.
    EXPECT_TRUE(brush->Run());
    EXPECT_EQ(pstring_text(brush_library_state.category_name), category);
    EXPECT_EQ(pstring_text(current_variant.variant_name), wanted);

    // Chosen once, the other category's data file names its variant.
    const int16_t at = [&] {
        // Looks the category up by name rather than relying on its earlier position. Both returns
        // have to be int16_t, since a lambda with a deduced result type accepts only one type,
        // hence the cast on -1.
        for (int16_t i = 0; i < categories->Count(); ++i)
            if (pstring_text(categories->GetItemName(i)) == other_name) return i;
        return int16_t(-1);
    }();
    // The -1 for a category that wasn't found must not reach NewCommand or GetItemName.
    ASSERT_GE(at, 0);
    std::unique_ptr<CCustomPalCommand> again(categories->NewCommand(at));
    auto* chosen = dynamic_cast<CCmdSetBrush*>(again.get());
    ASSERT_NE(chosen, nullptr);
    uint8_t stored[32] = {};
    // The category was committed above, and that choice has written its data file, so the read
    // must succeed here whatever has_data was earlier.
    ASSERT_TRUE(read_category_data_file(categories->GetItemName(at), stored));
    EXPECT_EQ(text(chosen->variant), pstring_text(stored));
    // Rules out that the two names matched only because both were empty.
    EXPECT_NE(chosen->variant[0], 0);
}

} // namespace
