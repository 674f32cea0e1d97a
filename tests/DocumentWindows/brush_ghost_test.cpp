// The brush ghost over a document window: the dab's outline (or the small dab itself) copied in
// exclusive-or centred on the pointer, drawn once per position, moved by drawing the new one and taking
// the old one off, and gone without a trace when erased; the palette knife's ghost is shifted so that
// its edge lies at the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Base/general_prefs.h"
#include "Base/current_document.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Controls/pixmap32.h"
#include "DocumentWindows/brush_ghost.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Win32/win32.h"
#include "view_test_support.h"
#include "support/saved_globals.h"

namespace {

// Inverted, this is 0xCC9966, so every inverted pixel can be told from the background.
constexpr uint32_t kBackground = 0x336699;

// Each test starts with a circular dab of radius 10 and a 120 x 100 canvas at zoom 1 in a 240 x
// 200 window. The canvas's centre (60, 50) lies at the window's (112, 92). The whole window is
// then painted in one colour, over the canvas too, so that any other pixel belongs to the ghost.
class BrushGhost : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library());
        build_engine_context();
        kept_.keep(current_variant);
        current_variant = BrushVariant();
        current_variant.radius = 10.0f;
        current_variant.min_radius_fraction = 1.0f;
        current_variant.thinness = 1.0f;
        current_variant.profile = 3;
        current_variant.opacity = 1.0f;
        current_variant.dab_type = dab_circular;
        // The engine works from what it is handed, so the variant must be complete before this
        // call, and the dab is built only after it.
        hand_variant_to_engine();
        ASSERT_EQ(build_brush(dab_handle(), true), 0);
        c = new_canvas(100, 120, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c, nullptr);
        ASSERT_NO_FATAL_FAILURE(win.open(c, 200, 240));
        c->zoom = 0x10000;
        c->view_rotation[0] = c->view_rotation[3] = 0x10000;
        c->view_anchor[0] = 112 << 16;
        c->view_anchor[1] = 92 << 16;
        c->view_centre[0] = 60 << 16;
        c->view_centre[1] = 50 << 16;
        rebuild_canvas_view(c);
        c->content_rect = Rect{0, 0, 200, 240};
        current_document_window = win.window;
        set_port(win.window);
        Rect port;
        get_window_port_rect(win.window, &port);
        set_fore_color24(kBackground);
        paint_rect(&port);
        // The ghost's state is global; a ghost left by an earlier test must not be taken off the
        // freshly painted window.
        reset_brush_ghost_for_testing();
    }
    // This also runs when SetUp stopped at a failed assertion, hence the check of c. The variant
    // is put back before it is handed over and the dab rebuilt, so that engine and dab match it
    // again for later tests.
    void TearDown() override {
        reset_brush_ghost_for_testing();
        current_document_window = nullptr;
        win.close();
        current_canvas = nullptr;
        if (c) dispose_layer(c);
        kept_.put_back();
        hand_variant_to_engine();
        build_brush(dab_handle(), true);
    }
    // The surface covers more than the content, so the client offset is added; the stride counts
    // pixels. Without a surface the result differs from the background, so changed() would report
    // every pixel.
    uint32_t at(int v, int h) const {
        win32_surface s{};
        if (!win32_get_surface(win.window->native, &s)) return 0xDEAD;
        return s.pixels[size_t(s.client_y + v) * size_t(s.stride) + size_t(s.client_x + h)] & 0xFFFFFF;
    }
    // The window pixels that differ from the background, as (v, h).
    std::vector<std::pair<int, int>> changed() const {
        // Filled row by row, so two results can be compared directly as long as the pixels keep
        // their order.
        std::vector<std::pair<int, int>> out;
        for (int v = 0; v < 200; ++v)
            for (int h = 0; h < 240; ++h)
                if (at(v, h) != kBackground) out.emplace_back(v, h);
        return out;
    }
    canvas* c = nullptr;
    viewtest::document_window win;
    saved_globals kept_;
};

