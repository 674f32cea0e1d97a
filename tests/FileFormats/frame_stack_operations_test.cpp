// Frame stack editing: a stack made around a document, moving from frame to frame (storing what changed,
// appending frames painted past the end, emptying the undo lists), onion-skin slots, a store that fails
// on a full disk, closing, and the numbered-name helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "support/alert_templates.h"
#include "AppShell/file_menu_commands.h"
#include "DocumentWindows/tracing_paper.h"
#include "FileFormats/frame_stack_operations.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Win32/win32.h"
#include "Scripts/undo_steps.h"
#include "doc_fixture.h"
#include "frame_stack_fixture.h"
#include "Brushes/clone_frame_following.h"
#include "Brushes/clone_state.h"
#include "DocumentWindows/document_window_open.h"
#include "native_test_support.h"
#include "support/layer_frame.h"
#include "support/file_dialog_input.h"

namespace {

using namespace framestacktest;

TEST_F(FrameStackOps, ANewStackAroundTheDocumentHoldsItAsFrameZeroThenPaper) {
    answer_dialogs("movie.fs");
    ASSERT_TRUE(new_frame_stack_from_picture(3));
    ASSERT_NE(stack(), nullptr);
    EXPECT_EQ(current_frame_stack, stack());
    EXPECT_TRUE(is_frame_stack_current());
    EXPECT_EQ(stack()->header.frame_count, 3);
    EXPECT_EQ(stack()->current_frame, 0);
    EXPECT_EQ(stack()->layers, 2);
    EXPECT_EQ(stack()->current_slot, 1);
    EXPECT_EQ(frame(0), seed_pixels(1));
    EXPECT_EQ(frame(1), paper());
    EXPECT_EQ(frame(2), paper());
    EXPECT_EQ(read_pixels(doc_), seed_pixels(1));
    EXPECT_EQ(file_size("movie.fs"), size_t(20 + 3 * kHeight * kWidth * 4));
}

TEST_F(FrameStackOps, RefusedDialogsMakeNoStack) {
    // Cancel in the save dialog, then OK there but Cancel in the options.
    PreparedFileReply cancel;
    cancel.cancel = true;
    queue_file_dialog_reply(cancel);
    EXPECT_FALSE(new_frame_stack_from_picture(1));
    PreparedFileReply reply;
    reply.folder = dir_;
    reply.name = "movie.fs";
    queue_file_dialog_reply(reply);
    dialog_answers::when_shown(169, [](WindowPtr) { dialog_input::press_escape(); });
    EXPECT_FALSE(new_frame_stack_from_picture(1));
    EXPECT_EQ(stack(), nullptr);
    EXPECT_EQ(current_frame_stack, nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/movie.fs"));
}

TEST_F(FrameStackOps, MovingStoresChangedFramesAndAppendsFramesPaintedPastTheEnd) {
    answer_dialogs("movie.fs");
    ASSERT_TRUE(new_frame_stack_from_picture(2));
    // Frame 0 changed: it is stored on the way to frame 1.
    paint_seed(doc_, 2);
    ASSERT_TRUE(go_to_next_frame(1));
    EXPECT_EQ(stack()->current_frame, 1);
    EXPECT_EQ(frame(0), seed_pixels(2));
    EXPECT_EQ(read_pixels(doc_), paper());

    // A picture put in place without marking the canvas changed is not written back.
    doctest::paint(slot_database(doc_->image_plane), kWidth, kHeight, [](int, int) { return 0xFF000000u; });
    doc_->thumbnails_dirty = 0;
    ASSERT_TRUE(go_to_previous_frame());
    EXPECT_EQ(frame(1), paper());

    // Stepping past the last frame starts a frame filled with the paper colour; it becomes part of the
    // file only when it is left, painted or not.
    ASSERT_TRUE(go_to_last_frame());
    ASSERT_TRUE(go_to_next_frame(1));
    EXPECT_EQ(stack()->current_frame, 2);
    EXPECT_EQ(stack()->header.frame_count, 2);
    EXPECT_EQ(read_pixels(doc_), paper());
    ASSERT_TRUE(go_to_next_frame(1));
    EXPECT_EQ(stack()->header.frame_count, 3);
    EXPECT_EQ(stack()->current_frame, 3);
    paint_seed(doc_, 4);
    ASSERT_TRUE(go_to_first_frame());
    EXPECT_EQ(stack()->header.frame_count, 4);
    EXPECT_EQ(frame(3), seed_pixels(4));
    EXPECT_EQ(read_pixels(doc_), seed_pixels(2));

    // Without the fill, a frame past the end keeps the picture the canvas had.
    ASSERT_TRUE(go_to_last_frame());
    ASSERT_TRUE(go_to_next_frame(0));
    EXPECT_EQ(read_pixels(doc_), seed_pixels(4));

    // Frames beyond the one past the end are not reached, and there is nothing before frame 0.
    const int32_t count = stack()->header.frame_count;
    EXPECT_FALSE(go_to_frame(stack(), 9, true));
    EXPECT_EQ(stack()->header.frame_count, count) << "a refused move stores nothing";
    EXPECT_EQ(stack()->current_frame, 4);
    ASSERT_TRUE(go_to_first_frame());
    EXPECT_FALSE(go_to_previous_frame());
    EXPECT_EQ(stack()->current_frame, 0);
}

TEST_F(FrameStackOps, MovingToAFrameEmptiesTheUndoLists) {
    answer_dialogs("movie.fs");
    ASSERT_TRUE(new_frame_stack_from_picture(2));
    EXPECT_TRUE(list_is_empty(&doc_->undo_list));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(begin_undo_snapshot(doc_, false, 1, nullptr));
        paint_seed(doc_, 10 + uint32_t(i));
        commit_undo_record();
    }
    ASSERT_FALSE(list_is_empty(&doc_->undo_list));
    ASSERT_TRUE(go_to_next_frame(1));
    EXPECT_TRUE(list_is_empty(&doc_->undo_list));
    EXPECT_TRUE(list_is_empty(&doc_->redo_list));
    // The painting done under those steps went into frame 0.
    EXPECT_EQ(frame(0), seed_pixels(11));
}

TEST_F(FrameStackOps, AStoreThatFailsKeepsTheFrameAndTheIndex) {
    answer_dialogs("movie.fs");
    ASSERT_TRUE(new_frame_stack_from_picture(1));
    ASSERT_TRUE(go_to_next_frame(1)); // frame 1, past the end
    paint_seed(doc_, 5);
    {
        nativetest::file_size_limit limit(file_size("movie.fs"));
        EXPECT_FALSE(go_to_next_frame(1));
    }
    EXPECT_EQ(stack()->current_frame, 1);
    EXPECT_EQ(stack()->header.frame_count, 1);
    EXPECT_EQ(read_pixels(doc_), seed_pixels(5));
    // With room again the same move goes through and keeps the painting.
    ASSERT_TRUE(go_to_next_frame(1));
    EXPECT_EQ(stack()->header.frame_count, 2);
    EXPECT_EQ(frame(1), seed_pixels(5));
}

TEST_F(FrameStackOps, OnionSlotsShowTheFramesBeforeTheCurrentOne) {
    tracing_paper_on = 1;
    answer_dialogs("movie.fs", 3);
    ASSERT_TRUE(new_frame_stack_from_picture(3));
    ASSERT_EQ(stack()->layers, 3);
    ASSERT_EQ(stack()->current_slot, 2);
    // At frame 0 both onion slots lie before the first frame: the fill for three layers, thumbnails blank.
    for (int16_t k = 0; k < 2; ++k) {
        picture* onion = stack()->slots[k].shown;
        ASSERT_NE(onion, nullptr);
        EXPECT_EQ(read_pixels(onion), std::vector<uint32_t>(size_t(kHeight * kWidth), 0x3F3F3F3Fu));
        EXPECT_EQ(reinterpret_cast<uint32_t*>(*stack()->slots[k].thumbnail)[0], 0xFFFFFFFFu);
    }
    EXPECT_EQ(stack()->slots[2].shown, doc_);
    ASSERT_TRUE(go_to_frame(stack(), 2, true));
    // Slot 1 shows frame 1 (paper) and slot 0 frame 0, each at a quarter of its values.
    std::vector<uint32_t> dimmed = seed_pixels(1);
    for (uint32_t& p : dimmed)
        p = (p >> 2) & 0x3F3F3F3Fu;
    EXPECT_EQ(read_pixels(stack()->slots[0].shown), dimmed);
    EXPECT_EQ(read_pixels(stack()->slots[1].shown),
              std::vector<uint32_t>(size_t(kHeight * kWidth), ((kPaper | 0xFF000000u) >> 2) & 0x3F3F3F3Fu));
    // The thumbnails sample the frames undimmed.
    const uint32_t* thumb = reinterpret_cast<uint32_t*>(*stack()->slots[0].thumbnail);
    EXPECT_EQ(thumb[0], seed_pixels(1)[0]);
}

TEST_F(FrameStackOps, PaletteSlotsNumberTheirFramesAndAClickMovesTheMarker) {
    answer_dialogs("movie.fs", 4);
    ASSERT_TRUE(new_frame_stack_from_picture(3));
    ASSERT_TRUE(go_to_frame(stack(), 1, false));
    auto labels = [&] {
        std::vector<std::string> out;
        for (int16_t k = 0; k < stack()->layers; ++k) {
            unsigned char text[16];
            frame_slot_label(stack(), k, text);
            out.emplace_back(reinterpret_cast<char*>(text + 1), text[0]);
        }
        return out;
    };
    // Current slot 3 at frame 1: slots show frames -2, -1, 0 and 1.
    EXPECT_EQ(labels(), (std::vector<std::string>{"---", "---", "1", "2"}));
    EXPECT_EQ(frame_count_shown(stack()), 3);
    // A click on a slot without a frame does nothing; on slot 2 it goes to frame 0 and the marker moves.
    EXPECT_FALSE(choose_frame_slot(stack(), 0));
    ASSERT_TRUE(choose_frame_slot(stack(), 2));
    EXPECT_EQ(stack()->current_slot, 2);
    EXPECT_EQ(stack()->current_frame, 0);
    EXPECT_EQ(stack()->slots[2].shown, doc_);
    EXPECT_EQ(read_pixels(doc_), seed_pixels(1));
    EXPECT_EQ(labels(), (std::vector<std::string>{"---", "---", "1", "2"}));
    // Past the end: the frame being painted is numbered and counted.
    ASSERT_TRUE(go_to_frame(stack(), 3, true));
    EXPECT_EQ(labels(), (std::vector<std::string>{"2", "3", "4", "---"}));
    EXPECT_EQ(frame_count_shown(stack()), 4);
}

TEST_F(FrameStackOps, FramesLeftWithALayerAreStoredCompositedExceptOnReload) {
    answer_dialogs("movie.fs");
    ASSERT_TRUE(new_frame_stack_from_picture(2));
    picture* layer = doctest::make_opaque_layer(4, 5, 2, 3, 77);
    ASSERT_NE(layer, nullptr);
    doctest::append_layer(doc_, layer);
    const std::vector<uint32_t> own = read_pixels(doc_);
    auto inside = [](size_t i) {
        const int x = int(i % kWidth), y = int(i / kWidth);
        return x >= 2 && x < 7 && y >= 3 && y < 7;
    };
    // Reloading stores the canvas's own pixels, layer or not, and the layer stays.
    reload_current_frame();
    EXPECT_EQ(frame(0), own);
    EXPECT_EQ(composite_on_store, 1);
    // Leaving the frame, unchanged as it is, stores it again with the layer laid over it.
    ASSERT_EQ(doc_->thumbnails_dirty, 0);
    ASSERT_TRUE(go_to_next_frame(1));
    const std::vector<uint32_t> stored = frame(0);
    for (size_t i = 0; i < own.size(); ++i) {
        if (inside(i))
            EXPECT_NE(stored[i], own[i]) << "pixel " << i;
        else
            EXPECT_EQ(stored[i], own[i]) << "pixel " << i;
    }
    EXPECT_FALSE(list_is_empty(&doc_->children));
}

TEST_F(FrameStackOps, OnionDimmingAndFillByLayerCount) {
    struct row {
        int16_t layers;
        uint32_t fill;
        uint32_t dimmed; // of 0xFF7F3C0C
    };
    const row rows[] = {{2, 0xFFFFFFFF, 0xFF7F3C0C},
                        {3, 0x3F3F3F3F, 0x3F1F0F03},
                        {4, 0x2A2A2A2A, 0x00150A02},
                        {5, 0x1F1F1F1F, 0x1F0F0701}};
    for (const row& r : rows) {
        EXPECT_EQ(onion_fill_value(r.layers), r.fill) << r.layers;
        uint32_t p = 0xFF7F3C0C;
        dim_onion_row(r.layers, &p, 1);
        EXPECT_EQ(p, r.dimmed) << r.layers;
    }
}

TEST_F(FrameStackOps, ClosingStoresTheCurrentFrameAndForgetsTheStack) {
    answer_dialogs("movie.fs");
    ASSERT_TRUE(new_frame_stack_from_picture(1));
    paint_seed(doc_, 7);
    close_frame_stack(doc_);
    EXPECT_EQ(doc_->frame_stack, nullptr);
    EXPECT_EQ(current_frame_stack, nullptr);
    EXPECT_FALSE(is_frame_stack_current());
    EXPECT_TRUE(list_is_empty(&open_frame_stacks));
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(path_to_folder(dir_, &volume, &folder), noErr);
    frame_stack* reopened =
        open_frame_stack(reinterpret_cast<const unsigned char*>("\x08movie.fs"), volume, folder, false, 2, 1);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->header.frame_count, 1);
    picture* p = new_picture(kHeight, kWidth, 0);
    ASSERT_TRUE(read_frame(reopened, 0, p));
    EXPECT_EQ(read_pixels(p), seed_pixels(7));
    dispose_picture(p);
    dispose_frame_stack(reopened);
    free_ptr(reinterpret_cast<Ptr>(reopened));
}

