// The drop-down slider of a palette's numeric field, shown in the shared drop-down window: placed at the
// mouse and kept on the monitor, a press that goes on as a drag of the thumb and is applied on release,
// the arrow keys stepping within the range after a short click; and the split label's two texts.
#include "Controls/drop_down_slider.h"

#include <algorithm>
#include <string>

#include "Palettes/edit_text_object.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Win32/win32.h"
#include "support/selector_fixture.h"
#include "support/pstring.h"

namespace {

int g_slider_changes = 0;
void count_slider_change() {
    ++g_slider_changes;
}

struct DropDownSliderTest : SelectorFixture {
    edit_text_object field;
    custom_slider* slider = nullptr;

    void SetUp() override {
        SelectorFixture::SetUp();
        // 0 to 1.0 in 16.16, a tenth an arrow step, bound to the field's value.
        const Rect r{0, 0, kDropDownSliderHeight, kDropDownSliderWidth};
        field.value = 0x8000;
        slider = new_slider(&r, 0, 0x10000, &field.value, popup, count_slider_change, nullptr, nullptr,
                            0x1999, false);
        ASSERT_NE(slider, nullptr);
        g_slider_changes = 0;
    }
    void TearDown() override {
        if (slider) list_remove_and_free(as_node(slider));
        SelectorFixture::TearDown();
    }
    static event_record key(uint32_t message) {
        event_record e{};
        e.kind = key_down_event;
        e.message = message;
        return e;
    }
};

TEST_F(DropDownSliderTest, AShortClickLeavesTheSliderOpenAtTheMouseAndTheArrowKeysStepIt) {
    CDropDownSliderControl control(slider, &field);
    dialog_input::click_at(host, Point{40, 40}); // the field's button: pressed and already released
    event_record press{};
    ASSERT_TRUE(get_next_event(event_mask(mouse_down_event), &press));
    control.Popup(press.where);
    run_events();
    ASSERT_TRUE(popup->visible);
    const Rect b = popup_bounds();
    EXPECT_EQ(b.top, press.where.v);
    EXPECT_EQ(b.left, press.where.h);
    EXPECT_EQ(b.right - b.left, kDropDownSliderWidth);
    EXPECT_EQ(b.bottom - b.top, kDropDownSliderHeight);
    EXPECT_EQ(popup_record->window_object, static_cast<window_object*>(&control));
    EXPECT_FALSE(dialog_input::write_window_png(popup, "drop_down_slider.png").empty());

    struct row {
        const char* what;
        uint32_t message;
        bool consumed;
        int32_t value;
    };
    const row rows[] = {
        {"up", 0x7E1E, true, 0x8000 + 0x1999},          {"right", 0x7C1D, true, 0x8000 + 2 * 0x1999},
        {"letter", 0x0061, false, 0x8000 + 2 * 0x1999}, {"up", 0x7E1E, true, 0x8000 + 3 * 0x1999},
        {"up", 0x7E1E, true, 0x8000 + 4 * 0x1999},      {"up", 0x7E1E, true, 0x8000 + 5 * 0x1999},
        {"up to the maximum", 0x7E1E, true, 0x10000},   {"up stays at the maximum", 0x7E1E, true, 0x10000},
        {"down", 0x7D1F, true, 0x10000 - 0x1999},       {"left", 0x7B1C, true, 0x10000 - 2 * 0x1999},
    };
    int changes = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        event_record e = key(r.message);
        EXPECT_EQ(control.KeyDown(&e), r.consumed);
        EXPECT_EQ(field.value, r.value);
        if (r.consumed) ++changes;
        EXPECT_EQ(g_slider_changes, changes);
    }
    // Keys reach it through the shared window's record while it is visible.
    dialog_input::press_key(VK_DOWN, 0x1F);
    run_events();
    EXPECT_EQ(field.value, 0x10000 - 3 * 0x1999);
    // Steps down stop at the minimum.
    for (int i = 0; i < 12; ++i) {
        event_record e = key(0x7B1C);
        control.KeyDown(&e);
    }
    EXPECT_EQ(field.value, 0);
}

TEST_F(DropDownSliderTest, ASliderOpenedNearTheScreensRightEdgeIsMovedOntoTheMonitor) {
    CDropDownSliderControl control(slider, &field);
    control.Popup(Point{300, 1250});
    const Rect b = popup_bounds();
    EXPECT_EQ(b.top, 300);
    EXPECT_LE(b.right, 1280);
    EXPECT_EQ(b.right - b.left, kDropDownSliderWidth);
    EXPECT_LT(b.left, 1250);
}

