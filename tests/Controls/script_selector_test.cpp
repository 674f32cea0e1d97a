// The script selector lists the scripts of the current storage in storage order with 30 by 30 previews:
// a library's 64 by 64 previews scaled down, 'SESP' previews of the resource storage in both pixel forms;
// previews that cannot be read whole or do not hold their Rect are not used. A click in the open list
// makes the script the palette's; an empty storage leaves the palette's script as it was.
#include "Controls/script_selector.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Controls/current_script_library.h"
#include "Palettes/custom_palette_commands.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/script_library.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_session.h"
#include "WetMedia/script_library_refnum.h"
#include "support/selector_fixture.h"
#include "support/pstring.h"

namespace {

// How a listed script's preview is stored.
enum class preview { none, whole, short_file, bad_rect };

void put_big16(std::vector<unsigned char>& out, int16_t v) {
    out.push_back(uint8_t(uint16_t(v) >> 8));
    out.push_back(uint8_t(v));
}
void put_big32(std::vector<unsigned char>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(v >> s));
}

struct ScriptSelectorTest : SelectorFixture {
    std::string dir;
    int16_t volume = 0;
    int32_t folder = 0;
    script_library* library = nullptr;
    int16_t saved_kind = 0;

    void SetUp() override {
        SelectorFixture::SetUp();
        dir = "/tmp/script_selector_" + std::to_string(getpid());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ASSERT_EQ(path_to_folder(dir, &volume, &folder), noErr);
        ASSERT_EQ(create_script_library(volume, folder, P("Scripts.lib")), noErr);
        library = open_script_library(P("Scripts.lib"), volume, folder, fsRdWrPerm);
        ASSERT_NE(library, nullptr);
        set_current_script_library(library);
        saved_kind = script_storage_kind;
        script_storage_kind = session_kind_library_script;
        selected_script_name[0] = 0;
    }
    void TearDown() override {
        script_storage_kind = saved_kind;
        set_current_script_library(nullptr);
        if (library) close_script_library(library);
        set_script_library_refnum(-1);
        std::filesystem::remove_all(dir);
        SelectorFixture::TearDown();
    }