TEST_F(FrameStackOps, TheCloneSourceStackFollowsAtItsOffset) {
    const alert_templates::scoped_file alerts({6, 146});
    // The source: a document of its own with a stack of five frames.
    canvas* source = doctest::make_canvas(kHeight, kWidth);
    ASSERT_NE(source, nullptr);
    current_canvas = source;
    answer_dialogs("source.fs");
    ASSERT_TRUE(new_frame_stack_from_picture(5));
    auto* source_stack = static_cast<frame_stack*>(source->frame_stack);
    ASSERT_TRUE(open_document_window(source));
    // The painted document with three frames becomes current.
    current_canvas = doc_;
    answer_dialogs("painted.fs");
    ASSERT_TRUE(new_frame_stack_from_picture(3));
    ASSERT_TRUE(open_document_window(doc_));
    follow_current_document();
    ASSERT_EQ(current_frame_stack, stack());

    clone_source_document = source;
    clone_frames = clone_source_state{1, 2, 1, 0};
    ASSERT_TRUE(go_to_next_frame(1));
    EXPECT_EQ(clone_frames.frame_offset, 2);
    EXPECT_EQ(clone_frames.offset_pending, 0);
    EXPECT_EQ(source_stack->current_frame, 3);
    ASSERT_TRUE(go_to_last_frame());
    EXPECT_EQ(source_stack->current_frame, 4);
    // Frame 3 of the painted stack would need frame 5 of the source, which it does not have.
    const int shown = layer_alerts_shown(nullptr);
    ASSERT_TRUE(go_to_next_frame(1));
    EXPECT_EQ(layer_alerts_shown(nullptr), shown + 1);
    EXPECT_EQ(source_stack->current_frame, 4);
    // Following switched off, the source stays.
    clone_frames.follow_frames = 0;
    ASSERT_TRUE(go_to_first_frame());
    EXPECT_EQ(source_stack->current_frame, 4);

    clone_source_document = nullptr;
    clone_frames = clone_source_state{};
    close_frame_stack(source);
    close_document_window(source);
    close_document_window(doc_);
    dispose_layer(source);
    current_canvas = doc_;
    // The fixture keeps the window layer; the test's windows go now.
    dispose_all_windows();
}

