// The outline shown over the canvas while a rotation is set up, drawn again by the rotate dialogs'
// window-update step: inverted squares at the corners mapped through the view, the closed outline with the
// inverting pen, and a second drawing that takes it all away.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Base/current_document.h"
#include "DocumentWindows/view_transform.h"
#include "EditOps/rotation_state.h"
#include "FileFormats/rotation_routines.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Win32/win32.h"
#include "view_test_support.h"

namespace {

// Checks redraw_rotation_frame pixel by pixel in an open document window. The fixture gives a
// canvas a known, unturned view and makes it current. Each test then sets the zoom, rebuilds the
// view, paints a flat background, fills the global rotate_outline with picture points and asks for
// the drawing. Results are read from the window's surface, where a pixel that differs from the
// background counts as drawn.
constexpr uint32_t kOutlineBackground = 0x336699;

class RotationOutline : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library());
        c = new_canvas(100, 120, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c, nullptr);
        ASSERT_NO_FATAL_FAILURE(win.open(c, 200, 240));
        c->view_rotation[0] = c->view_rotation[3] = 0x10000;
        c->content_rect = Rect{0, 0, 185, 225};
        // The anchor is the middle of the 225 by 185 content area and the view centre is the
        // middle of the 120 by 100 picture. At zoom 1, picture point (10, 10) therefore lands at
        // window h 112 + (10 - 60) = 62, v 92 + (10 - 50) = 52.
        c->view_anchor[0] = 112 << 16;
        c->view_anchor[1] = 92 << 16;
        c->view_centre[0] = 60 << 16;
        c->view_centre[1] = 50 << 16;
        current_canvas = c;
    }
    void TearDown() override {
        pen_normal();
        win.close();
        // Cleared before the canvas is disposed of, so the global does not point at a freed
        // canvas.
        current_canvas = nullptr;
        if (c) dispose_layer(c);
    }
    void paint_background() {
        set_port(win.window);
        Rect port;
        get_window_port_rect(win.window, &port);
        set_fore_color24(kOutlineBackground);
        paint_rect(&port);
        pen_normal();
        // With no port left set, the later check that the drawing makes the window current cannot
        // pass by accident.
        set_port(nullptr);
    }
    uint32_t at(int v, int h) const {
        win32_surface s{};
        // The value returned without a surface differs from the background, so changed_pixels
        // counts it and a check for zero fails.
        if (!win32_get_surface(win.window->native, &s)) return 0xDEAD;
        return s.pixels[size_t(s.client_y + v) * size_t(s.stride) + size_t(s.client_x + h)] & 0xFFFFFF;
    }
    size_t changed_pixels() const {
        size_t n = 0;
        for (int v = 0; v < 185; ++v)
            for (int h = 0; h < 225; ++h)
                if (at(v, h) != kOutlineBackground) ++n;
        return n;
    }
    canvas* c = nullptr;
    viewtest::document_window win;
};

TEST_F(RotationOutline, MarksLandOnTheMappedCornersAndASecondDrawingTakesThemOff) {
    struct zoom_case {
        Fixed zoom;
        int16_t width, height; // of the outline in window pixels
    } cases[] = {{0x10000, 40, 30}, {0x20000, 80, 60}};
    const rotate_outline_point corners[4] = {{10, 10}, {50, 10}, {50, 40}, {10, 40}};
    // Outward from each corner, where no side of the outline passes.
    const int out_h[4] = {-1, 1, 1, -1}, out_v[4] = {-1, -1, 1, 1};
    for (const zoom_case& k : cases) {
        SCOPED_TRACE(k.zoom);
        c->zoom = k.zoom;
        rebuild_canvas_view(c);
        paint_background();
        for (int i = 0; i < 4; ++i) rotate_outline[i] = corners[i];
        redraw_rotation_frame(nullptr);
        EXPECT_EQ(get_port(), win.window) << "the document window is left the current port";
        Point w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = map_picture_to_window(c, FixedPoint{int32_t(corners[i].x) << 16, int32_t(corners[i].y) << 16});
        EXPECT_EQ(w[1].h - w[0].h, k.width);
        EXPECT_EQ(w[3].v - w[0].v, k.height);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // The square reaches two pixels either way from its corner point, so two out
            // diagonally is its last pixel.
            EXPECT_NE(at(w[i].v + 2 * out_v[i], w[i].h + 2 * out_h[i]), kOutlineBackground) << "the square's outer corner";
            EXPECT_EQ(at(w[i].v + 3 * out_v[i], w[i].h + 3 * out_h[i]), kOutlineBackground)
                << "three pixels out lies outside the 5 by 5 square";
        }
        // The midpoints lie clear of the corner squares, so a side itself must colour them: at
        // zoom 1 the top side is read at h (62 + 102) / 2 = 82, v 52.
        EXPECT_NE(at(w[0].v, (w[0].h + w[1].h) / 2), kOutlineBackground) << "the top side";
        EXPECT_NE(at((w[1].v + w[2].v) / 2, w[1].h), kOutlineBackground) << "the right side";
        EXPECT_NE(at(w[2].v, (w[2].h + w[3].h) / 2), kOutlineBackground) << "the bottom side";
        EXPECT_NE(at((w[3].v + w[0].v) / 2, w[3].h), kOutlineBackground) << "the left side closes the outline";
        EXPECT_EQ(at((w[0].v + w[2].v) / 2, (w[0].h + w[2].h) / 2), kOutlineBackground) << "the inside stays";
        EXPECT_EQ(get_pen_mode(), pen_mode_copy) << "the pen is reset";
        redraw_rotation_frame(nullptr);
        EXPECT_EQ(changed_pixels(), 0u) << "drawing it again takes it away";
    }
}

TEST_F(RotationOutline, NothingIsDrawnWithoutACurrentCanvas) {
    c->zoom = 0x10000;
    rebuild_canvas_view(c);
    paint_background();
    // These points would land inside the counted area, the first at h 72, v 62, so a drawing would
    // show.
    for (int i = 0; i < 4; ++i) rotate_outline[i] = rotate_outline_point{20.0 + 10 * i, 20.0};
    current_canvas = nullptr;
    redraw_rotation_frame(nullptr);
    EXPECT_EQ(changed_pixels(), 0u);
}

} // namespace
