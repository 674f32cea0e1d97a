// The output preview of the document view: with the canvas's output preview on, each band goes to the
// output preview plug-in ("New Output Preview") as a 32-bit pixel map of its rows, its pixels and its
// rectangle from (0, 0), and the window shows the band as the plug-in converted it; off, the plug-in is not
// asked and the window shows the view itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/pixmap32.h"
#include "DocumentWindows/canvas_view_rendering.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "Platform/Win32/win32.h"
#include "PlugIns/output_preview_plugin.h"
#include "PlugIns/suite_plugins.h"
#include "view_test_support.h"

namespace {

// Holds what one call of the plug-in was given. The source rectangle is copied by value during the
// call, so the checks after drawing don't depend on the message's pointers.
struct seen_band {
    int16_t map_rows, map_columns;
    bool pixels_are_the_maps;
    Rect source;
    void* reserved;
};
// The entry point has no parameter for test state, so it records here. Each case clears the list
// before drawing, and its length is then the number of bands sent.
std::vector<seen_band> g_seen;

// Inverts the colour of every pixel of the band it is given.
int32_t inverting_entry(const char* selector, void* message) {
    // Other selectors are answered with 0 and not recorded, so they can't disturb the band count.
    if (std::string(selector) != kSelectorNewOutputPreview) return 0;
    auto* m = static_cast<output_preview_band_message*>(message);
    g_seen.push_back(seen_band{pixmap32_rows(m->band), pixmap32_columns(m->band),
                               pixmap32_pixels(m->band) == m->pixels, *m->source, m->reserved});
    // The pixels are walked as one run of height times width, which relies on the band's rows
    // following each other without padding.
    const int32_t count = int32_t(m->source->bottom - m->source->top) * (m->source->right - m->source->left);
    // The XOR flips the three colour bytes and leaves the top byte: 0x040303 becomes 0xFBFCFC.
    for (int32_t i = 0; i < count; ++i)
        m->pixels[i] ^= 0x00FFFFFFu;
    return 0;
}

TEST(OutputPreviewView, EachBandPassesThroughThePlugInOnItsWayToTheWindow) {
    ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library());
    constexpr int16_t kHeight = 120, kWidth = 160;
    canvas* c = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(c, nullptr);
    std::vector<uint32_t> row(kWidth);
    // A ramp in both directions gives neighbouring pixels different colours, so a picture shown
    // one row or column off would be noticed.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            row[size_t(x)] = uint32_t(x * 0x010203 + y * 0x030100) & 0x00FFFFFFu;
        slot_database(c->image_plane)->pb_put(int16_t(y), 0, kWidth, row.data());
    }
    viewtest::document_window win;
    ASSERT_NO_FATAL_FAILURE(win.open(c, 200, 240));
    // Scale 1 in 16.16 fixed point. The picture's centre (80, 60) is put at the window's (120,
    // 100), so its corner falls at 120 - 80 = 40 across and 100 - 60 = 40 down, matching
    // picture_window_rect below.
    c->zoom = 0x10000;
    c->view_rotation[0] = c->view_rotation[3] = 0x10000;
    c->view_anchor[0] = 120 << 16;
    c->view_anchor[1] = 100 << 16;
    c->view_centre[0] = 80 << 16;
    c->view_centre[1] = 60 << 16;
    rebuild_canvas_view(c);
    c->content_rect = Rect{0, 0, 200, 240};
    c->picture_window_rect = Rect{40, 40, 160, 200};

    constexpr char kModule[] = "test band output preview";
    ASSERT_TRUE(register_plugin_module(kModule, inverting_entry));
    suite_plugin* plugin = new_suite_plugin(kModule, "Output Preview", "Output Preview");
    ASSERT_NE(plugin, nullptr);
    add_suite_plugin(plugin);
    // The canvas's preview plug-in is chosen by its position in the suite list, counted from 1.
    // The search ends because the plug-in was added just before.
    int16_t n = 1;
    while (nth_suite_plugin(n) != plugin)
        ++n;
    color_plugin_number = n;

    // Reads the picture's part of the window, row by row, as 24-bit colours. Without a surface the
    // result is empty, and the size check in the loop then fails.
    auto window_pixels = [&] {
        std::vector<uint32_t> out;
        win32_surface s{};
        if (!win32_get_surface(win.window->native, &s)) return out;
        for (int v = 40; v < 160; ++v)
            for (int h = 40; h < 200; ++h)
                out.push_back(s.pixels[size_t(s.client_y + v) * size_t(s.stride) + size_t(s.client_x + h)] &
                              0xFFFFFF);
        return out;
    };
    struct preview_case {
        const char* name;
        uint8_t on;
        size_t bands;
    };
    // The "off" case has to come first: its pixels become the reference that the "on" case is
    // compared with.
    const preview_case cases[] = {{"off", 0, 0}, {"on", 1, 1}};
    std::vector<uint32_t> plain;
    for (const preview_case& k : cases) {
        g_seen.clear();
        c->output_preview_on = k.on;
        EXPECT_EQ(draw_document_view(c, nullptr, nullptr), 0) << k.name;
        ASSERT_EQ(g_seen.size(), k.bands) << k.name;
        const std::vector<uint32_t> shown = window_pixels();
        ASSERT_EQ(shown.size(), size_t(120) * 160) << k.name;
        if (!k.on) {
            plain = shown;
            EXPECT_EQ(shown[0], 0u) << "the picture's (0, 0) at the window's (40, 40)";
            // Index 161 is 1 * 160 + 1. The ramp gives 0x010203 + 0x030100 = 0x040303 there.
            EXPECT_EQ(shown[161], 0x040303u) << "the picture's (1, 1)";
            continue;
        }
        const seen_band& b = g_seen[0];
        EXPECT_EQ(b.map_rows, 120) << "the band holds the picture's 120 window rows";
        EXPECT_EQ(b.map_columns, 160);
        EXPECT_TRUE(b.pixels_are_the_maps);
        EXPECT_EQ(b.source.top, 0);
        EXPECT_EQ(b.source.left, 0);
        EXPECT_EQ(b.source.bottom, 120);
        EXPECT_EQ(b.source.right, 160);
        EXPECT_EQ(b.reserved, nullptr);
        // Differences are counted and reported once, instead of up to 19200 separate failures.
        size_t wrong = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            wrong += shown[i] != (plain[i] ^ 0x00FFFFFFu);
        EXPECT_EQ(wrong, 0u) << "the window shows the band as the plug-in converted it";
    }
    // The selected number and the registered module outlive this test's locals, so both are taken
    // back. The number is cleared before the plug-in is disposed, so it never selects one that is
    // gone.
    color_plugin_number = 0;
    c->output_preview_on = 0;
    dispose_suite_plugin(plugin);
    unregister_plugin_module(kModule);
    win.close();
    current_canvas = nullptr;
    dispose_layer(c);
}

} // namespace