TEST_F(FrameStackOps, TheNewCommandMakesADocumentOfPaperFramesOrNothing) {
    ASSERT_TRUE(open_document_window(doc_));
    // The file cannot be written: the new document is closed again and the old one stays current.
    answer_dialogs("full.fs");
    {
        nativetest::file_size_limit limit(8);
        EXPECT_FALSE(new_frame_stack(2, 20, 10, 150.0f, 1, 0x00336699));
    }
    EXPECT_EQ(current_canvas, doc_);
    EXPECT_EQ(open_document_list().size(), 1u);
    EXPECT_EQ(current_frame_stack, nullptr);

    answer_dialogs("new.fs", 2, frame_kind_555);
    ASSERT_TRUE(new_frame_stack(2, 20, 10, 150.0f, 1, 0x00336699));
    canvas* made = current_canvas;
    ASSERT_NE(made, doc_);
    ASSERT_NE(made->frame_stack, nullptr);
    auto* made_stack = static_cast<frame_stack*>(made->frame_stack);
    EXPECT_EQ(made_stack, current_frame_stack);
    EXPECT_EQ(made->height, 10);
    EXPECT_EQ(made->width, 20);
    EXPECT_EQ(made->canvas_resolution, 150.0f);
    EXPECT_EQ(made_stack->header.frame_count, 2);
    EXPECT_EQ(made_stack->header.storage_kind, frame_kind_555);
    // 0x336699 in five bits a channel comes back as 0x31639C.
    picture* p = new_picture(10, 20, 0);
    for (int32_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(read_frame(made_stack, i, p));
        EXPECT_EQ(read_pixels(p), std::vector<uint32_t>(200, 0xFF31639Cu)) << "frame " << i;
    }
    dispose_picture(p);
    close_frame_stack(made);
    close_document_window(made);
    dispose_layer(made);
    close_document_window(doc_);
    current_canvas = doc_;
    // The fixture keeps the window layer; the test's windows go now.
    dispose_all_windows();
}

