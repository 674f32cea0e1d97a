// The GIF options of Save As and of a frame stack's GIF animation, answered by clicks and keys as a user
// gives them: what the file written then holds, Cancel writing nothing, the animation's frames, delay,
// disposal and loop as another program reads them, and the preview control's geometry and temporary file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppShell/document_commands.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_values.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/document_types.h"
#include "FileFormats/gif_options_dialog.h"
#include "FileFormats/gif_writer.h"
#include "FileFormats/movie_exports.h"
#include "FileFormats/preview_control.h"
#include "Platform/Win32/win32.h"
#include "Selections/mask_channel.h"
#include "frame_stack_fixture.h"
#include "native_test_support.h"
#include "support/file_dialog_input.h"
#include "support/image_tools.h"
#include "support/scoped_env.h"
#include "support/window_png.h"

namespace {

using namespace framestacktest;

// Blocks three pixels wide and two high cycle through five colours, and the next frame shifts the
// cycle by one: x = 4, y = 3, frame = 1 gives 1 + 1 + 1 = 3, so 0x4C6C2C. Each channel is a
// multiple of 8 plus 4, the middle of a 5-bit histogram cell, so colour reduction can return it
// exactly. The top byte stays 0; callers that need it set add it themselves.
uint32_t few_colours(int x, int y, int frame) {
    static const uint32_t kColours[5] = {0x2C4C6C, 0xA4C4E4, 0x6C2C4C, 0x4C6C2C, 0xC4A464};
    return kColours[(x / 3 + y / 2 + frame) % 5];
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, so
// callers check the size before they index far into the result.
std::string bytes_of(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The GIF settings are one global record that the dialog's answers change. The fixture starts each
// test from default settings and puts the earlier record back afterwards, so no test inherits
// another's answers.
class GifOptions : public FrameStackOps {
  protected:
    void SetUp() override {
        FrameStackOps::SetUp();
        main_resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                                  fsRdPerm);
        ASSERT_GE(main_resources_, 0);
        kept_ = gif_options;
        gif_options = gif_options_record{};
    }
    void TearDown() override {
        gif_options = kept_;
        // The file opened last is closed first, before the base fixture takes down what it set up.
        // A negative number means that the open failed and there is nothing to close.
        if (main_resources_ >= 0) close_resource_file(main_resources_);
        FrameStackOps::TearDown();
    }
    int16_t main_resources_ = -1;
    gif_options_record kept_;
};

TEST_F(GifOptions, WhatTheAnswersWrite) {
    // The rows depend on their order, because accepted answers stay in gif_options for the next
    // row. Item 18 turns interlacing on in the third row, so the same click turns it off in the
    // fourth. A null version means that no file is expected, and table_bits holds the field
    // itself: 5 stands for 2 << 5 = 64 entries.
    struct row {
        const char* what;
        std::vector<int16_t> clicks; // items clicked, then Return; none at all: Escape
        int16_t count_row;           // the colour count pop-up's row picked after the clicks (0: none)
        bool escape;
        int16_t result;
        const char* version;
        int table_bits; // the global table's size field
        bool interlaced;
    } rows[] = {
        {"shown and cancelled", {}, 0, true, 3, nullptr, 0, false},
        {"the first settings", {}, 0, false, 0, "GIF87a", 5, false},
        {"4 colours, dithered, interlaced", {4, 13, 18}, 0, false, 0, "GIF89a", 1, true},
        // Without a selection transparency cannot be chosen: the file has no graphic control block.
        {"256 colours, transparency clicked, interlace off again", {10, 14, 18}, 0, false, 0, "GIF87a", 7, false},
        {"two colours from the pop-up", {}, 1, false, 0, "GIF87a", 0, false},
    };
    doctest::paint(slot_database(doc_->image_plane), kWidth, kHeight, [](int x, int y) { return few_colours(x, y, 0); });
    EXPECT_EQ(path_to_folder(dir_, &doc_->file_volume, &doc_->file_directory), noErr);
    // The name is a Pascal string: a length byte of 7, then seven characters without a terminating
    // zero.
    doc_->file_name[0] = 7;
    std::memcpy(doc_->file_name + 1, "Pic.gif", 7);
    set_canvas_type_index(doc_, kTypeGIF);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The file of the row before has to go, or its presence would pass for this row's save.
        std::filesystem::remove(dir_ + "/Pic.gif");
        bool preview_shown = false;
        // The handler is registered before save_gif is called, since the dialog opens and closes
        // within that call. The lambda captures by reference and runs while this row's locals are
        // still alive.
        dialog_answers::when_shown(kGifOptionsDialog, [&](WindowPtr dialog) {
            if (&r == &rows[0]) {
                // The first row runs the dialog's steps until none is left, so the window is
                // captured after them and before any answer is given.
                for (int16_t item = 0; next_dialog_step(dialog, &item) != dialog_step::end;) {
                }
                EXPECT_FALSE(window_png::write_window(dialog, "image-formats", "gif_options.png").empty());
            }
            // The preview is measured before the clicks, so it shows what the dialog rendered on
            // opening: one value for each pixel, 16 * 12 = 192.
            preview_shown = gif_preview_ctrl.Rendered().size() == size_t(kWidth * kHeight);
            for (int16_t item : r.clicks)
                dialog_input::click_item(dialog, item);
            if (r.count_row) dialog_input::pick_popup_row(dialog, 40, r.count_row);
            if (r.escape)
                dialog_input::press_escape();
            else
                dialog_input::press_return();
        });
        EXPECT_EQ(save_gif(doc_, true), r.result);
        EXPECT_TRUE(preview_shown) << "the preview showed the reduced picture";
        EXPECT_TRUE(gif_preview_ctrl.Rendered().empty()) << "and gave it up when the dialog closed";
        EXPECT_EQ(std::filesystem::exists(dir_ + "/Pic.gif"), r.version != nullptr);
        if (!r.version) continue;
        const std::string b = bytes_of(dir_ + "/Pic.gif");
        EXPECT_EQ(b.substr(0, 6), r.version);
        EXPECT_EQ(b[10] & 7, r.table_bits);
        // The colour table follows the 6-byte signature and the 7-byte screen descriptor and takes
        // three bytes an entry. A field of 1 means 4 entries, so the image starts at 13 + 12 = 25;
        // a field of 7 means 256, so it starts at 781.
        const size_t descriptor = 13 + 3 * (size_t(2) << r.table_bits);
        ASSERT_GT(b.size(), descriptor + 10);
        // 0x2C opens an image, while an extension would open with 0x21. The version alone does not
        // tell: the interlaced row is GIF89a and still has no control block.
        EXPECT_EQ(uint8_t(b[descriptor]), 0x2C) << "no graphic control block before the image";
        // The separator byte and four 16-bit values for position and size come before the flags,
        // which puts them at offset 9. Bit 0x40 marks interlaced rows.
        EXPECT_EQ((uint8_t(b[descriptor + 9]) & 0x40) != 0, r.interlaced);
    }
}

TEST_F(GifOptions, AFrameStackSavedAsAnAnimation) {
    answer_dialogs("movie.fs");
    ASSERT_TRUE(new_frame_stack_from_picture(3));
    // The new stack is already at the frame to be painted first, so the step forward is left out
    // for f = 0.
    for (int f = 0; f < 3; ++f) {
        if (f > 0) {
            ASSERT_TRUE(go_to_next_frame(1));
        }
        doctest::paint(slot_database(doc_->image_plane), kWidth, kHeight,
                       [f](int x, int y) { return 0xFF000000u | few_colours(x, y, f); });
        doc_->thumbnails_dirty = 1;
    }
    // Painting ended on the last frame. Moving to frame 1 makes the start differ from where a pass
    // over the frames would end, so the later check of current_frame can notice a save that does
    // not return.
    ASSERT_TRUE(go_to_frame(stack(), 1, false));
    ASSERT_TRUE(open_document_window(doc_));
    follow_current_document();
    // The answers to this dialog, the file dialog and the GIF options are all queued before
    // save_current_document_as, which asks for them while it runs.
    dialog_answers::when_shown(193, [](WindowPtr dialog) {
        dialog_input::click_item(dialog, 7);
        dialog_input::click_item(dialog, 1);
    });
    PreparedFileReply reply;
    reply.folder = dir_;
    reply.name = "anim.gif";
    queue_file_dialog_reply(reply);
    dialog_answers::when_shown(kGifOptionsDialog, [](WindowPtr dialog) {
        dialog_input::click_item(dialog, 22); // the delay's label selects its field
        dialog_input::type_text("40");
        dialog_input::click_item(dialog, 27); // restore to the background
        dialog_input::click_item(dialog, 29); // loop, which selects the count
        dialog_input::type_text("2");
        dialog_input::press_return();
    });
    ASSERT_TRUE(save_current_document_as());
    EXPECT_EQ(stack()->current_frame, 1) << "the stack is back at its frame";
    EXPECT_EQ(read_pixels(doc_), frame(1)) << "showing that frame";
    const std::string file = dir_ + "/anim.gif";
    const std::string b = bytes_of(file);
    // Besides catching an empty file, this keeps b.size() - 2 below from wrapping around.
    ASSERT_GT(b.size(), 40u);
    EXPECT_EQ(b.substr(0, 6), "GIF89a");
    // After the 11-character name come a block length of 3, the identifier 1, the loop count 2
    // with its low byte first, and a zero that ends the block. The length of 16 is given because
    // the literal contains zeros, at which a plain C string would stop.
    EXPECT_NE(b.find(std::string("NETSCAPE2.0\x03\x01\x02\x00\x00", 16)), std::string::npos) << "loops twice";
    // The zero ends the last image's data blocks and 0x3B ends the GIF. The explicit length keeps
    // the leading zero from making an empty string.
    EXPECT_EQ(b.substr(b.size() - 2), std::string("\x00\x3B", 2));
    if (image_tools::have_imagemagick()) {
        std::filesystem::copy_file(file, image_tools::kept_file("written.gif"),
                                   std::filesystem::copy_options::overwrite_existing);
        // The format is printed once for each frame, so three repeats mean three frames. The delay
        // is in hundredths of a second: 40 is 0.4 s.
        EXPECT_EQ(image_tools::identify(file, "%w %h %T %D|"),
                  "16 12 40 Background|16 12 40 Background|16 12 40 Background|");
        // The %d is filled in by the converter, counting from 0, which matches f in the loop
        // below.
        ASSERT_TRUE(image_tools::run({"convert", file, dir_ + "/frame%d.ppm"}));
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE(f);
            int w = 0, h = 0;
            const std::vector<uint32_t> seen = image_tools::pixels(dir_ + "/frame" + std::to_string(f) + ".ppm", &w, &h);
            std::vector<uint32_t> want;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    want.push_back(few_colours(x, y, f));
            EXPECT_EQ(seen, want);
        }
    }
    close_frame_stack(doc_);
    close_document_window(doc_);
    dispose_all_windows();
}

