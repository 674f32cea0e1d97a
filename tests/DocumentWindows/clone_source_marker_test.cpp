// The cross-hair that marks the clone source point in the source document's window: two lines of 17
// pixels drawn in exclusive-or mode and clipped to the picture's part of the window, erased by drawing
// them again, and nothing without a source window.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Base/current_document.h"
#include "Brushes/clone_source_marker.h"
#include "Brushes/clone_state.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "view_test_support.h"

namespace {

// Checks the cross-hair by the pixels it changes. The fixture opens a canvas at zoom 1 without
// rotation, floods the window with one flat colour and names the canvas as clone source. A test
// then shows or hides the marker, and each pixel that no longer has the flat colour counts as
// drawn. The marker's state lives in globals, so both set-up and tear-down clear it.
class CloneSourceMarker : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library());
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
        set_port(win.window);
        Rect port;
        get_window_port_rect(win.window, &port);
        set_fore_color24(0x336699);
        paint_rect(&port);
        clone_source = c;
        clone_source_document = c;
        clone_source_marker_shown = 0;
    }
    void TearDown() override {
        // The globals go back to empty before the window closes and the canvas is disposed, so
        // none of them is left pointing at either.
        clone_source_marker_shown = 0;
        clone_source = nullptr;
        clone_source_document = nullptr;
        pen_normal();
        win.close();
        current_canvas = nullptr;
        if (c) dispose_layer(c);
    }
    // Without a surface it gives 0xDEAD, which is not the flood colour, so every pixel then counts
    // as changed and a check for an untouched window fails.
    uint32_t at(int v, int h) const {
        win32_surface s{};
        if (!win32_get_surface(win.window->native, &s)) return 0xDEAD;
        return s.pixels[size_t(s.client_y + v) * size_t(s.stride) + size_t(s.client_x + h)] & 0xFFFFFF;
    }
    std::vector<std::pair<int, int>> changed() const {
        std::vector<std::pair<int, int>> out;
        for (int v = 0; v < 200; ++v)
            for (int h = 0; h < 240; ++h)
                if (at(v, h) != 0x336699) out.emplace_back(v, h);
        return out;
    }
    canvas* c = nullptr;
    viewtest::document_window win;
};

TEST_F(CloneSourceMarker, TheCrossHairIsClippedToThePictureAndErasedByDrawingItAgain) {
    const Point window = map_picture_to_window_short(c, Point{50, 60});
    // The picture's part of the window starts five columns left of the marker.
    c->picture_window_rect = Rect{0, int16_t(window.h - 5), 200, 240};
    show_clone_source_marker(50, 60);
    EXPECT_EQ(clone_source_marker_shown, 1);
    const auto lit = changed();
    ASSERT_FALSE(lit.empty());
    // The crossing pixel is left out of both counts, so they hold whatever the two lines leave
    // where they meet.
    size_t vertical = 0, horizontal = 0;
    for (const auto& [v, h] : lit) {
        EXPECT_TRUE(v == window.v || h == window.h) << v << "," << h;
        EXPECT_GE(h, window.h - 5) << "clipped at the picture's left edge";
        vertical += h == window.h && v != window.v;
        horizontal += v == window.v && h != window.h;
    }
    EXPECT_EQ(vertical, 16u);
    // A line of 17 reaches 8 pixels each way: 5 remain left of the crossing after clipping and 8
    // to its right, 13 in all.
    EXPECT_EQ(horizontal, 13u);
    hide_clone_source_marker();
    EXPECT_EQ(clone_source_marker_shown, 0);
    EXPECT_TRUE(changed().empty()) << "drawing it again takes it off";
}

TEST_F(CloneSourceMarker, WithoutASourceWindowNothingIsDrawn) {
    // clone_source stays set, so the missing document alone must stop the drawing.
    clone_source_document = nullptr;
    show_clone_source_marker(50, 60);
    EXPECT_EQ(clone_source_marker_shown, 0);
    EXPECT_TRUE(changed().empty());
}

} // namespace