TEST_F(BrushGhost, AnOutlineFollowsThePointerAndLeavesNothingBehind) {
    // Point takes the row first, while draw_brush_ghost takes the column first, in 16.16: both
    // name picture column 60, row 50.
    const Point centre = map_picture_to_window_short(c, Point{50, 60});
    ASSERT_TRUE(draw_brush_ghost(60 << 16, 50 << 16, false));
    EXPECT_TRUE(is_brush_ghost_shown());
    EXPECT_EQ(dab_cursor_valid, 1);
    const auto first = changed();
    ASSERT_FALSE(first.empty());
    // Dark outline pixels invert what they cover; the middle of a dab this large stays as it was.
    EXPECT_EQ(at(centre.v, centre.h), kBackground) << "an outline, not a filled dab";
    for (auto [v, h] : first)
        EXPECT_EQ(at(v, h), ~kBackground & 0xFFFFFF) << v << ", " << h;
    // The starting values lie outside the window, so the first pixel replaces all four.
    int top = 1000, bottom = -1, left = 1000, right = -1;
    for (auto [v, h] : first) {
        top = std::min(top, v), bottom = std::max(bottom, v);
        left = std::min(left, h), right = std::max(right, h);
    }
    EXPECT_NEAR((top + bottom) / 2.0, centre.v, 1.0) << "centred on the pointer";
    EXPECT_NEAR((left + right) / 2.0, centre.h, 1.0);
    Rect b{};
    ASSERT_TRUE(pixel_block_bounds(ghost_handle, &b));
    // The block starts half its size, rounded down, before the pointer: one 25 high would cover
    // centre.v - 12 to centre.v + 12. Its bottom and right serve as height and width.
    EXPECT_GE(top, centre.v - b.bottom / 2) << "inside the ghost's block";
    EXPECT_LT(bottom, centre.v - b.bottom / 2 + b.bottom);
    EXPECT_GE(left, centre.h - b.right / 2);
    EXPECT_LT(right, centre.h - b.right / 2 + b.right);
    EXPECT_GE(right - left, 7) << "an outline of a dab 7 pixels or more across";

    // The same point again draws nothing.
    ASSERT_TRUE(draw_brush_ghost(60 << 16, 50 << 16, false));
    // A second exclusive-or at the same place would have removed the outline, so equality shows
    // that the draw was skipped.
    EXPECT_EQ(changed(), first);

    // Ten picture pixels to the right at zoom 1: the same outline, ten window pixels over.
    ASSERT_TRUE(draw_brush_ghost(70 << 16, 50 << 16, false));
    auto moved = changed();
    for (auto& [v, h] : moved)
        h -= 10;
    // Equality also shows that the old outline is gone, since its pixels would be extra entries
    // here.
    EXPECT_EQ(moved, first);

    EXPECT_EQ(erase_brush_ghost(), 1);
    EXPECT_FALSE(is_brush_ghost_shown());
    EXPECT_TRUE(changed().empty()) << "the window is as it was";
    // The result tells whether a ghost was taken off. Another exclusive-or here would draw it
    // again instead of doing nothing.
    EXPECT_EQ(erase_brush_ghost(), 0) << "erasing twice does nothing";
    EXPECT_TRUE(changed().empty());
}

