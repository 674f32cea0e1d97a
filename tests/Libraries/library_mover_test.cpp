// The library mover driven as a user drives it, by clicks and keys: items selected, deleted by the Delete
// key and renamed by a double click (names too long or taken refused).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/shell_hooks.h"
#include "Base/lighting_library_location.h"
#include "Controls/alerts.h"
#include "Controls/resource_files.h"
#include "Libraries/library_files.h"
#include "Libraries/library_item_operations.h"
#include "library_dialog_fixture.h"
#include "mover_input.h"
#include "Libraries/library_kinds.h"
#include "Libraries/library_mover.h"
#include "Libraries/paper_grain.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Display/display.h"
#include "Selections/frisket_block.h"
#include "support/dialog_answers.h"
#include "support/dialog_fixture.h"
#include "support/file_dialog_input.h"
#include "support/numbered_messages.h"
#include "support/path_test_paths.h"
#include "support/pstring.h"
#include "support/window_png.h"

namespace fs = std::filesystem;

namespace {

constexpr int16_t kMover = 45, kRenameDialog = 46;

using mover_input::cell_centre;

class LibraryMover : public LibraryDialogFixture {
  protected:
    void SetUp() override {
        LibraryDialogFixture::SetUp();
        // The dialogs the mover opens over itself hand the mover's own events to the shell's filter.
        install_shell_hooks();
        load_standard_dialog_filter();
        set_alerts_silenced(true);
    }
    void TearDown() override {
        set_alerts_silenced(false);
        LibraryDialogFixture::TearDown();
    }
    library_file* block_library(const std::string& name, const std::vector<std::string>& items) {
        if (!create_library_file(P(name), volume_, folder_, four_cc("PATL"))) return nullptr;
        library_file* library = open_library_file(P(name), volume_, folder_);
        uint32_t seed = 1;
        for (const std::string& item : items) {
            std::vector<uint32_t> px(64, seed++ * 0x010203u);
            if (library) store_library_picture_item(library, P(item), 8, 8, px.data(), 8, nullptr);
        }
        return library;
    }
};

// A click selects an item and Delete takes it from the library; Backspace with nothing selected does
// nothing; Escape ends the mover, whose caller's library stays open.
TEST_F(LibraryMover, DeleteKeyTakesTheSelectedItem) {
    library_file* left = block_library("Left.PTL", {"stone", "sand", "pebble"});
    ASSERT_NE(left, nullptr);
    std::vector<std::string> shown;
    dialog_answers::when_shown(kMover, [&](WindowPtr dialog) {
        shown = mover_side_names(0);
        dialog_input::press_key(VK_BACK, 8);
        dialog_input::click_at(dialog, cell_centre(dialog, 0, 0, 1)); // sand
        dialog_input::press_key(VK_DELETE, 127);
        dialog_input::press_escape();
    });
    run_library_mover(library_kind_pattern, left);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(shown, (std::vector<std::string>{"stone", "sand", "pebble"}));
    EXPECT_EQ(names_in(left), (std::vector<std::string>{"stone", "pebble"}));
    close_library_file(left);
    left = open_library_file(P("Left.PTL"), volume_, folder_);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(names_in(left), (std::vector<std::string>{"stone", "pebble"}));
    close_library_file(left);
}

// A double click renames: a name longer than 31 characters is refused with message 335 and the dialog
// stays; a name of another cell with 604; then the name given is kept.
TEST_F(LibraryMover, RenameRefusesLongAndTakenNames) {
    library_file* left = block_library("Rename.PTL", {"stone", "sand"});
    ASSERT_NE(left, nullptr);
    for (const auto& [tried, message] : {std::pair{std::string(32, 'x'), 335}, {std::string("sand"), 604}}) {
        SCOPED_TRACE(message);
        dialog_answers::when_shown(kMover, [&](WindowPtr dialog) {
            const Point cell = cell_centre(dialog, 0, 0, 0);
            dialog_input::click_at(dialog, cell);
            dialog_input::click_at(dialog, cell);
        });
        dialog_answers::when_shown(kRenameDialog, [&, tried](WindowPtr dialog) {
            file_dialog_input::prepare_input(dialog);
            dialog_input::type_text(tried);
            dialog_input::press_return();
            dialog_input::press_return(); // the message's OK
            // Refused: the dialog is still up.
            for (size_t i = 0; i < tried.size(); ++i)
                dialog_input::press_key(VK_BACK, 8);
            dialog_input::type_text("granite");
            dialog_input::press_return();
            // Then Escape ends the mover.
            dialog_input::press_escape();
        });
        const int shown = numbered_messages::shown_by(dir_ + "/strings.rsrc",
                                                      [&] { run_library_mover(library_kind_pattern, left); });
        EXPECT_EQ(shown, message);
        EXPECT_EQ(names_in(left), (std::vector<std::string>{"granite", "sand"}));
        ASSERT_TRUE(rename_portfolio_item(left, P("granite"), P("stone")));
    }
    close_library_file(left);
}

// The current library the mover starts from on the left, in place of the material's own.
int16_t g_shown_library = -1;

// A block of a Rect and 32-bit pixels of one colour, after `before` bytes of header.
std::vector<uint8_t> solid_block(int16_t side, uint32_t rgb, size_t before = 0) {
    std::vector<uint8_t> out(before + 8 + size_t(4) * side * side);
    const Rect r{0, 0, side, side};
    std::memcpy(out.data() + before, &r, 8);
    for (size_t i = 0; i < size_t(side) * side; ++i)
        std::memcpy(out.data() + before + 8 + 4 * i, &rgb, 4);
    return out;
}

// Each kind's cells show the item's own picture: a path drawn from its outline, a look's picture by its
// name, a stored script's preview by its id, a paper's icon; an item whose picture is missing shows the
// empty fill, and a picture that holds fewer pixels than it says is none.
TEST_F(LibraryMover, CellsShowTheKindsPictures) {
    frisket* triangle =
        path_test::straight_path({path_test::pt(0, 0), path_test::pt(40, 0), path_test::pt(20, 40)});
    ASSERT_NE(triangle, nullptr);
    Handle outline = write_frisket_block(triangle, false);
    free_frisket(triangle);
    ASSERT_NE(outline, nullptr);
    const std::vector<uint8_t> path(*outline, *outline + get_handle_size(outline));
    free_handle(outline);
    const std::vector<uint8_t> body{1, 2, 3, 4};
    std::vector<uint8_t> sand;
    if (Handle grain = new_paper_record(3, 2)) {
        std::memset(*grain + kPaperHeaderBytes, 0x55, 6);
        sand.assign(*grain, *grain + get_handle_size(grain));
        free_handle(grain);
    }
    ASSERT_FALSE(sand.empty());
    std::vector<uint8_t> short_picture = solid_block(4, 0x3366CC, 2);
    short_picture.resize(short_picture.size() - 4);
    struct resource {
        ResType type;
        int16_t id;
        const char* name;
        std::vector<uint8_t> data;
    };
    struct row {
        const char* name;
        int16_t kind;
        std::vector<resource> resources;
        uint32_t first, second; // the centre of the first two cells
    };
    constexpr uint32_t kNone = 0xFFFFFFFF; // the empty fill, whichever of its two shades the centre takes
    const std::vector<row> rows = {
        {"path",
         library_kind_selection_path,
         {{four_cc("FSKT"), 128, "triangle", path}, {four_cc("FSKT"), 129, "broken", body}},
         0x000000,
         kNone},
        {"look",
         library_kind_look,
         {{four_cc("BLKS"), 1, "blue", body},
          {four_cc("PICT"), 300, "blue", solid_block(4, 0x3366CC, 2)},
          {four_cc("BLKS"), 2, "short", body},
          {four_cc("PICT"), 301, "short", short_picture}},
         0x3366CC,
         kNone},
        {"script",
         library_kind_script,
         {{four_cc("RECS"), 5, "sketch", body},
          {four_cc("SESP"), 5, "sketch", solid_block(4, 0xCC3300)},
          {four_cc("RECS"), 9, "bare", body}},
         0xCC3300,
         kNone},
        // A paper shows its own grain tiled (a copy takes no icon along), whatever its icon shows; a record
        // too short for its cells shows the empty fill.
        {"paper",
         library_kind_paper,
         {{four_cc("FSPG"), 7, "sand", sand},
          {four_cc("FSPI"), 7, "sand", solid_block(30, 0x55AA55)},
          {four_cc("FSPG"), 8, "bare", body}},
         0x555555,
         kNone},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const library_kind_record* kind = library_kind_of(r.kind);
        ASSERT_NE(kind, nullptr);
        const OSType file_type = r.kind == library_kind_script ? four_cc("FSSE") : kind->file_type;
        const std::string file = std::string(r.name) + ".lib";
        ASSERT_EQ(create_resource_file(P(file), volume_, folder_, file_type, kLibraryFileCreator), noErr);
        const int16_t ref = open_resource_file(volume_, folder_, P(file), fsRdWrPerm);
        ASSERT_NE(ref, -1);
        for (const resource& res : r.resources)
            ASSERT_TRUE(write_resource_data(ref, int32_t(res.data.size()), res.data.data(), res.type, res.id,
                                            P(res.name), false));
        const library_kind_services kept = library_kind_services_of(r.kind);
        library_kind_services shown = kept;
        g_shown_library = ref;
        shown.current_file = [] { return g_shown_library; };
        shown.reload_selector = nullptr;
        set_library_kind_services(r.kind, shown);
        std::vector<uint32_t> content;
        Point first{}, second{};
        int16_t width = 0;
        dialog_answers::when_shown(kMover, [&](WindowPtr dialog) {
            dialog_input::draw_pending_updates();
            content = window_png::window_content(dialog);
            window_png::write_window(dialog, "libraries", std::string("mover_cells_") + r.name + ".png");
            Rect bounds{};
            get_window_bounds(dialog, window_bounds_content, &bounds);
            width = int16_t(bounds.right - bounds.left);
            first = cell_centre(dialog, 0, 0, 0);
            second = cell_centre(dialog, 0, 0, 1);
            dialog_input::press_escape();
        });
        run_library_mover(r.kind, nullptr);
        set_library_kind_services(r.kind, kept);
        close_resource_file(ref);
        ASSERT_GT(width, 0);
        auto at = [&](Point p) { return content.at(size_t(p.v) * size_t(width) + size_t(p.h)); };
        EXPECT_EQ(at(first), r.first);
        for (uint32_t picture : {0x000000u, 0x3366CCu, 0xCC3300u, 0x55AA55u})
            EXPECT_NE(at(second), picture) << "an item without its picture shows another's colour";
        EXPECT_NE(at(second), 0xC0C0C0u) << "the empty fill is drawn over the cell";
    }
}

// The bytes of the named resource of that type in the resource file; empty when it has none.
std::vector<uint8_t> resource_bytes(int16_t ref, ResType type, const std::string& name) {
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(ref);
    std::vector<uint8_t> out;
    if (Handle h = get_current_file_named_resource(type, P(name))) out.assign(*h, *h + get_handle_size(h));
    set_current_resource_file(saved);
    return out;
}

// A paper record of 3 x 2 grain cells, each of that grey.
std::vector<uint8_t> paper_bytes(uint8_t grey) {
    std::vector<uint8_t> out;
    if (Handle grain = new_paper_record(3, 2)) {
        std::memset(*grain + kPaperHeaderBytes, grey, 6);
        out.assign(*grain, *grain + get_handle_size(grain));
        free_handle(grain);
    }
    return out;
}

// Two paper libraries as a user works them in the mover: the working library on the left and another
// opened on the right. A drag copies a paper each way (a copy takes no icon along); Delete takes a paper
// of the left with its icon; a double click renames the right's copy, the name of the first cell refused
// with message 604, then a free one kept. The mover with both sides up is written as libraries/mover.png.
TEST_F(LibraryMover, TwoPaperLibrariesCopyBothWaysDeleteWithTheIconAndRename) {
    const ResType grain = four_cc("FSPG"), icon = four_cc("FSPI");
    const std::vector<uint8_t> sand = paper_bytes(0x55), gravel = paper_bytes(0x99),
                               linen = paper_bytes(0xDD);
    ASSERT_FALSE(sand.empty());
    const std::vector<uint8_t> face = solid_block(30, 0x55AA55);
    struct paper {
        const char* name;
        int16_t id;
        const std::vector<uint8_t>& record;
    };
    auto make = [&](const std::string& file, const std::vector<paper>& papers) {
        EXPECT_EQ(create_resource_file(P(file), volume_, folder_, four_cc("FSPP"), kLibraryFileCreator),
                  noErr);
        const int16_t ref = open_resource_file(volume_, folder_, P(file), fsRdWrPerm);
        for (const paper& p : papers) {
            EXPECT_TRUE(write_resource_data(ref, int32_t(p.record.size()), p.record.data(), grain, p.id,
                                            P(p.name), false));
            EXPECT_TRUE(
                write_resource_data(ref, int32_t(face.size()), face.data(), icon, p.id, P(p.name), false));
        }
        return ref;
    };
    const int16_t left = make("Left.PAP", {{"Sand", 7, sand}, {"Gravel", 8, gravel}});
    ASSERT_NE(left, -1);
    close_resource_file(make("Right.PAP", {{"Linen", 9, linen}}));

    const library_kind_services kept = library_kind_services_of(library_kind_paper);
    library_kind_services shown = kept;
    g_shown_library = left;
    shown.current_file = [] { return g_shown_library; };
    shown.reload_selector = nullptr;
    set_library_kind_services(library_kind_paper, shown);

    PreparedFileReply right;
    right.folder = dir_;
    right.name = "Right.PAP";
    queue_file_dialog_reply(right);
    WindowPtr mover = nullptr;
    dialog_answers::when_shown(kMover, [&](WindowPtr dialog) {
        mover = dialog;
        dialog_input::click_item(dialog, 5); // the right side's Open
    });
    after_file_dialogs([&] {
        mover_input::drag(mover, cell_centre(mover, 0, 0, 0), cell_centre(mover, 1, 1, 1)); // Sand across
        mover_input::drag(mover, cell_centre(mover, 1, 0, 0), cell_centre(mover, 0, 1, 1)); // Linen back
        dialog_input::click_at(mover, cell_centre(mover, 0, 0, 1));                         // Gravel
        dialog_input::press_key(VK_DELETE, 127);
        const Point copy = cell_centre(mover, 1, 0, 1); // Sand on the right
        dialog_input::click_at(mover, copy);
        dialog_input::click_at(mover, copy);
    });
    std::vector<std::string> left_shown, right_shown;
    std::string png;
    // The double click's rename dialog shows once the copies and the deletion are done: what the mover
    // shows then is kept, and the dialog and the mover are left by Escape.
    dialog_answers::when_shown(kRenameDialog, [&](WindowPtr dialog) {
        left_shown = mover_side_names(0);
        right_shown = mover_side_names(1);
        dialog_input::draw_pending_updates();
        png = window_png::write_window(mover, "libraries", "mover.png");
        file_dialog_input::prepare_input(dialog);
        dialog_input::press_escape();
        dialog_input::press_escape();
    });
    run_library_mover(library_kind_paper);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_FALSE(png.empty());
    EXPECT_EQ(left_shown, (std::vector<std::string>{"Sand", "Linen"}));
    EXPECT_EQ(right_shown, (std::vector<std::string>{"Linen", "Sand"}));

    // Again with the right side opened: the copy renamed by a double click.
    queue_file_dialog_reply(right);
    dialog_answers::when_shown(kMover, [&](WindowPtr dialog) {
        mover = dialog;
        dialog_input::click_item(dialog, 5);
    });
    after_file_dialogs([&] {
        const Point copy = cell_centre(mover, 1, 0, 1);
        dialog_input::click_at(mover, copy);
        dialog_input::click_at(mover, copy);
    });
    dialog_answers::when_shown(kRenameDialog, [&](WindowPtr dialog) {
        file_dialog_input::prepare_input(dialog);
        dialog_input::type_text("Linen");
        dialog_input::press_return();
        dialog_input::press_return(); // the message's OK
        for (int i = 0; i < 5; ++i)
            dialog_input::press_key(VK_BACK, 8);
        dialog_input::type_text("Dune");
        dialog_input::press_return();
        dialog_input::press_escape(); // ends the mover
    });
    const int message =
        numbered_messages::shown_by(dir_ + "/strings.rsrc", [&] { run_library_mover(library_kind_paper); });
    set_library_kind_services(library_kind_paper, kept);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(message, 604) << "the name of the list's first cell is taken";

    EXPECT_EQ(resource_names(left, grain), (std::vector<std::string>{"Sand", "Linen"}));
    EXPECT_EQ(resource_names(left, icon), (std::vector<std::string>{"Sand"}))
        << "Gravel's icon goes with it, the copy of Linen comes without one";
    EXPECT_EQ(resource_bytes(left, grain, "Linen"), linen);
    close_resource_file(left);
    const int16_t reopened = open_resource_file(volume_, folder_, P("Right.PAP"), fsRdPerm);
    ASSERT_NE(reopened, -1);
    EXPECT_EQ(resource_names(reopened, grain), (std::vector<std::string>{"Linen", "Dune"}));
    EXPECT_EQ(resource_names(reopened, icon), (std::vector<std::string>{"Linen"}));
    EXPECT_EQ(resource_bytes(reopened, grain, "Dune"), sand);
    close_resource_file(reopened);
}

// Lighting libraries open through their kind, as the effect opens them, and the Lighting mover starts with
// the one opened.
TEST_F(LibraryMover, LightingLibraryOpensThroughItsKind) {
    const library_kind_services& lighting = library_kind_services_of(library_kind_lighting);
    ASSERT_NE(lighting.open, nullptr);
    ASSERT_NE(lighting.current_file, nullptr);
    ASSERT_EQ(create_resource_file(P("Lights.LIT"), volume_, folder_, four_cc("FSLZ"), kLibraryFileCreator),
              noErr);
    {
        const int16_t ref = open_resource_file(volume_, folder_, P("Lights.LIT"), fsRdWrPerm);
        ASSERT_NE(ref, -1);
        const std::vector<uint8_t> settings(64, 0);
        ASSERT_TRUE(write_resource_data(ref, int32_t(settings.size()), settings.data(), four_cc("LITE"), 130,
                                        P("Sunset"), false));
        close_resource_file(ref);
    }
    const lighting_library_location_record kept = lighting_library_location;
    ASSERT_TRUE(lighting.open(P("Lights.LIT"), volume_, folder_));
    const int16_t opened = lighting.current_file();
    EXPECT_NE(opened, -1);
    std::vector<std::string> shown;
    dialog_answers::when_shown(kMover, [&](WindowPtr) {
        shown = mover_side_names(0);
        dialog_input::press_escape();
    });
    run_library_mover(library_kind_lighting);
    EXPECT_EQ(shown, (std::vector<std::string>{"Sunset"}));
    EXPECT_EQ(lighting.current_file(), opened) << "Done leaves the current library open";
    close_resource_file(opened);
    lighting_library_location = kept;
}

} // namespace
