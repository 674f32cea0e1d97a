// Brush looks: a look library file made by the test, opened (read-only too) and listed without applying a
// look; a chosen look plays only the settings its block holds and stops at any other token; a library
// without pictures gives an empty selector.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "Brushes/brush_variant.h"
#include "Brushes/look_library.h"
#include "Palettes/custom_palette_commands.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "scratch_script_library.h"
#include "support/shell_opened_file.h"

namespace {

// Drives the look library against real resource files: a test makes an empty library, opens it,
// adds looks to the open file, reloads the selector and then applies looks by name or through a
// look button. The order matters, because looks are written into whichever library
// look_library_refnum() gives, and the selector is reloaded afterwards to list them. Results are
// read from two globals: current_variant.clone_type shows which look has played, and
// look_library_state shows which library and look are current. Both are saved before a test and
// put back after it.
class LookLibrary : public scratch_script_library {
  protected:
    void SetUp() override {
        scratch_script_library::SetUp();
        saved_ = look_library_state;
        saved_variant_ = current_variant;
        current_variant = BrushVariant();
    }
    void TearDown() override {
        free_look_selector();
        // Closes the library the test left open, but not one that was already open before the
        // test, since the record put back below still refers to that one.
        if (look_library_state.refnum >= 0 && look_library_state.refnum != saved_.refnum)
            close_resource_file(look_library_state.refnum);
        look_library_state = saved_;
        current_variant = saved_variant_;
        scratch_script_library::TearDown();
    }
    // A look library file in the test's folder; its resources are added while it is the look library.
    std::string make_library(const std::string& name) {
        const std::string path = dir_ + "/" + name;
        EXPECT_EQ(create_resource_file_path(path, four_cc("GESS"), kLookLibraryFileType), noErr);
        return path;
    }
    bool open(const std::string& name) {
        FSSpec location{};
        // fnfErr is let through because a test may name a file that does not exist; it is then
        // open_look_library that has to refuse it.
        const OSErr made = path_to_fsspec(dir_ + "/" + name, &location);
        EXPECT_TRUE(made == noErr || made == fnfErr) << made;
        return open_look_library(location.name, location.vRefNum, location.parID);
    }
    // A look: its thumbnail picture and its block of tokens, both named.
    void add_look(const std::string& name, const Bytes& tokens) {
        // A Pascal string: the length goes in byte 0 and the characters follow without a
        // terminator, so a name may have at most 255 bytes.
        Str255 pname{};
        pname[0] = uint8_t(name.size());
        std::memcpy(pname + 1, name.data(), name.size());
        script_session* s = create_session(session_kind_resource_chain, 2);
        ASSERT_NE(s, nullptr);
        const int16_t id = s->next_id;
        session_put_bytes(s, tokens.data(), uint16_t(tokens.size()), script_data_raw);
        ASSERT_EQ(dispose_session(s), noErr);
        const int16_t previous = get_current_resource_file();
        // The lookup, the unique id and AddResource work on the current resource file, so the look
        // library is made current here and the former file comes back at the end.
        set_current_resource_file(look_library_refnum());
        Handle block = get_current_file_resource(four_cc("BLKS"), id);
        ASSERT_NE(block, nullptr);
        // The block and the picture get the same name; their ids are chosen separately, so the
        // name is what pairs them.
        set_resource_info(block, id, pname);
        write_resource(block);
        release_resource(block);
        // 10 bytes of header, then 4 x 4 pixels of 4 bytes, 74 bytes in all and zeroed; the frame
        // goes in after the 2-byte size field.
        Handle picture = NewHandleClear(10 + 4 * 4 * 4);
        const Rect frame{0, 0, 4, 4};
        std::memcpy(*picture + 2, &frame, 8);
        AddResource(picture, four_cc("PICT"), get_unique_resource_id(four_cc("PICT")), pname);
        write_resource(picture);
        update_resource_file(look_library_refnum());
        set_current_resource_file(previous);
    }
    look_library_record saved_{};
    BrushVariant saved_variant_;
};

// The first two bytes are the token number, 6, and bytes 4 to 7 hold the token's whole length,
// high byte first, here 10. The type is the low byte of the final 16-bit value, so
// clone_type_token(3) ends in 0, 3.
Bytes clone_type_token(uint8_t type) {
    return {0, 6, 0, 78, 0, 0, 0, 10, 0, type};
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(LookLibrary, OpeningListsTheLooksAndAppliesNone) {
    make_library("Looks.BLK");
    ASSERT_TRUE(open("Looks.BLK"));
    add_look("Two", clone_type_token(2));
    add_look("Three", clone_type_token(3));
    reload_look_selector();
    CLookSelector* looks = get_look_selector();
    ASSERT_NE(looks, nullptr);
    EXPECT_EQ(looks->Count(), 2);
    EXPECT_EQ(current_variant.clone_type, 0) << "listing plays nothing";
    ASSERT_NE(looks->GetItemData(0), nullptr) << "a 30 x 30 thumbnail";
    select_look_by_name(reinterpret_cast<const uint8_t*>("\x05Three"));
    EXPECT_EQ(current_variant.clone_type, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(look_library_state.look_name + 1),
                          look_library_state.look_name[0]),
              "Three");
}

TEST_F(LookLibrary, ALookPlaysOnlySettingsAndStopsAtAnyOtherToken) {
    make_library("Looks.BLK");
    ASSERT_TRUE(open("Looks.BLK"));
    const Bytes auto_clone{0, 73, 0, 0, 0, 0, 0, 12, 0, 0, 0, 100};
    // Token 73 sits between two allowed ones. Ending at 2 shows that the first setting was kept
    // and that play stopped there; skipping just the refused token would have ended at 5.
    add_look("Mixed", join({clone_type_token(2), auto_clone, clone_type_token(5)}));
    reload_look_selector();
    select_look_by_name(reinterpret_cast<const uint8_t*>("\x05Mixed"));
    EXPECT_EQ(current_variant.clone_type, 2);
    EXPECT_FALSE(look_token_allowed(73));
    EXPECT_TRUE(look_token_allowed(4));
    EXPECT_EQ(look_library_state.look_playing, 0);
}

TEST_F(LookLibrary, AReadOnlyLibraryOpensAndOneWithoutPicturesListsNothing) {
    const std::string path = make_library("Empty.BLK");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const int16_t before = get_current_resource_file();
    ASSERT_TRUE(open("Empty.BLK"));
    reload_look_selector();
    EXPECT_EQ(get_look_selector()->Count(), 0);
    EXPECT_EQ(get_current_resource_file(), before);
    EXPECT_FALSE(open("Missing.BLK"));
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(look_library_state.name + 1), look_library_state.name[0]),
        "Empty.BLK");
}