TEST_F(BrushGhost, TheGhostImageIsWrappedWithItsSize) {
    ASSERT_NE(build_brush_ghost(), nullptr);
    Rect b{};
    ASSERT_TRUE(pixel_block_bounds(ghost_handle, &b));
    pixmap32* map = nullptr;
    int16_t width = -1, height = -1;
    wrap_pixel_handle_with_size(ghost_handle, &map, &width, &height);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(width, b.right);
    EXPECT_EQ(height, b.bottom);
    EXPECT_EQ(pixmap32_columns(map), width);
    // The pixels follow directly after the Rect at the start of the handle's block, and the map
    // points at them without a copy.
    EXPECT_EQ(pixmap32_pixels(map), reinterpret_cast<uint32_t*>(*ghost_handle + sizeof(Rect)));
    // The map only borrows the handle's pixels, so they are detached before it is freed; the ghost
    // keeps its memory.
    set_pixmap32_data(map, 0, 0, nullptr);
    free_offscreen_pixmap(map);
    // A null handle must overwrite all three outputs: map still holds the freed pointer at this
    // point.
    wrap_pixel_handle_with_size(nullptr, &map, &width, &height);
    EXPECT_EQ(map, nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(BrushGhost, SmallDabsShowAsThemselvesLargerOnesAsTheirOutline) {
    struct row {
        float radius;
        bool outline;
    };
    for (const row& r : {row{1.5f, false}, row{2.5f, true}, row{8.0f, true}}) {
        current_variant.radius = r.radius;
        hand_variant_to_engine();
        ASSERT_EQ(build_brush(dab_handle(), true), 0);
        // Marks the kept ghost image as out of date, so that the next build uses the new dab
        // instead of the previous radius's image.
        dab_cursor_valid = 0;
        ASSERT_NE(build_brush_ghost(), nullptr) << r.radius;
        Rect b{};
        ASSERT_TRUE(pixel_block_bounds(ghost_handle, &b));
        const int w = b.right - b.left, h = b.bottom - b.top;
        EXPECT_EQ(w >= 7 || h >= 7, r.outline) << r.radius;
        const auto* px = reinterpret_cast<const uint32_t*>(*ghost_handle + sizeof(Rect));
        // Rows are packed w pixels wide, so in a 7 x 7 block the middle is 3 * 7 + 3 = 24. White
        // leaves the window alone under the exclusive-or; dark inverts it.
        const uint32_t middle = px[size_t(h / 2) * size_t(w) + size_t(w / 2)] & 0xFF;
        if (r.outline)
            EXPECT_EQ(middle, 0xFFu) << "the outline leaves the dab's middle white, radius " << r.radius;
        else
            EXPECT_LT(middle, 0x80u) << "the dab itself is dark, radius " << r.radius;
    }
}

// The bearing acts as a fraction of a turn: 0 shifts the ghost left by half its width, 0.25 down
// by half its height, 0.5 right by half its width.
TEST_F(BrushGhost, ThePaletteKnifesEdgeLiesAtThePointer) {
    struct row {
        float bearing;
        int32_t h_half, v_half; // offset in halves of the width and height: -1, 0 or 1
    };
    // The dab is not rebuilt here; the offset follows the type and bearing read from
    // current_variant.
    current_variant.dab_type = dab_palette_knife;
    for (const row& r : {row{0.0f, -1, 0}, row{0.25f, 0, 1}, row{0.5f, 1, 0}}) {
        current_variant.mouse_bearing = r.bearing;
        dab_cursor_valid = 0;
        ASSERT_NE(build_brush_ghost(), nullptr) << r.bearing;
        Rect b{};
        ASSERT_TRUE(pixel_block_bounds(ghost_handle, &b));
        const int32_t w = b.right - b.left, h = b.bottom - b.top;
        // Half a pixel is 32768 in 16.16, so a width of 20 at bearing 0 gives -655360, ten pixels
        // to the left. The tolerance of 2 is a tiny fraction of a pixel.
        EXPECT_NEAR(ghost_offset_h, r.h_half * w * 32768, 2) << r.bearing;
        EXPECT_NEAR(ghost_offset_v, r.v_half * h * 32768, 2) << r.bearing;
    }
    // Drawn, the ghost stands shifted by the offset.
    current_variant.mouse_bearing = 0.0f;
    dab_cursor_valid = 0;
    ASSERT_TRUE(draw_brush_ghost(60 << 16, 50 << 16, false));
    const FixedPoint window = map_picture_to_window_fixed(c, FixedPoint{60 << 16, 50 << 16});
    EXPECT_EQ(ghost_h, window.h + ghost_offset_h);
    // At bearing 0 the shift is only sideways, so the row stays the pointer's own.
    EXPECT_EQ(ghost_v, window.v);
}

TEST_F(BrushGhost, AChangedBrushTakesTheOldGhostOffBeforeTheNewOneIsBuilt) {
    ASSERT_TRUE(draw_brush_ghost(60 << 16, 50 << 16, false));
    // A larger brush: the ghost image is rebuilt for the next move.
    current_variant.radius = 20.0f;
    hand_variant_to_engine();
    ASSERT_EQ(build_brush(dab_handle(), true), 0);
    // The old ghost is still in the window when its image goes out of date. Only that same image
    // can cancel it, so the draw below must take it off before building the larger one.
    dab_cursor_valid = 0;
    ASSERT_TRUE(draw_brush_ghost(61 << 16, 50 << 16, false));
    EXPECT_EQ(erase_brush_ghost(), 1);
    EXPECT_TRUE(changed().empty()) << "no trace of the old image is left";
}

TEST_F(BrushGhost, NoGhostWithoutTheCurrentWindowOrOnAPaintedWatercolourLayer) {
    current_document_window = nullptr;
    EXPECT_FALSE(draw_brush_ghost(60 << 16, 50 << 16, false));
    EXPECT_TRUE(changed().empty());
    current_document_window = win.window;
    // Only the current layer's kind and bounds count here.
    picture layer{};
    c->current_layer = &layer;
    layer.kind = picture_kind_water_color;
    // The pointer at (60, 50) lies outside these bounds, so the refusal comes from the layer's
    // kind and its bounds not being empty, not from the pointer being over it.
    layer.bounds = Rect{10, 10, 40, 40};
    EXPECT_FALSE(draw_brush_ghost(60 << 16, 50 << 16, false));
    EXPECT_TRUE(changed().empty());
    layer.bounds = Rect{0, 0, 0, 0};
    EXPECT_TRUE(draw_brush_ghost(60 << 16, 50 << 16, false)) << "an empty watercolour layer takes the ghost";
    erase_brush_ghost();
    // The layer lives on this function's stack, so the canvas must let go of it before TearDown
    // disposes of the canvas.
    c->current_layer = nullptr;
}

} // namespace