TEST_F(DropDownSliderTest, AClickInTheOpenSliderMovesTheThumbThere) {
    CDropDownSliderControl control(slider, &field);
    control.Popup(Point{300, 300});
    run_events();
    ASSERT_TRUE(popup->visible);
    // A press a quarter along the track.
    const Rect t = slider->track;
    dialog_input::click_at(
        popup, Point{int16_t((t.top + t.bottom) / 2), int16_t(t.left + slider->track_length / 4)});
    run_events();
    EXPECT_NEAR(field.value, 0x4000, 0x900);
    EXPECT_TRUE(popup->visible) << "a slider opened by a short click stays";
}

TEST_F(DropDownSliderTest, APressThatGoesOnDragsTheThumbAndTheReleaseAppliesAndHides) {
    CDropDownSliderControl control(slider, &field);
    const POINT at = dialog_input::screen_point(host, Point{40, 40});
    display::inject_mouse_move(at.x, at.y, 0, 0);
    display::inject_mouse_down(at.x, at.y, display::button_left, 0);
    event_record press{};
    ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &press, 0, nullptr));
    // The button is still down when the slider opens; the drag and release come while it tracks.
    static int g_step = 0;
    static POINT g_at{};
    g_step = 0;
    g_at = at;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
        ++g_step;
        if (g_step == 1) display::inject_mouse_move(g_at.x + 60, g_at.y, display::button_left, 0);
        if (g_step == 2) display::inject_mouse_up(g_at.x + 60, g_at.y, display::button_left, 0);
    });
    ASSERT_NE(timer, 0u);
    const int16_t start = slider->position, thumb_left = slider->thumb.left;
    control.Popup(press.where);
    KillTimer(nullptr, timer);
    EXPECT_FALSE(popup->visible);
    // The thumb followed the mouse 60 pixels right of the window's left edge.
    EXPECT_GT(field.value, 0x8000);
    // The drag starts one pixel inside the thumb's top-left corner, the mouse at the window's left edge.
    const int expected = std::clamp(start + 60 - (thumb_left + 1), 0, int(slider->track_length));
    EXPECT_EQ(slider->position, expected);
}

TEST(SplitLabel, TheDividingLineLiesHalfwayWithTheTextsAboveAndBelow) {
    split_label* l = get_split_label();
    set_split_label_upper(P("Acrylics"));
    set_split_label_lower(P("Wet Soft Acrylic"));
    EXPECT_EQ(pstring_text(l->upper), "Acrylics");
    EXPECT_EQ(pstring_text(l->lower), "Wet Soft Acrylic");
    set_split_label_upper(nullptr);
    EXPECT_EQ(pstring_text(l->upper), "Acrylics") << "a null text is ignored";
}

struct SplitLabelDrawing : SelectorFixture {};

TEST_F(SplitLabelDrawing, ALabelFortyHighIsDividedAtTwenty) {
    set_split_label_upper(P("Acrylics"));
    set_split_label_lower(P("Wet Soft Acrylic"));
    const Rect r{20, 20, 60, 200};
    set_split_label_bounds(&r, host);
    redraw_split_label();
    win32_present();
    int width = 0, height = 0;
    const uint32_t* frame = display::frame(&width, &height);
    auto pixel = [&](int16_t v, int16_t h) {
        const Point g = global_of(host, Point{v, h});
        return frame[size_t(g.v) * size_t(width) + size_t(g.h)] & 0xFFFFFF;
    };
    // The line at top + 20, across the whole width; nothing black in the spaces just above and below
    // it at the right end, where no text reaches.
    EXPECT_EQ(pixel(40, 25), 0u);
    EXPECT_EQ(pixel(40, 195), 0u);
    EXPECT_EQ(pixel(39, 195), 0xFFFFFFu);
    EXPECT_EQ(pixel(41, 195), 0xFFFFFFu);
    // Some text is drawn in each half.
    int upper_dark = 0, lower_dark = 0;
    for (int16_t v = 20; v < 40; ++v)
        for (int16_t h = 20; h < 120; ++h)
            upper_dark += pixel(v, h) != 0xFFFFFF;
    for (int16_t v = 41; v < 60; ++v)
        for (int16_t h = 20; h < 120; ++h)
            lower_dark += pixel(v, h) != 0xFFFFFF;
    EXPECT_GT(upper_dark, 0);
    EXPECT_GT(lower_dark, 0);
    EXPECT_FALSE(dialog_input::write_window_png(host, "split_label.png").empty());
}

} // namespace