TEST(FrameStackNames, NumbersCountUpWithinTheirWidth) {
    struct row {
        const char* name;
        const char* next;
        bool carried; // false: the run wrapped to zeros
    };
    const row rows[] = {
        {"frame07.bmp", "frame08.bmp", true},  {"frame09.bmp", "frame10.bmp", true},
        {"frame99.bmp", "frame00.bmp", false}, {"12ab3", "12ab4", true},
        {"nodigits", "nodigits", false},
    };
    for (const row& r : rows) {
        unsigned char name[64];
        name[0] = uint8_t(std::strlen(r.name));
        std::memcpy(name + 1, r.name, name[0]);
        EXPECT_EQ(increment_file_number(name), r.carried) << r.name;
        EXPECT_EQ(pstring_text(name), r.next) << r.name;
    }
    struct room {
        const char* name;
        int32_t count;
        bool fits;
    };
    const room rooms[] = {
        {"frame00.bmp", 100, true},
        {"frame01.bmp", 100, false},
        {"a9", 1, true},
        {"a9", 2, false},
        {"none", 1, false},
        {"x0000000000000000000000001", 5, true},
        {"x9999999999999999999999999", 1, true},
        {"x9999999999999999999999999", 2, false},
    };
    for (const room& r : rooms) {
        unsigned char name[64];
        name[0] = uint8_t(std::strlen(r.name));
        std::memcpy(name + 1, r.name, name[0]);
        EXPECT_EQ(has_room_for_numbers(name, r.count), r.fits) << r.name << " + " << r.count;
    }
}

} // namespace