    // A live library entry named name, with a preview of one colour stored as asked.
    void add_library_script(const std::string& name, preview kind, uint32_t rgb = 0) {
        const int16_t entry = new_library_entry(library);
        ASSERT_GE(entry, 0);
        script_library_entry e{};
        ASSERT_TRUE(get_library_entry(library, entry, &e));
        e.date = 1000;
        if (kind != preview::none) {
            // The preview takes the first slot of a block of its own.
            const uint16_t block = allocate_library_block(library);
            ASSERT_NE(block, 0);
            flush_library_header(library);
            const uint32_t at = uint32_t(block) * uint32_t(kScriptLibraryBlockSize);
            std::vector<unsigned char> bytes;
            const int16_t side = kind == preview::bad_rect ? 200 : 64;
            for (int16_t v : {int16_t(0), int16_t(0), side, side})
                put_big16(bytes, v);
            for (int i = 0; i < 64 * 64; ++i)
                put_big32(bytes, rgb);
            if (kind == preview::short_file) bytes.resize(bytes.size() / 2);
            std::fstream file(dir + "/Scripts.lib", std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(std::streamoff(at));
            file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            e.preview = at;
        }
        ASSERT_TRUE(put_library_entry(library, entry, &e));
        set_library_script_name(library, entry, P(name));
        flush_library_header(library);
    }

    uint32_t thumbnail_pixel(CScriptSelector& s, int16_t n, int16_t v, int16_t h) {
        pixel_handle t = s.GetItemData(n);
        Rect r{};
        EXPECT_TRUE(pixel_block_bounds(t, &r));
        EXPECT_EQ(r.bottom - r.top, 30);
        EXPECT_EQ(r.right - r.left, 30);
        return reinterpret_cast<const uint32_t*>(*t + 8)[v * 30 + h] & 0xFFFFFF;
    }
};

TEST_F(ScriptSelectorTest, ALibrarysScriptsAreListedInDirectoryOrderWithTheirPreviewsScaledDown) {
    add_library_script("Sunset", preview::whole, 0xE08020);
    add_library_script("Plain", preview::none);
    add_library_script("Too big", preview::bad_rect, 0x0000FF);
    add_library_script("Harbour", preview::whole, 0x2060C0);
    add_library_script("Cut off", preview::short_file, 0x00FF00); // the file ends inside its preview
    CScriptSelector s;
    s.LoadItems();
    ASSERT_EQ(s.Count(), 5);
    const char* names[] = {"Sunset", "Plain", "Too big", "Harbour", "Cut off"};
    for (int16_t i = 0; i < 5; ++i)
        EXPECT_EQ(pstring_text(s.GetItemName(i)), names[i]);
    EXPECT_EQ(thumbnail_pixel(s, 0, 15, 15), 0xE08020u);
    EXPECT_EQ(thumbnail_pixel(s, 3, 29, 29), 0x2060C0u);
    // No preview, one whose Rect its bytes do not hold, and one cut short by the file's end: blank.
    for (int16_t i : {int16_t(1), int16_t(2), int16_t(4)})
        EXPECT_EQ(thumbnail_pixel(s, i, 15, 15), 0xFFFFFFu) << names[i];
    // The fill chose the first script for the palette.
    EXPECT_EQ(pstring_text(selected_script_name), "Sunset");

    // Opened under its widget, a click on the fourth row makes that script the palette's.
    s.Popup(Point{100, 100}, Point{130, 300}, nullptr);
    run_events();
    EXPECT_FALSE(dialog_input::write_window_png(popup, "script_selector.png").empty());
    dialog_input::click_at(popup, Point{int16_t(4 + 3 * 21 + 10), 60});
    run_events();
    EXPECT_EQ(s.Current(), 3);
    EXPECT_EQ(pstring_text(selected_script_name), "Harbour");

    // A custom palette command plays a script by library and name.
    CCustomPalCommand* command = s.NewCommand(1);
    auto* play = dynamic_cast<CCmdDoScript*>(command);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(pstring_text(play->library), "Scripts.lib");
    EXPECT_EQ(pstring_text(play->name), "Plain");
    EXPECT_EQ(pstring_text(play->label), "Plain");
    delete command;
    EXPECT_EQ(s.NewCommand(5), nullptr);
    EXPECT_EQ(s.NewCommand(-1), nullptr);
}

TEST_F(ScriptSelectorTest, AnEmptyLibraryGivesAnEmptySelectorAndLeavesThePalettesScript) {
    std::memcpy(selected_script_name, P("Earth").s, 6);
    CScriptSelector s;
    s.LoadItems();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(pstring_text(selected_script_name), "Earth");
    // A script deleted since: the refill forgets it, and the current index comes back into range.
    add_library_script("One", preview::none);
    add_library_script("Two", preview::none);
    s.LoadItems();
    ASSERT_TRUE(s.SetCurrentItem(1));
    script_library_entry e{};
    ASSERT_TRUE(get_library_entry(library, 1, &e));
    e.date = 0;
    ASSERT_TRUE(put_library_entry(library, 1, &e));
    s.LoadItems();
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Current(), 0);
    EXPECT_EQ(pstring_text(selected_script_name), "One");
}

