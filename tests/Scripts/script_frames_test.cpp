// A script played with frames saved: the document becomes the first frame of a new frame stack, the
// movie moves on when the document changed and the interval has passed, the last frame is stored at the
// end, and a command that makes a document stops the playback with error 404.
#include <filesystem>
#include <string>
#include <vector>

#include "DocumentWindows/tracing_paper.h"
#include "FileFormats/frame_stack_operations.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Strokes/stroke_target.h"
#include "script_test_support.h"
#include "undo_test_support.h"
#include "support/file_dialog_input.h"

namespace {

constexpr int16_t kPaintOpcode = 206; // "paint": fills the document with the next shade and marks it changed
constexpr int16_t kSide = 8;

uint32_t g_shade = 0;

uint32_t shade_pixel(uint32_t shade) {
    return 0xFF000000u | shade * 0x00101010u;
}

bool paint_handler(int16_t mode, script_session* session, script_token* token, void* context, int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name_unique("paint", paint_handler, false);
        register_script_opcode(kPaintOpcode, paint_handler, opcode_needs_document);
        return true;
    case script_mode_compile:
        if (!expect_end_of_line(static_cast<char**>(context))) return false;
        session_put_command(session, uint16_t(kPaintOpcode));
        return true;
    default:
        break;
    }
    if (token->length != 8) return false;
    if (mode != script_mode_execute) return true;
    canvas* c = current_canvas;
    undotest::fill_rect(slot_database(c->image_plane), Rect{0, 0, c->height, c->width},
                        shade_pixel(++g_shade));
    c->thumbnails_dirty = 1;
    executed_commands().push_back("paint\n");
    return true;
}

class ScriptFrames : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        ScriptLibraryTest::SetUp();
        undotest::ensure_library();
        withdraw_program_commands({kPaintOpcode}, {}, {"paint"});
        paint_handler(script_mode_register, nullptr, nullptr, nullptr, 0);
        doc_ = undotest::make_document(kSide, kSide);
        doc_->selection_is_rect = 1;
        current_canvas = doc_;
        g_shade = 0;
        clear_file_dialog_replies();
        saved_interval_ = frame_interval_ticks;
        frame_interval_ticks = 60;
        // A still clock: whether the interval passed is the test's to say, however long a step takes.
        dar_input::set_ticks_for_testing(100000);
    }
    void TearDown() override {
        end_playback(true);
        save_frames_on_playback = 0;
        frame_interval_ticks = saved_interval_;
        dar_input::reset_ticks_for_testing();
        close_frame_stack(doc_);
        current_canvas = nullptr;
        dispose_picture(doc_);
        clear_file_dialog_replies();
        ScriptLibraryTest::TearDown();
    }
    // The save dialog answers with a file in the test folder; the options dialog with OK.
    void answer_dialogs() {
        PreparedFileReply reply;
        reply.folder = dir_;
        reply.name = "Playback.fs";
        queue_file_dialog_reply(reply);
        answer_dialog(169, {"#1"});
    }
    int16_t script(const std::string& text) {
        bool ok = false;
        int16_t id = compile_text(text, &ok);
        EXPECT_TRUE(ok) << text;
        return id;
    }
    frame_stack* stack() const { return static_cast<frame_stack*>(doc_->frame_stack); }
    // Every frame of the stack, as the colour of its first pixel.
    std::vector<uint32_t> frames() {
        std::vector<uint32_t> out;
        picture* p = new_picture(kSide, kSide, 0);
        for (int32_t i = 0; i < stack()->header.frame_count; ++i) {
            uint32_t pixel = 0;
            if (read_frame(stack(), i, p)) slot_database(p->image_plane)->pb_get(0, 0, 1, &pixel);
            out.push_back(pixel);
        }
        dispose_picture(p);
        return out;
    }
    // One pass of the main loop, with the interval since the last frame passed or not.
    bool step(bool interval_passed) {
        playback_stack->last_frame_tick =
            get_ticks() - (interval_passed ? uint32_t(frame_interval_ticks) : 0u);
        return play_script_step(playback_stack, false);
    }

    canvas* doc_ = nullptr;
    int32_t saved_interval_ = 60;
};

