/*
 * Prepares a patterned canvas and scripted dialog answers, so that frame stack commands run
 * without a user. Answers are queued before the command that opens the dialogs; tests then compare
 * the canvas, or a frame read back from the file, with pixels computed from a seed or the paper
 * colour. The program's current_canvas points at the test's canvas from SetUp until TearDown, and
 * an answer no dialog took fails the test.
 */
#pragma once
// A document of 12 x 16 patterned pixels made current, with the answers a user gives to the dialogs that
// make a frame stack around it, for the frame stack tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "DocumentWindows/tracing_paper.h"
#include "FileFormats/frame_stack_operations.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Controls/dialog_utilities.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "doc_fixture.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/file_dialog_input.h"
#include "support/dialog_layer.h"

namespace framestacktest {

constexpr int16_t kHeight = 12, kWidth = 16;
constexpr uint32_t kPaper = 0x00C08040;

inline std::vector<uint32_t> read_pixels(picture* pic) {
    std::vector<uint32_t> out(size_t(pic->height) * size_t(pic->width));
    for (int16_t v = 0; v < pic->height; ++v)
        slot_database(pic->image_plane)
            ->pb_get(v, 0, pic->width, out.data() + size_t(v) * size_t(pic->width));
    return out;
}

// Also marks the canvas as changed, the flag that write_frame clears once a frame is stored.
inline void paint_seed(canvas* c, uint32_t seed) {
    doctest::paint(slot_database(c->image_plane), c->width, c->height,
                   [seed](int x, int y) { return doctest::pattern(x, y, seed) | 0xFF000000u; });
    c->thumbnails_dirty = 1;
}

// Must use the same formula as paint_seed and the row order of read_pixels: x 3, y 2 is element 2
// * 16 + 3 = 35.
inline std::vector<uint32_t> seed_pixels(uint32_t seed) {
    std::vector<uint32_t> out;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            out.push_back(doctest::pattern(x, y, seed) | 0xFF000000u);
    return out;
}

class FrameStackOps : public ::testing::Test {
  protected:
    void SetUp() override {
        doctest::ensure_library();
        dir_ = doctest::make_temp_folder("frame_ops");
        ASSERT_FALSE(dir_.empty());
        doc_ = doctest::make_canvas(kHeight, kWidth);
        ASSERT_NE(doc_, nullptr);
        paint_seed(doc_, 1);
        doc_->paper_color = kPaper;
        current_canvas = doc_;
        clear_file_dialog_replies();
        // The program's frame stack dialogs, answered by injected clicks and keys.
        const std::string dialogs = dir_ + "/Dialogs.rsr";
        ASSERT_TRUE(dialog_input::compile_resources(
            std::string(GESSARY_TEST_DATA) + "/../../Resources/script_dialogs.r", dialogs));
        dialogs_file_ = open_resource_file_path(dialogs, fsRdPerm);
        ASSERT_GE(dialogs_file_, 0);
        load_standard_dialog_filter();
        dialog_answers::clear();
        // A fatal check inside start() would return from start() alone; the wrapper makes it end
        // SetUp too.
        ASSERT_NO_FATAL_FAILURE(dialog_layer_.start());
    }
    void TearDown() override {
        // The stack hangs from the canvas, so it is closed before the canvas is disposed of.
        close_frame_stack(doc_);
        current_canvas = nullptr;
        tracing_paper_on = 0;
        dispose_layer(doc_);
        clear_file_dialog_replies();
        // Checked before clear(), which drops the waiting answers.
        EXPECT_EQ(dialog_answers::unanswered(), 0u) << "a dialog the test answers was not shown";
        dialog_answers::clear();
        if (dialogs_file_ >= 0) close_resource_file(dialogs_file_);
        dialog_layer_.stop();
        std::filesystem::remove_all(dir_);
    }
    // Answers the next save dialog with name in the test folder, and the options dialog with OK after
    // clicking the layer count (items 3 to 6) and the storage kind (items 7 to 10).
    void answer_dialogs(const std::string& name, int16_t layers = 2, int16_t kind = frame_kind_full) {
        PreparedFileReply reply;
        reply.folder = dir_;
        reply.name = name;
        queue_file_dialog_reply(reply);
        // Captures by value because it runs later, when the dialog appears. Five layers click item
        // 3 + 5 - 2 = 6.
        dialog_answers::when_shown(169, [layers, kind](WindowPtr dialog) {
            dialog_input::click_item(dialog, int16_t(3 + layers - 2));
            dialog_input::click_item(dialog, int16_t(7 + kind - 1));
            dialog_input::click_item(dialog, 1);
        });
    }
    frame_stack* stack() const { return static_cast<frame_stack*>(doc_->frame_stack); }
    // Reads the stored frame into a picture of its own, so the canvas is undisturbed and changes
    // not yet stored do not show.
    std::vector<uint32_t> frame(int32_t index) {
        picture* p = new_picture(kHeight, kWidth, 0);
        EXPECT_TRUE(read_frame(stack(), index, p));
        std::vector<uint32_t> pixels = read_pixels(p);
        dispose_picture(p);
        return pixels;
    }
    std::vector<uint32_t> paper() const {
        return std::vector<uint32_t>(size_t(kHeight * kWidth), kPaper | 0xFF000000u);
    }
    // Throws when the file does not exist, which fails the test.
    size_t file_size(const std::string& name) const { return std::filesystem::file_size(dir_ + "/" + name); }

    std::string dir_;
    canvas* doc_ = nullptr;
    int16_t dialogs_file_ = -1;
    dialog_layer dialog_layer_; // the window layer for the dialogs
};

} // namespace framestacktest