// 'SESP' previews of the resource storage: 32-bit ones used as they are, 16-bit ones widened, and ones
// whose bytes hold neither form of their Rect not read.
TEST_F(ScriptSelectorTest, StoredPreviewsOfBothPixelFormsAreWidenedAndDamagedOnesLeftOut) {
    const std::string path = dir + "/scripts.rsr";
    ASSERT_EQ(create_resource_file_path(path, 0x72737263, 0x52555649), noErr);
    const int16_t file = open_resource_file_path(path, fsRdWrPerm);
    ASSERT_NE(file, -1);
    set_current_resource_file(file);
    struct row {
        const char* name;
        int16_t side;
        int bytes_per_pixel; // 0: no preview
        int32_t cut;         // bytes taken off the end
        uint32_t expected;
    };
    // 5-5-5: 0x7C00 red, 0x03E0 green; widened as component * 33 >> 2.
    const row rows[] = {
        {"Wide", 30, 4, 0, 0x123456}, {"Narrow", 30, 2, 0, 0xFF0000}, {"Scaled", 60, 4, 0, 0xABCDEF},
        {"Bare", 30, 0, 0, 0xFFFFFF}, {"Cut", 30, 2, 2, 0xFFFFFF},    {"Rect only", 30, 2, 1800, 0xFFFFFF},
    };
    int16_t id = 128;
    for (const row& r : rows) {
        Handle script = NewHandle(4);
        std::memset(*script, 0, 4);
        AddResource(script, 0x52454353, id, P(std::string(r.name) + " script"));
        write_resource(script);
        release_resource(script);
        if (r.bytes_per_pixel) {
            const int32_t pixels = int32_t(r.side) * r.side;
            const int32_t bytes = 8 + pixels * r.bytes_per_pixel - r.cut;
            Handle h = NewHandle(bytes);
            const Rect bounds{0, 0, r.side, r.side};
            std::memcpy(*h, &bounds, 8);
            for (int32_t i = 0; 8 + (i + 1) * r.bytes_per_pixel <= bytes; ++i) {
                if (r.bytes_per_pixel == 4) {
                    const uint32_t v = r.expected;
                    std::memcpy(*h + 8 + i * 4, &v, 4);
                } else {
                    const uint16_t v = 0x7C00;
                    std::memcpy(*h + 8 + i * 2, &v, 2);
                }
            }
            AddResource(h, 0x53455350, id, P(r.name));
            write_resource(h);
            release_resource(h);
        }
        ++id;
    }
    update_resource_file(file);
    set_current_resource_file(files.back());
    set_script_library_refnum(file);
    script_storage_kind = session_kind_resource_chain;
    CScriptSelector s;
    s.LoadItems();
    ASSERT_EQ(s.Count(), 6);
    for (int16_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(rows[i].name);
        // The preview's name is the item's; without one the script's.
        EXPECT_EQ(pstring_text(s.GetItemName(i)), rows[i].bytes_per_pixel
                                                      ? std::string(rows[i].name)
                                                      : std::string(rows[i].name) + " script");
        EXPECT_EQ(thumbnail_pixel(s, i, 10, 10), rows[i].expected);
    }
    EXPECT_EQ(get_current_resource_file(), files.back()) << "the previous file is current again";
    close_resource_file(file);
}

TEST(ScriptPreviews, SixteenBitPreviewsWidenOnlyWhenTheyHoldTheirRect) {
    struct row {
        const char* what;
        Rect bounds;
        int32_t bytes;
        bool converted;
        bool same_handle;
    };
    const row rows[] = {
        {"32-bit", {0, 0, 2, 3}, 8 + 24, true, true},     {"16-bit", {0, 0, 2, 3}, 8 + 12, true, false},
        {"between", {0, 0, 2, 3}, 8 + 16, true, false},   {"short", {0, 0, 2, 3}, 8 + 11, false, false},
        {"no Rect", {0, 0, 2, 3}, 6, false, false},       {"empty Rect", {0, 0, 0, 3}, 8, false, false},
        {"reversed", {2, 3, 0, 0}, 8 + 24, false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        Handle h = NewHandle(r.bytes);
        std::memset(*h, 0xFF, size_t(r.bytes));
        std::memcpy(*h, &r.bounds, std::min<size_t>(8, size_t(r.bytes)));
        Handle out = convert_preview_to_32bit(h);
        EXPECT_EQ(out != nullptr, r.converted);
        if (out) {
            EXPECT_EQ(out == h, r.same_handle);
            EXPECT_EQ(get_handle_size(out), 8 + 24);
            EXPECT_EQ(reinterpret_cast<const uint32_t*>(*out + 8)[5] & 0xFFFFFF, 0xFFFFFFu) << "31 * 33 >> 2";
            free_handle(out);
        }
    }
}

} // namespace