TEST_F(ScriptFrames, FramesAreTakenWhenTheDocumentChangedAndTheIntervalPassed) {
    const uint32_t start = undotest::read_plane(slot_database(doc_->image_plane), kSide, kSide)[0];
    int16_t id = script("paint\nlabel \"idle\"\npaint\npaint\nlabel \"idle\"\npaint\n");
    save_frames_on_playback = 1;
    answer_dialogs();
    ASSERT_TRUE(start_playback(id, chain_kind_script));
    ASSERT_NE(stack(), nullptr);
    EXPECT_EQ(playback_stack->map_to_selection, 1);
    EXPECT_EQ(stack()->header.frame_count, 1);
    EXPECT_EQ(frames(), (std::vector<uint32_t>{start}));

    // The interval has passed but nothing changed yet: no frame.
    ASSERT_TRUE(step(true)); // paint 1
    EXPECT_EQ(stack()->current_frame, 0);
    // Changed, but the interval has not passed: no frame.
    ASSERT_TRUE(step(false)); // label
    EXPECT_EQ(stack()->current_frame, 0);
    // Changed and the interval passed: frame 0 takes paint 1 and the movie moves on.
    ASSERT_TRUE(step(true)); // paint 2
    EXPECT_EQ(stack()->current_frame, 1);
    ASSERT_TRUE(step(false)); // paint 3
    ASSERT_TRUE(step(true));  // label: frame 1 takes paint 3
    EXPECT_EQ(stack()->current_frame, 2);
    ASSERT_TRUE(step(true)); // paint 4: unchanged since the last frame, so no frame
    EXPECT_EQ(stack()->current_frame, 2);
    EXPECT_FALSE(step(false)); // end of the script
    // The end stores the last frame.
    EXPECT_TRUE(end_playback(true));
    EXPECT_EQ(playback_stack, nullptr);
    EXPECT_EQ(frames(), (std::vector<uint32_t>{shade_pixel(1), shade_pixel(3), shade_pixel(4)}));
    EXPECT_EQ(executed_commands().size(), 6u);
}

TEST_F(ScriptFrames, AStrokeThatSpansAFrameGoesOnUnderANewUndoStep) {
    int16_t id = script("paint\nstroke_end\npaint\nlabel \"after\"\n");
    save_frames_on_playback = 1;
    answer_dialogs();
    ASSERT_TRUE(start_playback(id, chain_kind_script));
    // A stroke in progress on the document whose points are not painted again.
    stroke_driver.document = doc_;
    stroke_driver.target = doc_;
    playback_stack->stroke_skip = 1;
    ASSERT_TRUE(step(false)); // paint
    ASSERT_TRUE(step(true));  // the movie moves on, which empties the undo lists; stroke_end follows
    EXPECT_EQ(stack()->current_frame, 1);
    EXPECT_FALSE(list_is_empty(&doc_->undo_list)) << "the stroke's new frame has an undo step of its own";
    ASSERT_TRUE(step(false)); // paint
    ASSERT_TRUE(step(true));  // the movie moves on before a command that is no stroke: no step is opened
    EXPECT_EQ(stack()->current_frame, 2);
    EXPECT_TRUE(list_is_empty(&doc_->undo_list));
    stroke_driver.document = nullptr;
    stroke_driver.target = nullptr;
}

TEST_F(ScriptFrames, ARefusedFileEndsThePlaybackBeforeItStarts) {
    int16_t id = script("paint\n");
    save_frames_on_playback = 1;
    PreparedFileReply cancel;
    cancel.cancel = true;
    queue_file_dialog_reply(cancel);
    EXPECT_FALSE(start_playback(id, chain_kind_script));
    EXPECT_EQ(playback_stack, nullptr);
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(stack(), nullptr);
    EXPECT_TRUE(executed_commands().empty());

    // Without a document there is nothing to record: error 173.
    current_canvas = nullptr;
    int before = message_boxes();
    EXPECT_FALSE(start_playback(id, chain_kind_script));
    EXPECT_EQ(message_boxes(), before + 1);
    EXPECT_EQ(playback_stack, nullptr);
}

TEST_F(ScriptFrames, ACommandThatMakesADocumentStopsWithError404) {
    int16_t id = script("paint\nnew_doc\npaint\n");
    save_frames_on_playback = 1;
    answer_dialogs();
    ASSERT_TRUE(start_playback(id, chain_kind_script));
    ASSERT_TRUE(step(false));
    int before = message_boxes();
    EXPECT_FALSE(step(false));
    EXPECT_EQ(message_boxes(), before + 1);
    EXPECT_EQ(playback_stopped, 1);
    EXPECT_FALSE(end_playback(true));
    EXPECT_EQ(playback_stack, nullptr);
    EXPECT_EQ(executed_commands(), (std::vector<std::string>{"paint\n"}));
    // What was painted before the stop is kept as the last frame.
    EXPECT_EQ(frames(), (std::vector<uint32_t>{shade_pixel(1)}));
}

} // namespace
