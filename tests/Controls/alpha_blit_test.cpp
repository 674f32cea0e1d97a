// Blending pixel blocks over a window's pixels: coverage and opacity, damaged and mismatched blocks,
// 'PIKT' icons centred in their rectangle, and the system's AlphaBlend where the system lacks it.
#include "Controls/alpha_blit.h"

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/app_globals.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_fixture.h"
#include "support/saved_globals.h"

namespace {

// Both colours are 0xRRGGBB. Mixed half and half, each channel is the mean of the two: (20 + F0) /
// 2 = 88, (40 + C0) / 2 = 80 and (80 + 10) / 2 = 48 in hexadecimal, the 0x888048 expected below.
constexpr uint32_t kBackground = 0x204080;
constexpr uint32_t kInk = 0xF0C010;

// A block of rows x columns pixels, all of one colour with the top byte given; the block may be cut short.
Handle make_block(int16_t rows, int16_t columns, uint32_t pixel, int32_t cut = 0) {
    const Rect bounds{0, 0, rows, columns};
    // A block is its Rect of 8 bytes and then 4 bytes for each pixel: 4 by 4 takes 72. `cut`
    // shortens the handle while the Rect still claims the full size, which is how the damaged
    // blocks are made.
    const int32_t size = int32_t(sizeof(Rect)) + int32_t(rows) * columns * 4 - cut;
    Handle h = NewHandle(size);
    if (!h) return nullptr;
    std::memcpy(*h, &bounds, sizeof bounds);
    // Only whole pixels that fit are written. With one byte cut from 72 that is (71 - 8) / 4 = 15,
    // so the filling never runs past the end of the handle.
    for (int32_t i = 0; i < (size - int32_t(sizeof(Rect))) / 4; ++i)
        std::memcpy(*h + sizeof(Rect) + size_t(i) * 4, &pixel, 4);
    // The caller owns the handle and frees it, unless it hands it to a resource file.
    return h;
}

// Adds a painted window to the dialog fixture, whose `files` and `paths` lists the icon test uses
// for its own resource file.
struct AlphaBlitTest : DialogFixture {
    WindowPtr window = nullptr;
    saved_globals kept;

    void SetUp() override {
        DialogFixture::SetUp();
        set_alerts_silenced(false);
        // Noted before any test changes it, so that TearDown can put it back.
        kept.keep(g_app.main_resource_file);
        const Rect bounds{100, 100, 300, 300};
        window = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\001W"), true, 1, window_in_front(),
                            false, nullptr);
        ASSERT_NE(window, nullptr);
        Fill(kBackground);
    }
    void TearDown() override {
        // Comes before the base fixture's cleanup, because the global may still hold the number of
        // a file that the test opened.
        kept.put_back();
        DialogFixture::TearDown();
    }
    // Blending depends on the pixels already there, so the tests repaint between cases. The 150 by
    // 150 square covers each point they read.
    void Fill(uint32_t colour) {
        saved_port keep;
        set_port(window);
        set_fore_color24(colour);
        const Rect all{0, 0, 150, 150};
        paint_rect(&all);
    }
    // Takes the column first and then the row, the other way round from a Rect, which starts with
    // its top. The block at Rect{10, 20, 14, 24} therefore has its first pixel at At(20, 10) and
    // its last at At(23, 13).
    uint32_t At(int16_t h, int16_t v) {
        win32_surface s{};
        EXPECT_TRUE(win32_get_surface(window->native, &s));
        const int x = s.client_x + h - window->port_rect.left, y = s.client_y + v - window->port_rect.top;
        // The stride counts pixels, not bytes. The top byte is masked off because the colours
        // compared have none.
        return s.pixels[size_t(y) * size_t(s.stride) + size_t(x)] & 0xFFFFFF;
    }
};

