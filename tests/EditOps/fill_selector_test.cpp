// The Fill Selector widget by the fill source: with the current colour it is the main colour selector, which
// shows the current colour and, pressed, opens the colour set, whose clicked swatch becomes the current
// colour; a gradient shows as its swatch; with the clone source or an unknown source it draws nothing and
// takes no press.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Color/current_color_set.h"
#include "Color/current_colors.h"
#include "Controls/color_selectors.h"
#include "Controls/element_binders.h"
#include "EditOps/fill_selector_procs.h"
#include "EditOps/fill_tool_settings.h"
#include "Palettes/element_proc_owners.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/dialog_input.h"
#include "support/recording_widget.h"
#include "support/selector_fixture.h"

namespace fill_selector_test {

constexpr uint32_t kRed = 0xD02020, kGreen = 0x30A040, kBlue = 0x2040C0, kWhite = 0xFFFFFF;

// A colour set block of three swatches: the table, then the zero-terminated names.
Handle three_swatches() {
    const struct {
        uint32_t color;
        const char* name;
    } entries[] = {{kRed, "Red"}, {kGreen, "Green"}, {kBlue, "Blue"}};
    std::vector<unsigned char> bytes(3 * kColorSetEntrySize);
    for (size_t i = 0; i < 3; ++i) {
        const uint32_t offset = uint32_t(bytes.size());
        std::memcpy(&bytes[i * kColorSetEntrySize + kColorSetEntryColor], &entries[i].color, 4);
        std::memcpy(&bytes[i * kColorSetEntrySize + kColorSetEntryNameOffset], &offset, 4);
        bytes.insert(bytes.end(), entries[i].name, entries[i].name + std::strlen(entries[i].name) + 1);
    }
    Handle h = NewHandle(int32_t(bytes.size()));
    if (h) std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

struct FillSelector : SelectorFixture {
    Handle set = nullptr;
    paint_bucket_settings bucket = g_paint_bucket;
    uint32_t primary = primary_color(), secondary = secondary_color();
    recording_widget widget{palette_kind_quickdraw_rect};
    void SetUp() override {
        SelectorFixture::SetUp();
        register_element_procedures();
        set = three_swatches();
        set_current_color_set(set, 3);
        set_primary_and_secondary_colors(kGreen, kWhite);
        set_pstring(widget.element_name, "Fill Selector", sizeof widget.element_name);
        widget.bounds = Rect{30, 20, 50, 70};
    }
    void TearDown() override {
        g_paint_bucket = bucket;
        set_primary_and_secondary_colors(primary, secondary);
        set_current_color_set(nullptr, 0);
        free_handle(set);
        SelectorFixture::TearDown();
    }
    uint32_t screen_pixel(Point global) {
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        return frame[size_t(global.v) * size_t(width) + size_t(global.h)] & 0xFFFFFF;
    }
    // The widget's rectangle whitened, then drawn by its element's procedure; the pixel at its swatch.
    uint32_t drawn() {
        set_port(host);
        Rect all = host->port_rect;
        erase_rect(&all);
        quickdraw_rect_draw_fn draw = quickdraw_rect_draw_proc(&widget);
        EXPECT_EQ(draw, fill_selector_draw);
        if (draw) draw(&widget, nullptr);
        return screen_pixel(global_of(host, Point{40, 30}));
    }
    bool pressed() {
        set_port(host);
        quickdraw_rect_click_fn click = quickdraw_rect_click_proc(&widget);
        EXPECT_EQ(click, fill_selector_click);
        event_record e{};
        e.kind = mouse_down_event;
        e.where = global_of(host, Point{40, 30});
        const bool taken = click && click(&widget, &e);
        run_events();
        return taken;
    }
};

TEST_F(FillSelector, EachFillSourceDrawsAndTakesPressesAsItsSelector) {
    struct row {
        const char* what;
        int16_t source;
        bool draws_primary; // the swatch shows the current colour
        bool blank;         // nothing is drawn
        bool takes_press;
    };
    const row rows[] = {
        {"current colour", fill_source_color, true, false, true},
        {"gradient", fill_source_gradient, false, false, false},
        {"clone source", fill_source_clone, false, true, false},
        {"weave, shown as the colour", fill_source_weave, true, false, false},
        {"a source no control offers", 7, false, true, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        g_paint_bucket.fill_source = r.source;
        const uint32_t pixel = drawn();
        if (r.draws_primary) EXPECT_EQ(pixel, kGreen);
        if (r.blank) EXPECT_EQ(pixel, kWhite);
        if (!r.draws_primary && !r.blank) EXPECT_NE(pixel, kWhite) << "the gradient's swatch";
        EXPECT_EQ(pressed(), r.takes_press);
        EXPECT_EQ(get_main_color_selector()->IsOpen(), r.takes_press);
        EXPECT_EQ(popup->visible, r.takes_press);
        if (popup->visible) {
            EXPECT_FALSE(dialog_input::write_window_png(popup, "fill_selector_open.png").empty());
            dialog_input::press_key(0x1B, 0x1B); // Escape closes the list, the colour as it was
            run_events();
            EXPECT_FALSE(popup->visible);
            EXPECT_EQ(primary_color(), kGreen);
        }
    }
}

// The main colour selector, made once, shows the current colour and opens the set over the widget; the
// swatch clicked there is the current colour, which the widget shows when drawn again.
TEST_F(FillSelector, APickedSwatchBecomesTheCurrentColour) {
    g_paint_bucket.fill_source = fill_source_color;
    CMainColorSelector* made = get_main_color_selector();
    EXPECT_EQ(drawn(), kGreen);
    EXPECT_EQ(get_main_color_selector(), made) << "later calls reuse the one selector";
    ASSERT_TRUE(pressed());
    ASSERT_TRUE(popup->visible);
    EXPECT_EQ(made->Color(), kGreen) << "the selector is handed the current colour";
    // The third swatch: the first row, third column, in 17-pixel cells from (4, 4).
    dialog_input::click_at(popup, Point{4 + 8, 4 + 17 * 2 + 8});
    run_events();
    EXPECT_FALSE(popup->visible);
    EXPECT_EQ(primary_color(), kBlue);
    EXPECT_EQ(drawn(), kBlue);
    EXPECT_FALSE(dialog_input::write_window_png(host, "fill_selector.png").empty());
}

} // namespace fill_selector_test
