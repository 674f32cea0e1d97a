// A frame stack saved as numbered files, turned into an image hose grid, and the Save As choice dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Base/app_globals.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "support/alert_templates.h"
#include "AppShell/document_commands.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/frame_stack_exports.h"
#include "FileFormats/frame_stack_operations.h"
#include "FileFormats/frame_stack_playback.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Win32/win32.h"
#include "frame_stack_fixture.h"
#include "native_test_support.h"
#include "Controls/dialog_values.h"
#include "support/layer_frame.h"
#include "support/file_dialog_input.h"

namespace {

using namespace framestacktest;

class FrameStackExports : public FrameStackOps {
  protected:
    // A stack of three frames: the document's picture, then seeds 2 and 3.
    void make_three_frames() {
        answer_dialogs("movie.fs");
        ASSERT_TRUE(new_frame_stack_from_picture(3));
        for (uint32_t seed : {2u, 3u}) {
            ASSERT_TRUE(go_to_next_frame(1));
            paint_seed(doc_, seed);
        }
        ASSERT_TRUE(go_to_frame(stack(), 1, false));
    }
    void answer_save(const std::string& name) {
        PreparedFileReply reply;
        reply.folder = dir_;
        reply.name = name;
        queue_file_dialog_reply(reply);
    }
};

TEST_F(FrameStackExports, EveryFrameBecomesANumberedFile) {
    ASSERT_NO_FATAL_FAILURE(make_three_frames());
    answer_save("take08.RIF");
    ASSERT_TRUE(save_frames_as_numbered_files());
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(path_to_folder(dir_, &volume, &folder), noErr);
    const std::pair<const char*, uint32_t> files[] = {
        {"take08.RIF", 1}, {"take09.RIF", 2}, {"take10.RIF", 3}};
    for (const auto& [name, seed] : files) {
        nativetest::document_holder saved(nativetest::read_document(volume, folder, name));
        ASSERT_NE(saved.c, nullptr) << name;
        EXPECT_EQ(read_pixels(saved.c), seed_pixels(seed)) << name;
    }
    // The stack is back on the frame that was current, which kept its own picture.
    EXPECT_EQ(stack()->current_frame, 1);
    EXPECT_EQ(read_pixels(doc_), seed_pixels(2));
    EXPECT_EQ(frame(1), seed_pixels(2));
    EXPECT_EQ(stack()->header.frame_count, 3);
}

TEST_F(FrameStackExports, ANumberWithoutRoomForEveryFrameSavesNothing) {
    const alert_templates::scoped_file alerts({6, 146});
    ASSERT_NO_FATAL_FAILURE(make_three_frames());
    answer_save("take98.RIF");
    const int before = layer_alerts_shown(nullptr);
    EXPECT_FALSE(save_frames_as_numbered_files());
    EXPECT_EQ(layer_alerts_shown(nullptr), before + 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/take98.RIF"));
    EXPECT_EQ(stack()->current_frame, 1);
}

TEST_F(FrameStackExports, NozzleGridsGrowUntilTheyAreNearlySquare) {
    struct row {
        int32_t count, rows, columns;
    };
    const row rows[] = {{1, 1, 1}, {2, 2, 1}, {3, 2, 2},  {4, 2, 2},  {5, 2, 3},
                        {7, 2, 4}, {9, 3, 3}, {10, 2, 5}, {11, 3, 4}, {13, 3, 5}};
    for (const row& r : rows) {
        int32_t rows_out = 0, columns_out = 0;
        nozzle_grid(r.count, &rows_out, &columns_out);
        EXPECT_EQ(rows_out, r.rows) << r.count;
        EXPECT_EQ(columns_out, r.columns) << r.count;
    }
}

TEST_F(FrameStackExports, ANozzlePictureHoldsEveryFrameInItsCell) {
    ASSERT_NO_FATAL_FAILURE(make_three_frames());
    ASSERT_TRUE(frame_stack_to_nozzle());
    canvas* nozzle = current_canvas;
    ASSERT_NE(nozzle, nullptr);
    ASSERT_NE(nozzle, doc_);
    // Three frames make a grid of 2 by 2; the fourth cell keeps the black fill.
    ASSERT_EQ(nozzle->height, 2 * kHeight);
    ASSERT_EQ(nozzle->width, 2 * kWidth);
    std::vector<uint32_t> all = read_pixels(nozzle);
    for (uint32_t cell = 0; cell < 4; ++cell) {
        const std::vector<uint32_t> expected =
            cell < 3 ? seed_pixels(cell + 1) : std::vector<uint32_t>(size_t(kHeight * kWidth), 0xFF000000u);
        const size_t top = cell / 2 * kHeight, left = cell % 2 * kWidth;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(all[(top + size_t(y)) * 2 * kWidth + left + size_t(x)],
                          expected[size_t(y) * kWidth + size_t(x)])
                    << "cell " << cell << " at " << x << ", " << y;
    }
    ASSERT_NE(nozzle->note, nullptr);
    EXPECT_EQ(pstring_text(nozzle->note), "image hose 3 items (height 12, width 16)");
    EXPECT_EQ(nozzle->paper_color, 0xFFFFFFFFu);
    EXPECT_EQ(nozzle->thumbnails_dirty, 1);
    close_document_window(nozzle);
    current_canvas = doc_;
    dispose_layer(nozzle);
    // The fixture keeps the window layer; the test's windows go now.
    dispose_all_windows();
}

TEST_F(FrameStackExports, TheSaveAsChoiceAndItsRate) {
    // Steps: "#n" clicks item n, "\r" presses Return, "\x1b" Escape, other texts are typed over the rate,
    // which starts selected. The rate is hidden for every choice but AVI: what is typed then is not read.
    struct row {
        const char* what;
        std::vector<std::string> steps;
        bool accepted;
        int16_t choice, rate;
    };
    const row rows[] = {
        {"OK keeps AVI at 30", {"#1"}, true, movie_save_avi, 30},
        {"numbered files", {"#6", "#1"}, true, movie_save_numbered, 30},
        {"a new rate", {"12", "\r"}, true, movie_save_avi, 12},
        {"a rate out of range is refused", {"101", "#1", "100", "#1"}, true, movie_save_avi, 100},
        {"not a number is refused", {"2x", "\r"}, false, movie_save_avi, 30},
        {"the rate is not asked for GIF", {"#7", "0", "#1"}, true, movie_save_gif, 30},
        {"back to AVI shows the rate again", {"#7", "#4", "15", "\r"}, true, movie_save_avi, 15},
        {"cancel", {"#5", "\x1b"}, false, movie_save_avi, 30},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        dialog_answers::when_shown(193, [&](WindowPtr dialog) {
            if (&r == &rows[0]) {
                // Drawn as the user first sees it: the dialog's own step takes its activation and drawing.
                for (int16_t item = 0; next_dialog_step(dialog, &item) != dialog_step::end;) {
                }
                EXPECT_FALSE(dialog_input::write_window_png(dialog, "save_movie_dialog.png").empty());
            }
            for (const std::string& step : r.steps) {
                if (step[0] == '#')
                    dialog_input::click_item(dialog, int16_t(std::stoi(step.substr(1))));
                else if (step == "\r")
                    dialog_input::press_return();
                else if (step == "\x1b")
                    dialog_input::press_escape();
                else
                    dialog_input::type_text(step);
            }
        });
        int16_t choice = movie_save_avi, rate = 30;
        EXPECT_EQ(run_save_movie_dialog(&choice, &rate), r.accepted);
        EXPECT_EQ(choice, r.choice);
        EXPECT_EQ(rate, r.rate);
    }
}

// Save As of a movie asks what the stack becomes: the current frame as a picture file, or one of the movie
// files (the GIF writer refuses with a message until it is built: nothing is written).
TEST_F(FrameStackExports, SaveAsAMovieAsksWhatItBecomes) {
    const alert_templates::scoped_file alerts({6, 146});
    ASSERT_NO_FATAL_FAILURE(make_three_frames());
    ASSERT_TRUE(open_document_window(doc_));
    follow_current_document();
    auto choose = [](int16_t item) {
        dialog_answers::when_shown(193, [item](WindowPtr dialog) {
            dialog_input::click_item(dialog, item);
            dialog_input::click_item(dialog, 1);
        });
    };
    // The current frame, as a picture file of its own.
    choose(3);
    answer_save("frame2.RIF");
    ASSERT_TRUE(save_current_document_as());
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(path_to_folder(dir_, &volume, &folder), noErr);
    {
        nativetest::document_holder saved(nativetest::read_document(volume, folder, "frame2.RIF"));
        ASSERT_NE(saved.c, nullptr);
        EXPECT_EQ(read_pixels(saved.c), seed_pixels(2));
    }
    // AVI and QuickTime: the movie file asked for, its codec chosen in the compression dialog, and written.
    const std::pair<int16_t, const char*> movies[] = {{4, "take.avi"}, {5, "take.mov"}};
    for (const auto& [item, name] : movies) {
        SCOPED_TRACE(name);
        const int shown = layer_alerts_shown(nullptr);
        choose(item);
        answer_save(name);
        dialog_answers::when_titled(item == 4 ? "Video Compression" : "Compression Settings",
                                    [](WindowPtr dialog) { dialog_input::click_item(dialog, 1); });
        EXPECT_TRUE(save_current_document_as());
        EXPECT_EQ(layer_alerts_shown(nullptr), shown);
        EXPECT_GT(file_size(name), 0u);
    }
    // GIF: written as an animation (gif_options_test.cpp).
    // Cancelled: nothing.
    dialog_answers::when_shown(193, [](WindowPtr) { dialog_input::press_escape(); });
    EXPECT_FALSE(save_current_document_as());
    close_frame_stack(doc_);
    close_document_window(doc_);
    dispose_all_windows();
}

TEST(FrameStackPlayback, FramesAreDueAtTheirShareOfTheRound) {
    const uint32_t at25[] = {0, 2, 5, 7, 10};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(playback_frame_ticks(1, i), uint32_t(60 * i));
        EXPECT_EQ(playback_frame_ticks(25, i), at25[i]);
    }
}

TEST_F(FrameStackExports, PlaybackStopsOnTheKeyAndGoesWhereItSays) {
    ASSERT_NO_FATAL_FAILURE(make_three_frames());
    paint_seed(doc_, 9); // a change on frame 1 that playing stores first
    struct row {
        const char* what;
        uint8_t key;
        uint16_t modifiers;
        int16_t frame_after;
    };
    // Every key is pending before the first frame, so playing stops right after showing frame 0.
    const row rows[] = {{"escape goes back", 27, 0, 1},
                        {"command-period goes back", '.', command_key, 1},
                        {"command-comma stays", ',', command_key, 0}};
    for (const row& r : rows) {
        ASSERT_TRUE(go_to_frame(stack(), 1, false));
        event_queue_entry* entry = nullptr;
        ASSERT_EQ(post_event(key_down_event, r.key, &entry), noErr);
        entry->modifiers = int16_t(r.modifiers);
        tracing_paper_on = 1;
        ASSERT_TRUE(play_frame_stack()) << r.what;
        EXPECT_EQ(stack()->current_frame, r.frame_after) << r.what;
        EXPECT_EQ(read_pixels(doc_), r.frame_after == 1 ? seed_pixels(9) : seed_pixels(1)) << r.what;
        EXPECT_EQ(tracing_paper_on, 1) << r.what;
        event_record e{};
        EXPECT_FALSE(event_available(event_mask(key_down_event), &e)) << r.what;
    }
    EXPECT_EQ(frame(1), seed_pixels(9));
    // A minimized frame window stops it too, back on the frame that was current.
    ASSERT_TRUE(go_to_frame(stack(), 1, false));
    g_shell.frame_window = layer_frame_window();
    ShowWindow(layer_frame_window(), SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(layer_frame_window()));
    EXPECT_TRUE(play_frame_stack());
    EXPECT_EQ(stack()->current_frame, 1);
    EXPECT_EQ(read_pixels(doc_), seed_pixels(9));
    g_shell.frame_window = nullptr;
    // The fixture keeps the window layer; the test's windows go now.
    dispose_all_windows();
}

} // namespace
