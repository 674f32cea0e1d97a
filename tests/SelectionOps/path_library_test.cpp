// The selection path library: a selection stored as a path keeps its outline and icon in the library
// file, across a reopening; placing it makes it the selection again, moved by the offset, as one undo
// step; its script commands compile, print, compile back to the same tokens and play; names and data
// from scripts reach only the library's own folder, and damaged data is not stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Selections/frisket.h"
#include "Selections/frisket_block.h"
#include "Selections/path_feather.h"
#include "Selections/path_library_places.h"
#include "Selections/canvas_selection.h"
#include "Base/ring_list.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/path_test_paths.h"
#include "support/pstring.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace {

// The selection is kept in the top byte of the image's pixels, and it is inverted: 0 is selected
// and 0xff is not.
constexpr uint8_t kIn = 0x00, kOut = 0xff;

// Each test gets its own document and an empty library file in a scratch folder. The document has
// to exist and be current before a path is stored or placed, since those calls are not given one.
class PathLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        // Kept first and put back last in TearDown, so the globals changed in between do not reach
        // the next test.
        kept_.keep(current_canvas, path_library);
        // The library names' two forms are the program's strings.
        ASSERT_NE(open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm),
                  -1);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("path_library"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        doc_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        scripts_.start("path_library_scripts");
        folder_ = scripts_.dir + "/library";
        std::filesystem::create_directories(folder_);
        ASSERT_EQ(create_resource_file_path(folder_ + "/Paths.pth", kPathLibraryFileType, kPathLibraryCreator),
                  noErr);
        // A library is opened by name, volume and directory rather than by a path, so both numbers
        // are kept for the tests that close and reopen it.
        FSSpec spec{};
        ASSERT_EQ(path_to_fsspec(folder_ + "/Paths.pth", &spec), noErr);
        volume_ = spec.vRefNum;
        directory_ = spec.parID;
        const int16_t before = get_current_resource_file();
        ASSERT_TRUE(open_path_library(P("Paths.pth"), volume_, directory_));
        EXPECT_EQ(get_current_resource_file(), before) << "opening keeps the current file";
    }
    void TearDown() override {
        ContentsManager::Instance()->pathLibrary.Close();
        scripts_.stop();
        // The undo lists are dropped while the document they belong to still exists; the pool is
        // reset after both are gone.
        discard_undo_lists(doc_);
        current_canvas = nullptr;
        dispose_picture(doc_);
        reset_undo_pool_for_testing();
        kept_.put_back();
    }
    // The selection of the whole document, one byte for each pixel, row by row, so two states can
    // be compared in one go. The pixel at x 16, y 14 is at 14 * 60 + 16 = 856.
    std::vector<uint8_t> mask() {
        std::vector<uint32_t> row(kWidth);
        std::vector<uint8_t> out;
        for (int y = 0; y < kHeight; ++y) {
            slot_database(doc_->image_plane)->pb_get(static_cast<short>(y), 0, kWidth, row.data());
            for (uint32_t p : row)
                out.push_back(static_cast<uint8_t>(p >> 24));
        }
        return out;
    }
    uint8_t mask_at(int x, int y) { return mask()[static_cast<size_t>(y * kWidth + x)]; }
    // The chosen outlines of the document as a path block.
    Handle chosen_block() { return write_frisket_list_block(&doc_->friskets, frisket_marked, true); }
    // The rectangle (top, left, bottom, right) as the document's one chosen outline, and its selection.
    void select_rectangle(const Rect& r) {
        // The list is a ring around its head. It is emptied and set up again so that the new
        // outline is the only one, and inserting after the head's prev puts the outline at the
        // end.
        free_frisket_list(&doc_->friskets);
        list_init(&doc_->friskets);
        // Points are x then y in 16.16 fixed point, so 10 is stored as 10 << 16; Rect has the
        // order top, left, bottom, right.
        frisket* f = path_test::polygon_path({{r.left << 16, r.top << 16},
                                              {r.right << 16, r.top << 16},
                                              {r.right << 16, r.bottom << 16},
                                              {r.left << 16, r.bottom << 16}});
        // The marked flag is what chosen_block filters by, so an outline without it would be left
        // out of the stored path.
        f->flags |= frisket_selected | frisket_marked;
        f->opacity = 0xffff;
        list_insert_after(doc_->friskets.prev, reinterpret_cast<list_node*>(f));
        // Until this call the document has an outline but its mask is unchanged.
        apply_friskets_to_selection(doc_);
    }
    // Stores the rectangle as the path of that name.
    int16_t store_rectangle(const Rect& r, const char* name) {
        // The block stays the caller's after storing, so it is freed here. EXPECT is used because
        // ASSERT cannot return from a function with a result; a path that was not stored shows as
        // an id of -1.
        select_rectangle(r);
        Handle block = chosen_block();
        EXPECT_NE(block, nullptr);
        EXPECT_TRUE(store_library_path(block, P(name)));
        free_handle(block);
        return find_library_path(P(name));
    }
    // Gives the bytes in the same layout as the script printer, 64 to a line in capital hex
    // digits, so a printed script can be compared with its source character by character.
    std::string hex_of(Handle h) {
        std::string text;
        const auto* b = reinterpret_cast<const uint8_t*>(*h);
        const int32_t n = get_handle_size(h);
        for (int32_t i = 0; i < n; ++i) {
            if (i % 64 == 0) text += i == 0 ? "  hex_data  " : "\n  hex_data  ";
            char hex[3];
            std::snprintf(hex, sizeof hex, "%2.2X", b[i]);
            text += hex;
        }
        return text + "\n";
    }
    // Asked for afresh each time, since the number belongs to the opened file and the tests close
    // and reopen the library.
    int16_t library_file() { return ContentsManager::Instance()->pathLibrary.GetRefNum(); }
    static constexpr int16_t kHeight = 40, kWidth = 60;
    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    std::string folder_;
    int16_t volume_ = 0;
    int32_t directory_ = 0;
    saved_globals kept_;
};