TEST_F(GifOptions, AFrameThatCannotBeStoredEndsTheSaveAsAFailure) {
    answer_dialogs("movie.fs");
    ASSERT_TRUE(new_frame_stack_from_picture(3));
    const int16_t kept_frame = stack()->current_frame;
    // With three frames this is 4, one past the end. The true number is kept and put back after
    // the save, so that the teardown finds a consistent stack.
    stack()->current_frame = int16_t(stack()->header.frame_count + 1); // no frame it could be stored as
    EXPECT_EQ(save_frame_stack_gif(), 1) << "a failure, not a save";
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    stack()->current_frame = kept_frame;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_NE(e.path().extension(), ".gif") << "no file was asked for or written";
}

TEST_F(GifOptions, ThePluginPreviewShowsThePictureUntilAnItemIsHit) {
    doctest::paint(slot_database(doc_->image_plane), kWidth, kHeight, [](int x, int y) { return few_colours(x, y, 2); });
    bool shown = false;
    dialog_answers::when_shown(kGifPreviewDialog, [&](WindowPtr dialog) {
        // The flag is set inside the handler, so a call that returned without opening the dialog
        // would fail the test.
        shown = true;
        dialog_input::click_item(dialog, 1);
    });
    show_gif_preview_dialog(doc_, 4, 0, 5, 0, 0, 1, 0x40000000);
    EXPECT_TRUE(shown);
    // Where the picture goes in an item of 388 x 288 at (16, 16).
    const Rect item{16, 16, 304, 404};
    // Rect lists top, left, bottom, right, and the two axes are worked out separately. For 16 x 12
    // the left is 16 + (388 - 16) / 2 = 202 and the top 16 + (288 - 12) / 2 = 154. For 100 x 400
    // the width is centred at 16 + 144 = 160, while the height is cut to its middle, from (400 -
    // 288) / 2 = 56.
    const struct {
        int32_t width, height;
        Rect area;
        int16_t origin_h, origin_v;
    } rows[] = {
        {16, 12, Rect{154, 202, 166, 218}, 0, 0},     // smaller: the item shrinks to it, centred
        {1000, 500, Rect{16, 16, 304, 404}, 306, 106}, // larger: its middle
        {100, 400, Rect{16, 160, 304, 260}, 0, 56},
    };
    for (const auto& r : rows) {
        Rect area{};
        Point origin{};
        gif_preview_placement(item, r.width, r.height, &area, &origin);
        EXPECT_EQ((std::vector<int>{area.top, area.left, area.bottom, area.right, origin.h, origin.v}),
                  (std::vector<int>{r.area.top, r.area.left, r.area.bottom, r.area.right, r.origin_h, r.origin_v}))
            << r.width << " x " << r.height;
    }
}

