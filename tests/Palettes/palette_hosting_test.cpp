// A palette hosted in another window: the property bar's widgets move into a window of their own by an
// offset, its pages grow by it, its size becomes the window's, and its sliders' controls and text boxes
// draw into the new window.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/custom_slider.h"
#include "support/dialog_fixture.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_drawing.h"
#include "Palettes/palette_hosting.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_slider.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

// Takes any widget command and does nothing, so no command reaches the dispatcher while the
// fixture has it installed.
void ignore_command(ConstStringPtr, palette_obj*, uint32_t, int16_t) {}

// Sets process-wide hooks (resource converter, command runner, start-up file number) for one test.
// TearDown must put each back, or later tests in the same process would inherit them.
struct PaletteHosting : DialogFixture {
    int16_t file = -1;
    void SetUp() override {
        DialogFixture::SetUp();
        // Installed before the file is opened, so that its resources are already converted by type
        // when the drawing kit and the palettes read them.
        set_resource_converter(swap_resource_by_type, resource_type_table);
        file = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GE(file, 0);
        ASSERT_TRUE(init_palette_drawing());
        widget_command_runner = ignore_command;
        startup_resource_file = file;
    }
    void TearDown() override {
        widget_command_runner = dispatch_named_command;
        // Palettes go before the file they were loaded from is closed.
        dispose_all_palettes();
        close_resource_file(file);
        startup_resource_file = -1;
        set_resource_converter(nullptr, nullptr);
        DialogFixture::TearDown();
    }
};

TEST_F(PaletteHosting, TheWidgetsMoveIntoTheWindowByTheOffset) {
    palette_record* bar = nullptr;
    // The definition number is not the palette id, so numbers 1 to 8 are tried until a loaded
    // record has id 3. Numbers that give no palette are passed over, and other palettes loaded on
    // the way stay until TearDown.
    for (int16_t n = 1; n <= 8 && !bar; ++n)
        if (palette_record* p = load_palette_definition(file, n); p && p->palette_id == 3) bar = p;
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->states.empty());
    // Top, left, bottom, right: 400 - 100 gives the height 300 and 1100 - 100 the width 1000
    // expected of the bar below.
    const Rect bounds{100, 100, 400, 1100};
    WindowPtr host = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\x04Host"), true, 0,
                                window_in_front(), false, nullptr);
    ASSERT_NE(host, nullptr);
    // Kept because hosting overwrites the bar's window, and the way back needs it.
    WindowPtr own = bar->window;
    // Keyed by object address, so the later comparison also relies on hosting moving the same
    // objects, not replacing them.
    std::map<const palette_obj*, Rect> before;
    std::map<const palette_state*, std::pair<int16_t, int16_t>> sizes;
    for (palette_state* s : bar->states) {
        sizes[s] = {s->width, s->full_height};
        for (palette_obj* o : s->objects)
            before[o] = o->bounds;
    }
    host_palette_in_window(bar, host, Point{40, 12}); // v 40, h 12
    EXPECT_EQ(bar->window, host);
    EXPECT_EQ(bar->width, 1000);
    EXPECT_EQ(bar->full_height, 300);
    int sliders = 0;
    for (palette_state* s : bar->states) {
        // Pages grow by the offset instead of taking the window's size: a page 500 wide becomes
        // 512.
        EXPECT_EQ(s->width, sizes[s].first + 12);
        EXPECT_EQ(s->full_height, sizes[s].second + 40);
        for (palette_obj* o : s->objects) {
            EXPECT_EQ(o->bounds.top, before[o].top + 40);
            EXPECT_EQ(o->bounds.left, before[o].left + 12);
            EXPECT_EQ(o->palette, bar);
            if (o->kind == palette_kind_slider) {
                const auto* slider = static_cast<slider_object*>(o);
                // A slider object may have no control; it still counts as a slider, but has no
                // window to check.
                if (slider->slider) {
                    EXPECT_EQ(slider->slider->window, host);
                }
                ++sliders;
            }
        }
    }
    EXPECT_GT(sliders, 0) << "the property bar's pages hold sliders";
    // Given its own window back, so that disposing the palettes closes that one with its record.
    host_palette_in_window(bar, own, Point{-40, -12});
    // Only after the bar has left it, since the bar and its slider controls pointed at this
    // window.
    dispose_window(host);
}

TEST_F(PaletteHosting, NoPaletteOrNoWindowChangesNothing) {
    host_palette_in_window(nullptr, nullptr, Point{1, 1});
    palette_record p{};
    // A non-zero width, so that a change would show.
    p.width = 50;
    host_palette_in_window(&p, nullptr, Point{1, 1});
    EXPECT_EQ(p.width, 50);
    EXPECT_EQ(p.window, nullptr);
}

} // namespace