TEST_F(LookLibrary, OpeningALookLibraryFromTheShellListsItsLooksAndAppliesNone) {
    make_library("Shell.BLK");
    ASSERT_TRUE(open("Shell.BLK"));
    add_look("Seven", clone_type_token(7));
    // A second, empty library is opened so that the count is 0 beforehand; the one look listed
    // later must then come from Shell.BLK.
    make_library("Other.BLK");
    ASSERT_TRUE(open("Other.BLK"));
    reload_look_selector();
    ASSERT_EQ(get_look_selector()->Count(), 0);
    ASSERT_NO_FATAL_FAILURE(shell_opened_file::open(dir_ + "/Shell.BLK"));
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(look_library_state.name + 1), look_library_state.name[0]),
        "Shell.BLK");
    EXPECT_EQ(get_look_selector()->Count(), 1);
    EXPECT_EQ(current_variant.clone_type, 0) << "no look is applied";
}

TEST_F(LookLibrary, ALookButtonAppliesItsLookOnceAndTheSelectorMakesSuchButtons) {
    make_library("Looks.BLK");
    ASSERT_TRUE(open("Looks.BLK"));
    add_look("Two", clone_type_token(2));
    add_look("Three", clone_type_token(3));
    reload_look_selector();
    const uint8_t* library = look_library_state.name;

    CCmdSetBrushLook three(library, reinterpret_cast<const uint8_t*>("\x05Three"),
                           reinterpret_cast<const uint8_t*>("\x05Three"));
    EXPECT_TRUE(three.Run());
    EXPECT_EQ(current_variant.clone_type, 3);
    // The look applied last is not played again.
    current_variant.clone_type = 0;
    // Run still answers true although nothing is played: the 0 set by hand would have turned to 3
    // on a replay.
    EXPECT_TRUE(three.Run());
    EXPECT_EQ(current_variant.clone_type, 0);
    // An empty library name is the look library in use.
    CCmdSetBrushLook two(reinterpret_cast<const uint8_t*>("\0"), reinterpret_cast<const uint8_t*>("\x03Two"),
                         reinterpret_cast<const uint8_t*>("\x03Two"));
    EXPECT_TRUE(two.Run());
    EXPECT_EQ(current_variant.clone_type, 2);

    // A look the library lacks, or a library that cannot be found: nothing changes.
    current_variant.clone_type = 0;
    // The literal is split because a hex escape takes in as many hex digits as follow: \x04Four
    // would read F as part of the number. Absent.BLK needs the same split, while the T in Three
    // and Two is no hex digit.
    CCmdSetBrushLook missing(library,
                             reinterpret_cast<const uint8_t*>("\x04"
                                                              "Four"),
                             reinterpret_cast<const uint8_t*>("\x04"
                                                              "Four"));
    EXPECT_FALSE(missing.Run());
    CCmdSetBrushLook elsewhere(reinterpret_cast<const uint8_t*>("\x0a"
                                                                "Absent.BLK"),
                               reinterpret_cast<const uint8_t*>("\x03Two"),
                               reinterpret_cast<const uint8_t*>("\x03Two"));
    EXPECT_FALSE(elsewhere.Run());
    EXPECT_EQ(current_variant.clone_type, 0);
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(look_library_state.name + 1), look_library_state.name[0]),
        "Looks.BLK");

    // Dropped on a custom palette, an item of the selector becomes a look button of the current library.
    CLookSelector* looks = get_look_selector();
    ASSERT_EQ(looks->Count(), 2);
    for (int16_t n : {int16_t(-1), int16_t(2)})
        EXPECT_EQ(looks->NewCommand(n), nullptr) << n;
    CCustomPalCommand* made = looks->NewCommand(1);
    auto* button = dynamic_cast<CCmdSetBrushLook*>(made);
    ASSERT_NE(button, nullptr);
    // Compared with the selector's own item name, so the test does not depend on the order in
    // which the looks are listed.
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(button->name + 1), button->name[0]),
        std::string(reinterpret_cast<const char*>(looks->GetItemName(1) + 1), looks->GetItemName(1)[0]));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(button->library + 1), button->library[0]),
              "Looks.BLK");
    current_variant.clone_type = 0;
    EXPECT_TRUE(button->Run());
    // NewCommand hands the command over to its caller, which has to delete it.
    delete made;
}

} // namespace