TEST_F(PathLibrary, AStoredSelectionIsPlacedBackMovedAndUndoGivesBackEveryMaskByte) {
    const int16_t id = store_rectangle(Rect{10, 10, 20, 25}, "Box");
    ASSERT_GE(id, 0);
    // The icon of the same id and name covers the middle of its 30 x 30 pixels and leaves its corner.
    set_current_resource_file(library_file());
    // The lookup is confined to the current resource file, which is why the library is made
    // current first.
    Handle icon = get_current_file_resource(kPathIconType, id);
    ASSERT_NE(icon, nullptr);
    Str255 icon_name{};
    int16_t icon_id = 0;
    ResType type = 0;
    ASSERT_TRUE(get_resource_info(icon, &icon_id, &type, icon_name));
    EXPECT_EQ(pstring_text(icon_name), "Box");
    const auto* pixels = reinterpret_cast<const uint32_t*>(*icon + sizeof(Rect));
    // The pixels follow a Rect in the block. The middle one is element 15 * 30 + 15 = 465; covered
    // pixels are 0 and bare ones all ones.
    EXPECT_EQ(pixels[15 * kPathIconSize + 15], 0u);
    EXPECT_EQ(pixels[0], 0xffffffffu);
    // Released after the last look at pixels, which points into this block.
    release_resource(icon);

    // The library keeps the path across a reopening.
    ContentsManager::Instance()->pathLibrary.Close();
    ASSERT_TRUE(open_path_library(P("Paths.pth"), volume_, directory_));
    ASSERT_EQ(find_library_path(P("Box")), id);

    // Another selection is made first, so the test shows that placing replaces what was selected
    // and that undo brings back this one.
    select_rectangle(Rect{30, 40, 35, 50});
    const auto before = mask();
    // The offset is 5 across and 3 down in 16.16. The box moves from columns 10 to 24 and rows 10
    // to 19 to columns 15 to 29 and rows 13 to 22, so (16, 14) is inside and (12, 12) no longer
    // is.
    place_library_path(5 << 16, 3 << 16, id);
    show_placed_selection();
    EXPECT_EQ(mask_at(16, 14), kIn) << "inside the moved path";
    EXPECT_EQ(mask_at(12, 12), kOut) << "the path's old place";
    EXPECT_EQ(mask_at(45, 32), kOut) << "the selection before is gone";
    EXPECT_EQ(doc_->selection_active, 1);
    EXPECT_EQ(last_placed_path().id, id);
    // A single undo has to restore the mask completely, or placing was more than one step.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(mask(), before);
}