namespace framestacktest {

// Closing the document's window closes its stack with it, so no stack is left on a canvas about to go;
// the Save command of a movie writes the current frame into its stack file.
TEST_F(FrameStackOps, SaveWritesTheFrameAndClosingTheWindowClosesTheStack) {
    answer_dialogs("movie.fs");
    ASSERT_TRUE(new_frame_stack_from_picture(2));
    activate_document(doc_);
    EXPECT_EQ(current_frame_stack, stack());
    paint_seed(doc_, 9);
    ASSERT_TRUE(save_command(1));
    EXPECT_EQ(frame(0), seed_pixels(9));
    close_document_window(doc_);
    EXPECT_EQ(doc_->frame_stack, nullptr);
    EXPECT_EQ(current_frame_stack, nullptr);
    EXPECT_TRUE(list_is_empty(&open_frame_stacks));
}

} // namespace framestacktest

namespace framestacktest {
namespace {

// The options dialog as a user answers it: a new stack chooses layers and storage, an opened one layers
// alone; the choices passed in start ticked (an unknown one as the first); Cancel and Escape keep both.
TEST_F(FrameStackOps, TheOptionsDialogChoosesLayersAndStorage) {
    struct row {
        const char* what;
        int16_t mode, layers_before, kind_before;
        std::vector<int16_t> clicks; // items; 0 presses Return, -1 Escape
        bool accepted;
        int16_t layers_after, kind_after;
        int16_t ticked_layer, ticked_kind; // the items ticked when the dialog shows
    } rows[] = {
        {"four layers, the colour cube", frame_options_new, 2, 1, {5, 9, 1}, true, 4, frame_kind_cube, 3, 7},
        {"five layers, grey, by Return", frame_options_new, 3, 2, {6, 10, 0}, true, 5, frame_kind_grey, 4, 8},
        {"a change then Cancel", frame_options_new, 2, 1, {4, 8, 2}, false, 2, 1, 3, 7},
        {"a change then Escape", frame_options_new, 2, 1, {6, -1}, false, 2, 1, 3, 7},
        {"opening: layers alone", frame_options_open, 2, 3, {4, 1}, true, 3, 3, 3, 0},
        {"unknown choices start at the first", frame_options_new, 9, 7, {1}, true, 2, 1, 3, 7},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        int16_t ticked_layer = 0, ticked_kind = 0;
        dialog_answers::when_shown(r.mode == frame_options_new ? 169 : 170, [&](WindowPtr dialog) {
            if (&r == &rows[0]) {
                // Drawn as the user first sees it: the dialog's own step takes its activation and drawing.
                for (int16_t item = 0; next_dialog_step(dialog, &item) != dialog_step::end;) {
                }
                EXPECT_FALSE(
                    dialog_input::write_window_png(dialog, "frame_stack_options_dialog.png").empty());
            }
            for (int16_t item = 3; item <= 10; ++item) {
                ControlHandle c = dialog_item_control(dialog, item);
                if (!c || get_control_value(c) == 0) continue;
                (item < 7 ? ticked_layer : ticked_kind) = item;
            }
            for (int16_t item : r.clicks) {
                if (item == 0)
                    dialog_input::press_return();
                else if (item < 0)
                    dialog_input::press_escape();
                else
                    dialog_input::click_item(dialog, item);
            }
        });
        int16_t layers = r.layers_before, kind = r.kind_before;
        EXPECT_EQ(run_frame_stack_options_dialog(r.mode, &layers, &kind), r.accepted);
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
        EXPECT_EQ(ticked_layer, r.ticked_layer);
        EXPECT_EQ(ticked_kind, r.ticked_kind);
        EXPECT_EQ(layers, r.accepted ? r.layers_after : r.layers_before);
        EXPECT_EQ(kind, r.kind_after);
    }
}

} // namespace
} // namespace framestacktest
