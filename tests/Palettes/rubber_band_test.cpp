// The rubber band over a document window: each kind of outline drawn with the inverting pen, the one
// shown taken off by the next call, an erase leaving the window as it was, and nothing drawn outside the
// view's content rectangle.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Base/current_document.h"
#include "DocumentWindows/view_transform.h"
#include "Palettes/rubber_band.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "support/engine_test_setup.h"
#include "support/layer_frame.h"

namespace {

constexpr uint32_t kBackground = 0x336699;

class RubberBand : public ::testing::Test {
  protected:
    void SetUp() override {
        static bool library = false;
        if (!library) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("rubberband"));
            library = true;
        }
        c = new_canvas(100, 120, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c, nullptr);
        frame.start(1000, 800);
        const Rect bounds{40, 40, 240, 280};
        const unsigned char title[] = "\x01R";
        window = new_window(&bounds, title, true, 8, window_in_front(), false, nullptr);
        ASSERT_NE(window, nullptr);
        c->window = window;
        current_canvas = c;
        // At zoom 1, picture (0, 0) at window (52, 42).
        c->zoom = 0x10000;
        c->view_rotation[0] = c->view_rotation[3] = 0x10000;
        c->content_rect = Rect{0, 0, 185, 225};
        c->view_anchor[0] = 112 << 16;
        c->view_anchor[1] = 92 << 16;
        c->view_centre[0] = 60 << 16;
        c->view_centre[1] = 50 << 16;
        rebuild_canvas_view(c);
        set_port(window);
        Rect port;
        get_window_port_rect(window, &port);
        set_fore_color24(kBackground);
        paint_rect(&port);
        pen_normal();
    }
    void TearDown() override {
        xor_rubber_band(Rect{}, true, rubber_band_frame);
        pen_normal();
        c->window = nullptr;
        set_port(nullptr);
        frame.stop();
        current_canvas = nullptr;
        dispose_layer(c);
    }
    uint32_t at(int v, int h) const {
        win32_surface s{};
        if (!win32_get_surface(window->native, &s)) return 0xDEAD;
        return s.pixels[size_t(s.client_y + v) * size_t(s.stride) + size_t(s.client_x + h)] & 0xFFFFFF;
    }
    // The window pixels that differ from the background, as (v, h) pairs.
    std::vector<std::pair<int, int>> changed() const {
        std::vector<std::pair<int, int>> out;
        for (int v = 0; v < 200; ++v)
            for (int h = 0; h < 240; ++h)
                if (at(v, h) != kBackground) out.emplace_back(v, h);
        return out;
    }
    layer_frame frame;
    layer_window* window = nullptr;
    canvas* c = nullptr;
};

TEST_F(RubberBand, EachKindIsDrawnInvertedAndTheNextCallTakesItOff) {
    const struct kind_case {
        const char* name;
        int16_t kind;
        Rect first, second;
        std::vector<std::pair<int, int>> lit; // window pixels (v, h) the first outline inverts
        std::vector<std::pair<int, int>> unlit;
        size_t count; // pixels of the first outline; 0: only more than none
    } cases[] = {
        {"frame in window coordinates",
         rubber_band_frame,
         {20, 30, 60, 90},
         {25, 35, 70, 100},
         {{20, 30}, {59, 89}, {20, 89}},
         {{40, 60}, {60, 90}},
         2 * 60 + 2 * 40 - 4},
        {"line in window coordinates",
         rubber_band_window_line,
         {10, 20, 50, 60},
         {12, 80, 30, 100},
         {{10, 20}, {30, 40}, {50, 60}},
         {{10, 60}, {50, 20}},
         41},
        {"quadrilateral of picture corners",
         rubber_band_picture_quad,
         {10, 20, 50, 70},
         {5, 5, 30, 40},
         {{52, 97}, {72, 72}, {92, 97}, {72, 122}},
         {{70, 100}},
         0},
        {"oval inside a picture rectangle",
         rubber_band_picture_oval,
         {10, 20, 50, 70},
         {5, 5, 30, 40},
         {},
         {{52, 72}, {72, 97}},
         0},
    };
    for (const kind_case& k : cases) {
        SCOPED_TRACE(k.name);
        xor_rubber_band(k.first, false, k.kind);
        EXPECT_TRUE(rubber_band_shown());
        EXPECT_EQ(get_port(), static_cast<GrafPtr>(window)) << "the document's window stays current";
        const auto first = changed();
        if (k.count)
            EXPECT_EQ(first.size(), k.count);
        else
            EXPECT_GT(first.size(), 20u);
        for (auto [v, h] : k.lit)
            EXPECT_NE(at(v, h), kBackground) << v << "," << h;
        for (auto [v, h] : k.unlit)
            EXPECT_EQ(at(v, h), kBackground) << v << "," << h;
        // The next outline takes off the first: what is lit now is the second alone.
        xor_rubber_band(k.second, false, k.kind);
        const auto second = changed();
        EXPECT_GT(second.size(), 0u);
        EXPECT_NE(second, first);
        xor_rubber_band(k.second, true, k.kind);
        EXPECT_FALSE(rubber_band_shown());
        xor_rubber_band(k.first, false, k.kind);
        EXPECT_EQ(changed(), first) << "drawn alone the first is as it was";
        // Erasing leaves the window as it was.
        xor_rubber_band(k.first, true, k.kind);
        EXPECT_TRUE(changed().empty());
        EXPECT_FALSE(rubber_band_shown());
        // Erasing again finds nothing to take off.
        xor_rubber_band(k.first, true, k.kind);
        EXPECT_TRUE(changed().empty());
    }
}

TEST_F(RubberBand, OutsideTheViewAndOfNoKnownKindNothingIsDrawn) {
    // The view's content rectangle ends at (185, 225): the frame's part past it is not drawn.
    xor_rubber_band(Rect{150, 200, 195, 235}, false, rubber_band_frame);
    for (auto [v, h] : changed()) {
        EXPECT_LT(v, 185);
        EXPECT_LT(h, 225);
    }
    EXPECT_NE(at(150, 200), kBackground);
    xor_rubber_band(Rect{150, 200, 195, 235}, true, rubber_band_frame);
    EXPECT_TRUE(changed().empty());
    xor_rubber_band(Rect{10, 10, 50, 50}, false, 99);
    EXPECT_TRUE(changed().empty());
    xor_rubber_band(Rect{10, 10, 50, 50}, true, 99);
    // Without a document window nothing is drawn and nothing is shown.
    current_canvas = nullptr;
    xor_rubber_band(Rect{10, 10, 50, 50}, false, rubber_band_frame);
    EXPECT_FALSE(rubber_band_shown());
    current_canvas = c;
    EXPECT_TRUE(changed().empty());
}

} // namespace