TEST_F(PathLibrary, EveryCommandCompilesPrintsCompilesBackAndPlays) {
    // A path of the document written as a script's body, stored into the library by playing it.
    select_rectangle(Rect{4, 6, 12, 16});
    Handle block = chosen_block();
    ASSERT_NE(block, nullptr);
    // The size is the block's length in bytes and has to agree with the hex digits after it.
    const std::string body = "path_body \"Paths\" \"Tri\" size " + std::to_string(get_handle_size(block)) + "\n" +
                             hex_of(block);
    free_handle(block);
    ASSERT_TRUE(create_resource_file_path(folder_ + "/Other.pth", kPathLibraryFileType, kPathLibraryCreator) ==
                noErr);
    // The order matters, as all rows play into the same library: the first stores Tri, the second
    // places it, the third goes over to the other file and the last comes back. Names may leave
    // out the .pth ending. The numbers are padded as the printer pads them, because the printed
    // text has to match exactly.
    struct row {
        std::string text;
        // Tri covers columns 6 to 15 and rows 4 to 11. Moved by 2 and 1 it covers 8 to 17 and 5 to
        // 12, so (9, 6) is selected and its old corner (6, 4) is not.
        int x, y; // a pixel selected after playing (-1: none looked at)
    } const rows[] = {
        {body, -1, -1},
        {"place_path \"Tri\" x    2.000 y    1.000\n", 9, 6},
        {"path_library_change \"Other.pth\"\n", -1, -1},
        {"path_library_change \"Paths\"\n", -1, -1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const int16_t script = scripts_.compile(r.text);
        ASSERT_GE(script, 0);
        const std::string printed = scripts_.printed(script);
        EXPECT_EQ(printed, r.text);
        // Equal text alone could hide a token that the printer drops, so the tokens of both
        // compilations are compared too.
        const int16_t again = scripts_.compile(printed);
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(script));
        ASSERT_TRUE(scripts_.play(script));
        if (r.x >= 0) {
            EXPECT_EQ(mask_at(r.x, r.y), kIn);
            EXPECT_EQ(mask_at(6, 4), kOut);
        }
    }
    EXPECT_EQ(pstring_text(path_library.name), "Paths.pth") << "the library changed there and back";
    // Paths stored by a script get ids from kFirstScriptPathId upwards.
    EXPECT_GE(find_library_path(P("Tri")), kFirstScriptPathId);
}

TEST_F(PathLibrary, BodiesPrintInLinesOfSixtyFourBytes) {
    // No bytes print no hex line at all; 65 bytes fill one line with 64 and put the last on a
    // second. The scripts are not played, so the bytes need not form a path.
    for (int n : {0, 65}) {
        std::string text = "path_body \"Paths\" \"Raw\" size " + std::to_string(n) + "\n";
        if (n > 0) text += "  hex_data  " + std::string(128, 'A') + "\n  hex_data  0B\n";
        SCOPED_TRACE(text);
        const int16_t script = scripts_.compile(text);
        ASSERT_GE(script, 0);
        EXPECT_EQ(scripts_.printed(script), text);
    }
}

