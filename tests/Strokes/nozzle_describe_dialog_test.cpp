// A picture chosen as a nozzle without a description of its items is described in dialog 160: what OK
// accepts, and in a started program the typed description becoming the picture's note, saved with it.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "FileFormats/document_open.h"
#include "FileFormats/native_writer.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Strokes/nozzle_state.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/file_dialog_input.h"
#include "support/program_scenario.h"

namespace {

TEST(NozzleDescribeDialog, OkAcceptsOnlyWholeCellsAndRoomForTheItems) {
    struct row {
        const char* what;
        // A picture of 150 by 120 with items of 30 by 40 has 5 * 3 = 15 cells. Counts 3 and 5 just
        // fill them, while 4 and 4 need 16. Counts beyond the ranks in use must still be in range,
        // so an unused 0 or 1001 is refused.
        int32_t width, height, picture_width, picture_height, ranks, c1, c2, c3;
        bool accepted;
    } rows[] = {
        {"one rank, 12 in 15 cells", 30, 40, 150, 120, 1, 12, 1, 1, true},
        {"one rank, 16 in 15 cells", 30, 40, 150, 120, 1, 16, 1, 1, false},
        {"not a multiple of the item size", 30, 30, 100, 100, 1, 9, 1, 1, false},
        {"two ranks over the grid, the third left at 1", 30, 40, 150, 120, 2, 4, 4, 1, false},
        {"two ranks within the grid", 30, 40, 150, 120, 2, 3, 5, 1, true},
        {"an unused rank of 1001", 30, 40, 150, 120, 1, 2, 1, 1001, false},
        {"an unused rank of 0", 30, 40, 150, 120, 1, 2, 0, 1, false},
        {"three ranks", 10, 10, 40, 30, 3, 2, 3, 2, true},
        {"no ranks", 30, 40, 150, 120, 0, 1, 1, 1, false},
        {"four ranks", 30, 40, 150, 120, 4, 1, 1, 1, false},
        {"zero width", 0, 40, 150, 120, 1, 1, 1, 1, false},
        {"counts whose product passes 32 bits", 1, 1, 1000, 1000, 3, 1000, 1000, 1000, false},
    };
    for (const row& r : rows) {
        const int32_t counts[3] = {r.c1, r.c2, r.c3};
        EXPECT_EQ(
            nozzle_dialog_accepts(r.width, r.height, r.picture_width, r.picture_height, r.ranks, counts),
            r.accepted)
            << r.what;
    }
}

// The DISABLED_ prefix keeps this out of an ordinary run, since it starts the whole program; the
// last test in the file runs it by name.
TEST(NozzleDescribeScenario, DISABLED_TheTypedDescriptionIsKeptWithThePicture) {
    const std::string root = program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    // A picture of 150 x 120 without a note.
    const std::string path = root + "/tiles.rif";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    FSSpec where{};
    ASSERT_EQ(path_to_fsspec(path, &where), noErr);
    file_reference file{};
    file.volume = where.vRefNum;
    file.directory = where.parID;
    // The name is a Pascal string whose first byte is its length, so one byte more than the length
    // is copied: 10 for "tiles.rif".
    std::memcpy(file.name, where.name, size_t(where.name[0]) + 1);
    // The height comes before the width, so this is 120 high and 150 wide.
    canvas* made = new_canvas(120, 150, &file, 0x00406080u, false);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(write_native_document(made, true), 0);
    // The canvas is disposed of once written, so the nozzle has to be loaded from the file.
    dispose_layer(made);

    PreparedFileReply reply;
    reply.folder = root;
    reply.name = "tiles.rif";
    queue_file_dialog_reply(reply);
    uint32_t beeps_before = 0, beeps_after_refusal = 0;
    // The answer must be set up before the load, because the dialog is shown and answered while
    // load_nozzle_file is running.
    dialog_answers::when_shown(160, [&](WindowPtr dialog) {
        dialog_input::draw_pending_updates();
        EXPECT_FALSE(dialog_input::write_window_png(dialog, "nozzle_describe_dialog.png").empty());
        // Beeps are counted from inside the dialog, so earlier ones don't affect the check.
        beeps_before = beep_count();
        // 7 does not divide 150: OK beeps and the dialog stays.
        dialog_input::type_text("7");
        dialog_input::click_item(dialog, 1);
        // The label selects the width again; two ranks of 3 and 4 items, 30 by 40.
        dialog_input::click_item(dialog, 10);
        // Tab moves through the fields in the order width, height, ranks, first count, second
        // count. The 3 * 4 = 12 items fit in the 15 cells, so Return is accepted.
        dialog_input::type_text("30");
        dialog_input::press_tab();
        dialog_input::type_text("40");
        dialog_input::press_tab();
        dialog_input::type_text("2");
        dialog_input::press_tab();
        dialog_input::type_text("3");
        dialog_input::press_tab();
        dialog_input::type_text("4");
        dialog_input::press_return();
    });
    // A stale index is left here so that the load can be seen to set it back to 0.
    nozzle_state.index[0] = 2;
    ASSERT_TRUE(load_nozzle_file());
    beeps_after_refusal = beep_count();
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    // Exactly one beep: the refused width of 7. The second set of values went through silently.
    EXPECT_EQ(beeps_after_refusal, beeps_before + 1);
    ASSERT_NE(nozzle_state.nozzle_canvas, nullptr);
    EXPECT_EQ(nozzle_state.ranks, 2);
    EXPECT_EQ(nozzle_state.count[0], 3);
    EXPECT_EQ(nozzle_state.count[1], 4);
    EXPECT_EQ(nozzle_state.item_width, 30);
    EXPECT_EQ(nozzle_state.item_height, 40);
    EXPECT_EQ(nozzle_state.index[0], 0);
    ASSERT_NE(nozzle_state.nozzle_canvas->note, nullptr);
    EXPECT_EQ(pstring_text(nozzle_state.nozzle_canvas->note),
              "image hose 3 by 4 items (height 40, width 30)");
    release_nozzle();

    // Saved with the picture: the file now describes itself and loads without the dialog.
    queue_file_dialog_reply(reply);
    // No answer is set up for the dialog this time, so the count of 4 has to come from the note
    // saved in the file.
    ASSERT_TRUE(load_nozzle_file());
    EXPECT_EQ(nozzle_state.count[1], 4);
    release_nozzle();

    // Cancel in the dialog: no nozzle.
    canvas* plain = new_canvas(20, 20, &file, 0x00406080u, false);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(write_native_document(plain, true), 0);
    dispose_layer(plain);
    queue_file_dialog_reply(reply);
    dialog_answers::when_shown(160, [](WindowPtr) { dialog_input::press_escape(); });
    EXPECT_FALSE(load_nozzle_file());
    EXPECT_EQ(nozzle_state.nozzle_canvas, nullptr);
}

TEST(NozzleDescribeRun, InFreshProcess) {
    // The scenario is given without its DISABLED_ prefix. It gets a process of its own because it
    // starts the shell and changes the global nozzle state.
    program_scenario::run("NozzleDescribeScenario", "TheTypedDescriptionIsKeptWithThePicture");
}

} // namespace