TEST_F(AlphaBlitTest, CoverageAndOpacityMixTheBlockWithTheWindow) {
    struct row {
        const char* what;
        // The pixel's top byte, which works as transparency: 0 covers fully and 255 leaves the
        // window as it was.
        uint32_t top;
        // 0 stands for full opacity, not for invisible, and 0x8000 is half.
        uint32_t opacity;
        uint32_t expected;
    };
    const row rows[] = {
        {"transparent", 255, 0, kBackground},
        {"opaque", 0, 0, kInk},
        {"opaque at half opacity", 0, 0x8000, 0x888048},
        {"half coverage", 128, 0, 0x888048},
        {"transparent at half opacity", 255, 0x8000, kBackground},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        Fill(kBackground);
        Handle block = make_block(4, 4, (r.top << 24) | kInk);
        ASSERT_NE(block, nullptr);
        const Rect to{10, 20, 14, 24}, clip{0, 0, 100, 100};
        AlphaBlit(window, block, &to, &clip, r.opacity);
        EXPECT_EQ(At(20, 10), r.expected);
        EXPECT_EQ(At(23, 13), r.expected);
        EXPECT_EQ(At(24, 13), kBackground) << "right of the block";
        EXPECT_EQ(At(19, 10), kBackground) << "left of the block";
        free_handle(block);
    }
}

TEST_F(AlphaBlitTest, OnlyThePartInsideTheClipIsBlended) {
    Handle block = make_block(4, 4, kInk);
    // The clip starts two rows down and two columns in, so of the 4 by 4 block only the lower
    // right 2 by 2 is drawn, from (22, 12) to (23, 13).
    const Rect to{10, 20, 14, 24}, clip{12, 22, 40, 40};
    AlphaBlit(window, block, &to, &clip, 0);
    EXPECT_EQ(At(20, 10), kBackground);
    EXPECT_EQ(At(21, 13), kBackground);
    EXPECT_EQ(At(22, 12), kInk);
    EXPECT_EQ(At(23, 13), kInk);
    // A clip that misses the destination leaves everything.
    Fill(kBackground);
    const Rect away{50, 50, 60, 60};
    AlphaBlit(window, block, &to, &away, 0);
    EXPECT_EQ(At(22, 12), kBackground);
    free_handle(block);
}

TEST_F(AlphaBlitTest, ShortEmptyAndMismatchedBlocksAreNeverRead) {
    const int shown = layer_alerts_shown(nullptr);
    const Rect to{10, 20, 14, 24}, clip{0, 0, 100, 100};
    struct row {
        const char* what;
        Handle block;
    };
    Handle tiny = NewHandle(4);
    // 32768 x 32768 pixels take 2^32 bytes, which in 32 bits would leave just the Rect's 8 to check.
    Handle huge = NewHandle(int32_t(sizeof(Rect)));
    // Each corner fits in 16 bits, but the side, 16384 - (-16384) = 32768, does not, so the width
    // and height need a wider type as well as the byte count.
    const Rect huge_bounds{-16384, -16384, 16384, 16384};
    std::memcpy(*huge, &huge_bounds, sizeof huge_bounds);
    const row damaged[] = {
        {"one pixel short", make_block(4, 4, kInk, 4)},
        {"one byte short", make_block(4, 4, kInk, 1)},
        {"shorter than its Rect", tiny},
        {"an empty Rect", make_block(0, 4, kInk)},
        {"a Rect whose byte count passes 32 bits", huge},
    };
    for (const row& r : damaged) {
        SCOPED_TRACE(r.what);
        AlphaBlit(window, r.block, &to, &clip, 0);
        EXPECT_EQ(At(20, 10), kBackground);
        // The size check on its own must refuse the same blocks that AlphaBlit skips.
        EXPECT_FALSE(pixel_block_bounds(r.block, nullptr));
        if (r.block) free_handle(r.block);
    }
    EXPECT_EQ(layer_alerts_shown(nullptr), shown) << "a damaged block is skipped quietly";
    // No block at all is skipped just as quietly: the count below allows only the one alert of the
    // mismatch.
    AlphaBlit(window, nullptr, &to, &clip, 0);

    // A whole block of another size than the destination is a programming error, reported.
    Handle wide = make_block(4, 5, kInk);
    // The block is complete, 4 rows of 5, but the destination is 4 by 4. Nothing is drawn, not
    // even the part that would fit.
    AlphaBlit(window, wide, &to, &clip, 0);
    EXPECT_EQ(At(20, 10), kBackground);
    layer_alert_record last;
    EXPECT_EQ(layer_alerts_shown(&last), shown + 1);
    EXPECT_STREQ(last.text, "AlphaBlit: size mismatch");
    free_handle(wide);
}