TEST_F(PathLibrary, ScriptNamesAndDataReachOnlyTheLibrarysFolder) {
    const int16_t kept = store_rectangle(Rect{10, 10, 20, 25}, "Box");
    ASSERT_GE(kept, 0);
    // The block is a real outline, so the rows that use it can be refused for their library name
    // alone.
    Handle block = chosen_block();
    const std::string hex = hex_of(block);
    const std::string size = std::to_string(get_handle_size(block));
    free_handle(block);
    const std::string outside = scripts_.dir + "/escaped.pth";
    struct row {
        const char* what;
        std::string text;
    } const rows[] = {
        {"a library name that climbs out", "path_body \"../escaped.pth\" \"X\" size " + size + "\n" + hex},
        {"a library name with a separator", "path_body \"a/b.pth\" \"X\" size " + size + "\n" + hex},
        {"data that is no outline block", "path_body \"Paths\" \"X\" size 8\n  hex_data  0102030405060708\n"},
        {"a name the library has already", "path_body \"Paths\" \"Box\" size 8\n  hex_data  0102030405060708\n"},
        {"a library change that climbs out", "path_library_change \"../escaped.pth\"\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const int16_t script = scripts_.compile(r.text);
        ASSERT_GE(script, 0);
        // A refused command does not end the script: playing still reports success, and the
        // refusal shows in what was not stored, created or changed.
        EXPECT_TRUE(scripts_.play(script));
        EXPECT_EQ(find_library_path(P("X")), -1);
        EXPECT_EQ(find_library_path(P("Box")), kept) << "the old path stays";
        EXPECT_FALSE(std::filesystem::exists(outside));
        EXPECT_FALSE(std::filesystem::exists(folder_ + "/a"));
        EXPECT_EQ(pstring_text(path_library.name), "Paths.pth");
    }
}

TEST_F(PathLibrary, MalformedHexDataIsACompileError) {
    // In order: a character that is not a hex digit, fewer bytes than the size says, more bytes
    // than it says, and a size of 1000001 with no data. A negative result means that no script was
    // made.
    for (const char* text : {"path_body \"Paths\" \"X\" size 2\n  hex_data  0G\n",
                             "path_body \"Paths\" \"X\" size 2\n  hex_data  01\n",
                             "path_body \"Paths\" \"X\" size 1\n  hex_data  0102\n",
                             "path_body \"Paths\" \"X\" size 1000001\n"}) {
        SCOPED_TRACE(text);
        EXPECT_LT(scripts_.compile(text), 0);
    }
}

TEST_F(PathLibrary, AnOlderPathNeedsWholePointsAndFourOfThem) {
    // Pairs of 16.16 values, the last repeating the first: a square of 5 points, then damaged forms.
    const Fixed square[] = {2 << 16, 2 << 16, 8 << 16, 2 << 16, 8 << 16, 8 << 16, 2 << 16, 8 << 16, 2 << 16, 2 << 16};
    struct row {
        const char* what;
        int32_t bytes;
        bool placed;
    } const rows[] = {{"whole", 40, true}, {"not whole points", 36, false}, {"too short", 24, false}};
    // A point is two 4-byte values. 40 bytes are 5 points, 36 are four and a half, and 24 are 3
    // whole points, one fewer than the four needed.
    int16_t id = 2000;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        set_current_resource_file(library_file());
        Handle h = NewHandle(r.bytes);
        // The copy is capped at the size of the array, so a longer row would not read past it.
        std::memcpy(*h, square, size_t(std::min<int32_t>(r.bytes, sizeof square)));
        AddResource(h, kPathType, ++id, P(r.what));
        write_resource(h);
        release_resource(h);
        Fixed b[4] = {};
        // Loading is switched on so that the lookup brings in the data and not just an empty
        // handle. The path was written and released above, so its bounds come from the stored
        // copy.
        set_resource_load(true);
        Handle again = get_current_file_resource(kPathType, id);
        EXPECT_EQ(path_bounds(again, b), r.placed);
        release_resource(again);
        // The counter tells whether this call placed anything; the mask could look right from an
        // earlier row.
        const int32_t placements = last_placed_path().placements;
        place_library_path(0, 0, id);
        EXPECT_EQ(last_placed_path().placements, placements + (r.placed ? 1 : 0));
        if (r.placed) {
            EXPECT_EQ(mask_at(5, 5), kIn);
        }
    }
}