TEST(PreviewControl, WhereThePictureIsDrawnAndDragged) {
    // A control on a dialog item of 122 x 122 at (10, 20), without a dialog to draw in.
    struct probe : CPreviewCtrl {
        // Deriving from the control gives access to its item fields, which are filled in by hand
        // because there is no dialog to supply them.
        void place(int32_t w, int32_t h) {
            item_rect_ = Rect{20, 10, 142, 132};
            item_width_ = item_height_ = 122;
            SetPictureSize(w, h);
        }
        // The centre is where the picture's middle lies, measured from the item's corner, so the
        // source starts at half the picture's size minus the centre. For a width of 300, a centre
        // of 150 starts at 0 and one of -28 starts at 178, the last position that still fills 122
        // pixels.
        void centre(int32_t x, int32_t y) {
            centre_x_ = x;
            centre_y_ = y;
        }
    };
    // The smaller picture keeps its size: its top is 20 + (122 - 80) / 2 = 41 and its left 10 +
    // (122 - 100) / 2 = 21. The undragged wide one starts at (300 - 122) / 2 = 89. One side longer
    // than the item is enough to scroll, as 300 x 122 shows.
    const struct {
        const char* what;
        int32_t width, height;
        bool moved;
        int32_t centre_x, centre_y;
        bool scrolls;
        Rect source, destination;
    } rows[] = {
        {"smaller: centred, whole", 100, 80, false, 0, 0, false, Rect{0, 0, 80, 100}, Rect{41, 21, 121, 121}},
        {"wider: its middle", 300, 122, false, 0, 0, true, Rect{0, 89, 122, 211}, Rect{20, 10, 142, 132}},
        {"wider, dragged to its left edge", 300, 122, true, 150, 61, true, Rect{0, 0, 122, 122}, Rect{20, 10, 142, 132}},
        {"wider, dragged to its right edge", 300, 122, true, -28, 61, true, Rect{0, 178, 122, 300}, Rect{20, 10, 142, 132}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        probe p;
        p.place(r.width, r.height);
        if (r.moved) p.centre(r.centre_x, r.centre_y);
        EXPECT_EQ(p.CanScroll(), r.scrolls);
        Rect s{}, d{};
        p.PreviewRects(&s, &d);
        EXPECT_EQ((std::vector<int>{s.top, s.left, s.bottom, s.right}),
                  (std::vector<int>{r.source.top, r.source.left, r.source.bottom, r.source.right}));
        EXPECT_EQ((std::vector<int>{d.top, d.left, d.bottom, d.right}),
                  (std::vector<int>{r.destination.top, r.destination.left, r.destination.bottom, r.destination.right}));
    }
}

TEST(PreviewControl, TheTemporaryFileIsMadeAfreshBesideOthers) {
    // The user's temporary folder of the test's own: other test processes count the preview files there.
    const std::string own = doctest::make_temp_folder("preview_temporary");
    ASSERT_FALSE(own.empty());
    // The variable has to be set before the temporary folder is looked up below, and it stays set
    // until the test's scope ends.
    const scoped_env own_temporary("TMPDIR", own);
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(find_special_folder(kUserDomain, kTemporaryFolderType, true, &volume, &folder), noErr);
    char buffer[1024] = {};
    ASSERT_EQ(get_full_path(volume, folder, buffer), noErr);
    const std::string temporary = buffer;
    const std::string outside = doctest::make_temp_folder("preview_target");
    // The first name is taken by a file, the second by a link to a file elsewhere: neither is written
    // through, and the next free name is made.
    std::vector<std::string> made;
    for (int n = 1; n <= 2; ++n) made.push_back(temporary + "/PreviewTmpFile" + std::to_string(n) + ".tmp");
    // exists() follows a link and reports false when its target is missing, so is_symlink() is
    // asked as well to see a dangling link.
    const bool were_there[2] = {std::filesystem::exists(made[0]), std::filesystem::is_symlink(made[1]) ||
                                                                      std::filesystem::exists(made[1])};
    if (!were_there[0]) std::ofstream(made[0]) << "kept";
    // The target does not exist, so opening this name for writing in the ordinary way would create
    // it. The later check on the target relies on that.
    if (!were_there[1]) std::filesystem::create_symlink(outside + "/target", made[1]);
    FSSpec spec{};
    ASSERT_EQ(create_preview_temp_file(&spec), noErr);
    std::string path;
    ASSERT_TRUE(fsspec_to_path(spec, path));
    EXPECT_NE(path, made[0]);
    EXPECT_NE(path, made[1]);
    // Searching backwards from position 0 can match at the start only, which makes this a test of
    // the prefix.
    EXPECT_EQ(path.rfind(temporary + "/PreviewTmpFile", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(outside + "/target")) << "the link's target was not made";
    EXPECT_EQ(bytes_of(made[0]).substr(0, 4), were_there[0] ? bytes_of(made[0]).substr(0, 4) : "kept");
    std::filesystem::remove(path);
    // What was there before the test is left alone. Removing the link takes away the link itself,
    // not what it points to.
    for (int n = 0; n < 2; ++n)
        if (!were_there[n]) std::filesystem::remove(made[size_t(n)]);
    std::filesystem::remove_all(outside);
    std::filesystem::remove_all(own);
}

} // namespace

namespace {

// A picture that holds transparency (a mask channel, as a transparent GIF opens) starts the dialog with
// transparency on, even without a selection; unticked, the file has none.
TEST_F(GifOptions, APictureThatHoldsTransparencyStartsWithItOn) {
    doctest::paint(slot_database(doc_->image_plane), kWidth, kHeight,
                   [](int x, int y) { return few_colours(x, y, 0); });
    mask_channel* mask = new_mask_channel(doc_, doc_, nullptr);
    ASSERT_NE(mask, nullptr);
    mask->inverted_in_file = 0;
    std::vector<uint32_t> row(static_cast<size_t>(kWidth));
    // In the mask 0xFF stands for transparent and 0 for opaque. One row serves the whole picture,
    // since the transparent columns are the same at every height.
    for (int x = 0; x < kWidth; ++x)
        row[size_t(x)] = x < 4 ? 0xFF000000u : 0; // the first columns transparent
    for (int16_t y = 0; y < kHeight; ++y)
        slot_database(mask->plane)->pb_put_mask(y, 0, kWidth, row.data(), 3, true);
    EXPECT_EQ(path_to_folder(dir_, &doc_->file_volume, &doc_->file_directory), noErr);
    doc_->file_name[0] = 7;
    std::memcpy(doc_->file_name + 1, "Pic.gif", 7);
    set_canvas_type_index(doc_, kTypeGIF);
    for (const bool untick : {false, true}) {
        SCOPED_TRACE(untick ? "unticked" : "as it starts");
        // The pass before stored its answers in the global record. Starting from defaults again
        // shows that the tick comes from the picture's mask, not from the last save.
        gif_options = gif_options_record{};
        bool ticked = false;
        dialog_answers::when_shown(kGifOptionsDialog, [&](WindowPtr dialog) {
            // The box is read before the click, so it records how the dialog opened.
            ticked = dialog_item_checked(dialog, 14);
            if (untick) dialog_input::click_item(dialog, 14);
            dialog_input::press_return();
        });
        ASSERT_EQ(save_gif(doc_, true), 0);
        EXPECT_TRUE(ticked);
        EXPECT_EQ(gif_options.transparent, untick ? 0 : 1);
        const std::string b = bytes_of(dir_ + "/Pic.gif");
        // The table's size is taken from the file's own field, so the offset holds for whatever
        // number of colours was written; a field of 5 gives 13 + 192 = 205.
        const size_t after_table = 13 + 3 * (size_t(2) << (b[10] & 7));
        ASSERT_GT(b.size(), after_table + 8);
        EXPECT_EQ(uint8_t(b[after_table]), untick ? 0x2C : 0x21)
            << "a graphic control block when transparent";
        if (!untick) {
            // The control block begins with 0x21, its label and its length, so the flags are the
            // fourth byte. Their lowest bit says that a transparent index is in use.
            EXPECT_EQ(uint8_t(b[after_table + 3]) & 1, 1) << "with its transparent flag";
        }
    }
}

} // namespace