TEST_F(AlphaBlitTest, APiktIsCentredInItsRectangleOrDrawnFromItsCornerWhenLarger) {
    const std::string path = "/tmp/controls_alpha_" + std::to_string(getpid()) + ".rsr";
    std::remove(path.c_str());
    ASSERT_EQ(create_resource_file_path(path, four_cc("rsrc"), four_cc("RUVI")), noErr);
    paths.push_back(path);
    const int16_t file = open_resource_file_path(path, fsRdWrPerm);
    ASSERT_NE(file, -1);
    files.push_back(file);
    // The blocks become resources of the new file and are not freed by the test. 700 is smaller
    // than the box used below, 701 larger, and 702 lacks its last two bytes.
    AddResource(make_block(4, 4, kInk), four_cc("PIKT"), 700, nullptr);
    AddResource(make_block(20, 20, kInk), four_cc("PIKT"), 701, nullptr);
    AddResource(make_block(4, 4, kInk, 2), four_cc("PIKT"), 702, nullptr);
    g_app.main_resource_file = file;
    // Another file current: the main file is used and the current one kept.
    set_current_resource_file(files.front());

    const Rect box{30, 30, 40, 40}, clip{0, 0, 100, 100};
    // The box is 10 wide and the icon 4, so the margin is (10 - 4) / 2 = 3 and the icon covers 33
    // to 36 both ways. The points at 32 and 37 lie just outside it.
    draw_alpha_picture(700, &box, &clip, window);
    EXPECT_EQ(get_current_resource_file(), files.front());
    EXPECT_EQ(At(33, 33), kInk);
    EXPECT_EQ(At(36, 36), kInk);
    EXPECT_EQ(At(32, 33), kBackground);
    EXPECT_EQ(At(37, 36), kBackground);

    Fill(kBackground);
    // The 20 by 20 icon is larger than the box, and this clip ends it at 38, so 37 is the last
    // column and row painted.
    const Rect cut{30, 30, 38, 38};
    draw_alpha_picture(701, &box, &cut, window);
    EXPECT_EQ(At(30, 30), kInk);
    EXPECT_EQ(At(37, 37), kInk);
    EXPECT_EQ(At(38, 37), kBackground);
    EXPECT_EQ(At(29, 30), kBackground);

    // 702 is too short for its Rect and 799 does not exist; both must leave the window as it was.
    for (int16_t id : {702, 799}) {
        Fill(kBackground);
        draw_alpha_picture(id, &box, &clip, window);
        EXPECT_EQ(At(34, 34), kBackground) << id;
    }
}

TEST_F(AlphaBlitTest, WithoutTheSystemsLibraryAlphaBlendAnswersMinusOneAndLooksOnce) {
    HDC dc = GetDC(window->native);
    // -1 can be told apart from the zero and nonzero answers of the system's own function.
    EXPECT_EQ(alpha_blend(dc, 0, 0, 4, 4, dc, 0, 0, 4, 4, 0x00FF0000), -1);
    EXPECT_EQ(alpha_blend(dc, 0, 0, 4, 4, dc, 0, 0, 4, 4, 0x00FF0000), -1);
    // Two calls but a single lookup: a failed search is remembered and not repeated.
    EXPECT_EQ(alpha_blend_library_lookups(), 1);
    ReleaseDC(window->native, dc);
}

TEST_F(AlphaBlitTest, MulDivRoundsHalfAwayFromZero) {
    struct row {
        int a, b, c, expected;
    };
    // 8 * 96 / 72 = 10.67 gives 11, and 7 / -2 = -3.5 gives -4. The answer -1 also marks failure:
    // a divisor of zero, or a result such as 2^30 * 4 = 2^32 that does not fit in 32 bits.
    const row rows[] = {{8, 96, 72, 11}, {10, 96, 72, 13}, {-8, 96, 72, -11},   {3, 1, 2, 2},
                        {-3, 1, 2, -2},  {5, 7, 0, -1},    {1 << 30, 4, 1, -1}, {7, 1, -2, -4}};
    for (const row& r : rows)
        EXPECT_EQ(MulDiv(r.a, r.b, r.c), r.expected) << r.a << " " << r.b << " " << r.c;
}

} // namespace