// Every truncation and seeded damage of a real library file is refused (the file's check fails), and every
// truncation and seeded damage of a stored path inside a good library is placed or skipped, its bounds
// and icon read or refused, never past the data's end.
TEST_F(PathLibrary, DamagedLibraryFilesAndPathsAreRefusedOrRead) {
    const int16_t box = store_rectangle(Rect{10, 10, 20, 25}, "Box");
    ASSERT_GE(box, 0);
    set_current_resource_file(library_file());
    set_resource_load(true);
    std::vector<uint8_t> path;
    {
        Handle h = get_current_file_resource(kPathType, box);
        ASSERT_NE(h, nullptr);
        // Copied out before the release, so each trial starts from undamaged bytes.
        path.assign(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + get_handle_size(h));
        release_resource(h);
    }
    // A fixed seed gives the same damage in each run, so the trial number in a failure is enough
    // to repeat it.
    std::mt19937 rng(1036);
    int16_t id = 3000;
    // The first trials cut the path to each length from 0 to one byte short; the 200 after them
    // keep the length and alter bytes.
    for (size_t trial = 0; trial < path.size() + 200; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<uint8_t> bad = path;
        if (trial < path.size()) {
            bad.resize(trial);
        } else {
            // The value is 1 to 255 and never 0, so each of the three steps really changes the
            // byte it picks.
            for (int i = 0; i < 3; ++i)
                bad[rng() % bad.size()] ^= uint8_t(1 + rng() % 255);
        }
        set_current_resource_file(library_file());
        // The block is exactly as long as the data, with no spare room that would hide a read past
        // the end.
        Handle h = NewHandle(int32_t(bad.size()));
        if (!bad.empty()) std::memcpy(*h, bad.data(), bad.size());
        AddResource(h, kPathType, ++id, P("Damaged"));
        write_resource(h);
        Fixed bounds[4] = {};
        (void)path_bounds(h, bounds);
        // Null is an accepted answer for a damaged path; a block that was made belongs to the test
        // and is freed. The bounds above may be refused or read in the same way, so that result is
        // ignored.
        if (Handle icon = make_path_icon_block(h)) free_handle(icon);
        release_resource(h);
        place_library_path(0, 0, id);
    }
    // Closed before the file is read as plain bytes, and so that the trials below can write over
    // it while no library has it open.
    ContentsManager::Instance()->pathLibrary.Close();

    std::vector<uint8_t> good;
    {
        std::FILE* f = std::fopen((folder_ + "/Paths.pth").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
            good.push_back(uint8_t(c));
        std::fclose(f);
    }
    ASSERT_GT(good.size(), 64u);
    // At most 120 cuts, spread evenly over the file: 1200 bytes would be cut to 0, 10, 20 and so
    // on up to 1190. A file shorter than 120 bytes is cut at every length.
    const size_t cuts = std::min<size_t>(good.size(), 120);
    for (size_t trial = 0; trial < cuts + 120; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<uint8_t> bad = good;
        if (trial < cuts) {
            bad.resize(trial * good.size() / cuts);
        } else {
            for (int i = 0; i < 3; ++i)
                bad[rng() % bad.size()] ^= uint8_t(1 + rng() % 255);
        }
        // Written over the library's own file, which keeps its file type.
        std::FILE* f = std::fopen((folder_ + "/Paths.pth").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bad.empty()) std::fwrite(bad.data(), 1, bad.size(), f);
        std::fclose(f);
        // Unlike a damaged path, a damaged file has to be refused as a whole. If one does open, it
        // is closed again so that the next trial starts with no library open.
        if (open_path_library(P("Paths.pth"), volume_, directory_)) {
            ADD_FAILURE() << "a damaged library file opened";
            ContentsManager::Instance()->pathLibrary.Close();
        }
    }
}

} // namespace
