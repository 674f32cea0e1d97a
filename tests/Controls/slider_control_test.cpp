// The program's slider: geometry from its rectangle, value and thumb position, the value formatters,
// presses on the track, thumb and arrows injected into a real dialog, and the plain style under floating
// windows.
#include "Controls/custom_slider.h"

#include "AppShell/cursor_tracking.h"
#include "Controls/dialog_utilities.h"
#include "Controls/monitor_manager.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/dialog_fixture.h"
#include "support/dialog_input.h"

#include <cstring>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

int g_changes = 0;
void count_change() {
    ++g_changes;
}

void free_slider(custom_slider* s) {
    list_remove_and_free(as_node(s));
}

bool operator==(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST(SliderGeometry, FrameArrowsAndTrackComeFromTheRectangle) {
    struct row {
        Rect r;
        Rect frame, track;
        int16_t length;
    };
    const row rows[] = {
        // 20 high: the frame is 15 high and each arrow 16 wide.
        {{0, 0, 20, 134}, {1, 1, 16, 133}, {1, 17, 16, 117}, 100},
        {{10, 20, 30, 220}, {11, 21, 26, 219}, {11, 37, 26, 203}, 166},
        {{5, 5, 17, 105}, {6, 6, 13, 104}, {6, 14, 13, 96}, 82},
    };
    for (const row& r : rows) {
        custom_slider* s = new_slider(&r.r, 0, 100, nullptr, nullptr, nullptr, nullptr, nullptr, 1, false);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->frame == r.frame) << s->frame.top << "," << s->frame.left << "," << s->frame.bottom;
        EXPECT_TRUE(s->track == r.track) << s->track.left << "," << s->track.right;
        EXPECT_EQ(s->track_length, r.length);
        free_slider(s);
    }
    EXPECT_TRUE(list_is_empty(live_slider_list()));
}

TEST(SliderGeometry, ValuesPlaceTheThumbAndAreKeptWithinTheRange) {
    const Rect r{0, 0, 20, 134}; // a track 100 long
    int32_t value = 0;
    custom_slider* s = new_slider(&r, 0, 100, &value, nullptr, count_change, nullptr, nullptr, 1, false);
    ASSERT_NE(s, nullptr);
    struct row {
        int32_t set, stored;
        int16_t position;
        Rect thumb;
    };
    const row rows[] = {
        {50, 50, 50, {12, 63, 18, 70}}, {150, 100, 100, {12, 113, 18, 120}}, {-5, 0, 0, {12, 14, 18, 21}},
        {1, 1, 1, {12, 14, 18, 21}},    {99, 99, 99, {12, 112, 18, 119}},
    };
    g_changes = 0;
    for (const row& w : rows) {
        SCOPED_TRACE(w.set);
        set_slider_value_silently(s, w.set);
        EXPECT_EQ(value, w.stored);
        EXPECT_EQ(s->position, w.position);
        EXPECT_TRUE(s->thumb == w.thumb) << s->thumb.left << ".." << s->thumb.right;
    }
    EXPECT_EQ(g_changes, 0) << "setting a value never calls the owner back";
    // Points in the frame or the thumb hit it.
    EXPECT_TRUE(point_in_slider(pack_point(Point{5, 60}), s));
    EXPECT_TRUE(point_in_slider(pack_point(Point{17, 113}), s)) << "the thumb below the frame";
    EXPECT_FALSE(point_in_slider(pack_point(Point{18, 60}), s));
    free_slider(s);
    // Without a bound value the thumb starts at the minimum's whole part.
    custom_slider* unbound =
        new_slider(&r, 0x30000, 0x640000, nullptr, nullptr, nullptr, nullptr, nullptr, 1, false);
    ASSERT_NE(unbound, nullptr);
    EXPECT_EQ(unbound->position, 3);
    free_slider(unbound);
    // A record that cannot be had gives null and links nothing.
    set_memory_fail_countdown(1);
    EXPECT_EQ(new_slider(&r, 0, 100, &value, nullptr, nullptr, nullptr, nullptr, 1, false), nullptr);
    set_memory_fail_countdown(0);
    EXPECT_TRUE(list_is_empty(live_slider_list()));
}

TEST(SliderFormatters, ValuesAreWrittenAsPercentPixelsWholeNumbersOrDecimals) {
    struct row {
        slider_value_formatter format;
        int32_t value;
        int16_t flag;
        const char* text;
    };
    const row rows[] = {
        {format_slider_percent_padded, 0x8000, 1, " 50%"},
        {format_slider_percent_padded, 0x8000, 0, " 50"},
        {format_slider_percent_padded, 0x10000, 1, "100%"},
        {format_slider_percent_padded, 0x0CCD, 1, "  5%"},
        {format_slider_percent, 0x8000, 1, "50%"},
        {format_slider_percent, 0x8000, 0, "50"},
        // 12.5 % and -12.5 % round away from zero.
        {format_slider_percent, 8192, 0, "13"},
        {format_slider_percent, -8192, 0, "-13"},
        {format_slider_pixels, 0x18000, 1, "2 px"},
        {format_slider_pixels, 0x17FFF, 1, "1 px"},
        {format_slider_pixels, -0x10000, 1, "-1 px"},
        {format_slider_int, 0x18000, 1, "2"},
        {format_slider_int, 0x17FFF, 1, "1"},
        {format_slider_int, 256 << 16, 1, "256"},
        {format_slider_one_decimal, 0x18000, 1, "1.5"},
        {format_slider_one_decimal, 0x120000, 1, "18.0"},
        {format_slider_two_decimals, 0x18000, 1, "1.50"},
        {format_slider_three_decimals, 0x4000, 1, "0.250"},
        {format_slider_one_decimal, -0x8000, 1, "-0.5"},
    };
    for (const row& r : rows) {
        unsigned char out[256] = {};
        r.format(r.value, out, r.flag);
        EXPECT_EQ(pstring_text(out), r.text) << r.value;
    }
}

struct SliderDialogTest : DialogFixture {
    WindowPtr dialog = nullptr;
    custom_slider* slider = nullptr;
    int32_t value = 0x8000;

    void SetUp() override {
        DialogFixture::SetUp();
        open_resources("numeric_fields.r");
        dialog = show_centered_dialog(9300, nullptr, window_in_front());
        ASSERT_NE(dialog, nullptr);
        activate_window(dialog);
        dialog_input::draw_pending_updates();
        g_changes = 0;
    }
    void TearDown() override {
        if (slider) free_slider(slider);
        DialogFixture::TearDown();
    }

    // The slider on user item 7: 0 to 1.0 in 16.16, a tenth an arrow step, its value in percent.
    void make_slider() {
        int16_t kind = 0;
        Handle h = nullptr;
        Rect box{};
        get_dialog_item(dialog, 7, &kind, &h, &box);
        slider = new_slider(&box, 0, 0x10000, &value, dialog, count_change, "Opacity",
                            format_slider_percent_padded, 0x1999, true);
        ASSERT_NE(slider, nullptr);
    }

    // The next press in the dialog goes to the slider; the rest of the queue is drained.
    void run_presses() {
        event_record e;
        while (wait_next_event(every_event, &e, 0, nullptr)) {
            if (e.kind == mouse_down_event) {
                Point local = e.where;
                set_port(dialog);
                global_to_local(&local);
                if (point_in_slider(pack_point(local), slider)) track_slider(slider, local);
            } else if (e.kind == update_event) {
                WindowPtr d = nullptr;
                int16_t item = 0;
                if (event_window(e) == dialog) {
                    handle_dialog_event(&e, &d, &item);
                } else {
                    begin_window_update(event_window(e));
                    end_window_update(event_window(e));
                }
            }
        }
    }

    uint32_t pixel(int16_t h, int16_t v) {
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        const Point o = port_global_origin(dialog);
        return frame[size_t(o.v + v) * size_t(width) + size_t(o.h + h)] & 0xFFFFFF;
    }

    void drag(Point from, Point to) {
        const POINT a = dialog_input::screen_point(dialog, from), b = dialog_input::screen_point(dialog, to);
        display::inject_mouse_move(a.x, a.y, 0, 0);
        display::inject_mouse_down(a.x, a.y, display::button_left, 0);
        display::inject_mouse_move((a.x + b.x) / 2, b.y, display::button_left, 0);
        display::inject_mouse_move(b.x, b.y, display::button_left, 0);
        display::inject_mouse_up(b.x, b.y, display::button_left, 0);
    }
};

TEST_F(SliderDialogTest, TheSliderIsDrawnWithItsFillThumbTitleAndValue) {
    make_slider();
    const Rect& t = slider->track;
    EXPECT_EQ(slider->position, (slider->track_length + 1) / 2);
    // Left of the thumb in the highlight colour, right of it the track's grey.
    const DWORD hl = GetSysColor(COLOR_HIGHLIGHT);
    const uint32_t highlight = ((hl & 0xFF) << 16) | (hl & 0xFF00) | ((hl >> 16) & 0xFF);
    EXPECT_EQ(pixel(int16_t(t.left + 5), int16_t(t.top + 3)), highlight);
    EXPECT_EQ(pixel(int16_t(t.right - 5), int16_t(t.top + 3)), 0xDDDDDDu);
    // The thumb's body below the track.
    EXPECT_EQ(pixel(slider->thumb.left + 3, t.bottom), 0xAAAAAAu);
    EXPECT_EQ(slider->last_shown, 0x8000);
    EXPECT_EQ(slider->value_chars, 4) << "\" 50%\"";
    EXPECT_FALSE(dialog_input::write_window_png(dialog, "slider_control.png").empty());
}

TEST_F(SliderDialogTest, PressesOnTheTrackAndDragsOfTheThumbMoveItWithinItsEnds) {
    make_slider();
    const Rect t = slider->track;
    const int16_t mid = int16_t((t.top + t.bottom) / 2);
    // A press in the track puts the thumb there.
    dialog_input::click_at(dialog, Point{mid, int16_t(t.left + slider->track_length / 4)});
    run_presses();
    EXPECT_EQ(slider->position, slider->track_length / 4);
    EXPECT_NEAR(value, 0x4000, 0x300);
    EXPECT_EQ(g_changes, 1);
    // A drag of the thumb past the right end stops there at the maximum.
    const Point thumb{int16_t(slider->thumb.top + 3), int16_t(slider->thumb.left + 3)};
    drag(thumb, Point{thumb.v, int16_t(t.right + 60)});
    run_presses();
    EXPECT_EQ(slider->position, slider->track_length);
    EXPECT_EQ(value, 0x10000);
    // And past the left end at the minimum.
    const Point again{int16_t(slider->thumb.top + 3), int16_t(slider->thumb.left + 3)};
    drag(again, Point{again.v, int16_t(t.left - 80)});
    run_presses();
    EXPECT_EQ(slider->position, 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(pixel(int16_t(t.left + 5), int16_t(t.top + 3)), 0xDDDDDDu) << "nothing lit at 0";
}

TEST_F(SliderDialogTest, AnArrowStepsOnceAtThePressAndShowsItselfUnpressedAfter) {
    make_slider();
    const int16_t mid = int16_t((slider->frame.top + slider->frame.bottom) / 2);
    const int16_t right_arrow = int16_t(slider->track.right + 8),
                  left_arrow = int16_t(slider->frame.left + 4);
    const uint32_t before = pixel(right_arrow, slider->frame.top + 2);
    dialog_input::click_at(dialog, Point{mid, right_arrow});
    run_presses();
    EXPECT_EQ(value, 0x8000 + 0x1999);
    EXPECT_EQ(g_changes, 1);
    EXPECT_EQ(pixel(right_arrow, slider->frame.top + 2), before) << "not left inverted";
    dialog_input::click_at(dialog, Point{mid, left_arrow});
    dialog_input::click_at(dialog, Point{mid, left_arrow});
    run_presses();
    EXPECT_EQ(value, 0x8000 - 0x1999);
    EXPECT_EQ(g_changes, 3);
    // Steps stop at the ends.
    for (int i = 0; i < 8; ++i)
        dialog_input::click_at(dialog, Point{mid, left_arrow});
    run_presses();
    EXPECT_EQ(value, 0);
    // A press beside the slider does nothing.
    dialog_input::click_at(dialog, Point{int16_t(slider->frame.bottom + 20), right_arrow});
    run_presses();
    EXPECT_EQ(value, 0);
    EXPECT_EQ(g_changes, 11);
}

TEST_F(SliderDialogTest, ASliderUnderAFloatingWindowIsDrawnPlainUntilItIsUncovered) {
    // A slider in a document window, with a palette over part of it.
    const Rect bounds{300, 40, 400, 340};
    WindowPtr document = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\001D"), true, 1,
                                    window_in_front(), false, nullptr);
    ASSERT_NE(document, nullptr);
    const Rect track{20, 20, 40, 200};
    custom_slider* covered = new_slider(&track, 0, 0x10000, &value, document, count_change, "Opacity",
                                        format_slider_percent_padded, 0x1999, true);
    ASSERT_NE(covered, nullptr);
    EXPECT_EQ(covered->covered, 0);
    Point corner{covered->track.top, covered->track.left};
    set_port(document);
    local_to_global(&corner);
    const Rect over{int16_t(corner.v - 10), int16_t(corner.h + 10), int16_t(corner.v + 40),
                    int16_t(corner.h + 60)};
    WindowPtr palette = new_window(&over, reinterpret_cast<ConstStringPtr>("\001P"), true,
                                   floating_definition, window_in_front(), false, nullptr);
    ASSERT_NE(palette, nullptr);
    mark_covered_sliders();
    EXPECT_EQ(covered->covered, 1);
    hide_window(palette);
    mark_covered_sliders();
    EXPECT_EQ(covered->covered, 0);
    // A hidden or non-floating window in front covers nothing, nor do windows behind the slider's own.
    WindowPtr other = new_window(&over, reinterpret_cast<ConstStringPtr>("\001D"), true, 1, window_in_front(),
                                 false, nullptr);
    ASSERT_NE(other, nullptr);
    mark_covered_sliders();
    EXPECT_EQ(covered->covered, 0);
    free_slider(covered);

    // A dialog stands in front of the palettes: a palette over its slider covers nothing.
    make_slider();
    Point dialog_corner{slider->track.top, slider->track.left};
    set_port(dialog);
    local_to_global(&dialog_corner);
    const Rect over_dialog{int16_t(dialog_corner.v - 10), int16_t(dialog_corner.h + 10),
                           int16_t(dialog_corner.v + 40), int16_t(dialog_corner.h + 60)};
    show_window(palette);
    move_window(palette, over_dialog.left, over_dialog.top, false);
    mark_covered_sliders();
    EXPECT_EQ(slider->covered, 0);
}

// A text procedure that records what it is asked to measure and draw.
struct text_call {
    bool measuring;
    std::string text;
    uint32_t colour;
};
std::vector<text_call> g_text_calls;
int16_t record_text(palette_obj* owner, const Rect* rect, int16_t, int16_t, int16_t, ConstStringPtr text,
                    uint32_t colour) {
    g_text_calls.push_back({owner == nullptr && rect == nullptr, pstring_text(text), colour});
    return int16_t(6 * text[0]);
}

TEST_F(SliderDialogTest, ATextProcedureMeasuresAndDrawsTheTitleAndValue) {
    make_slider();
    g_text_calls.clear();
    set_slider_text_proc(slider, record_text);
    sync_slider(slider);
    ASSERT_EQ(g_text_calls.size(), 3u);
    EXPECT_TRUE(g_text_calls[0].measuring);
    EXPECT_EQ(g_text_calls[0].text, "Opacity");
    EXPECT_FALSE(g_text_calls[1].measuring);
    EXPECT_EQ(g_text_calls[1].text, "Opacity");
    EXPECT_EQ(g_text_calls[1].colour, 0u);
    EXPECT_EQ(g_text_calls[2].text, " 50%");
    // A new title invalidates the title area, as wide as the wider of the two titles.
    Rect all{};
    get_window_port_rect(dialog, &all);
    validate_window_rect(dialog, &all);
    g_text_calls.clear();
    set_slider_title(slider, reinterpret_cast<ConstStringPtr>("\004Flow"));
    EXPECT_EQ(pstring_text(slider->title), "Flow");
    ASSERT_EQ(g_text_calls.size(), 2u);
    const Rect title{int16_t(slider->frame.top - 3), int16_t(slider->frame.left - 42 - 7),
                     int16_t(slider->frame.bottom + 3), int16_t(slider->frame.left - 5)};
    Rect updated{};
    get_region_bounds(dialog->update_region, &updated);
    EXPECT_TRUE(updated == title) << updated.left << ".." << updated.right;
    // A title longer than the field keeps its first 31 characters and leaves the next field alone.
    const int16_t position = slider->position;
    unsigned char long_title[41] = {40};
    std::memset(long_title + 1, 'W', 40);
    set_slider_title(slider, long_title);
    EXPECT_EQ(pstring_text(slider->title), std::string(31, 'W'));
    EXPECT_EQ(slider->position, position);
    // A slider made without a title keeps none.
    const Rect r{10, 10, 30, 150};
    int32_t other = 0;
    custom_slider* untitled = new_slider(&r, 0, 100, &other, dialog, nullptr, nullptr, nullptr, 1, false);
    ASSERT_NE(untitled, nullptr);
    set_slider_title(untitled, reinterpret_cast<ConstStringPtr>("\004Flow"));
    EXPECT_EQ(untitled->title[0], 0);
    free_slider(untitled);
}

TEST_F(SliderDialogTest, ADisabledSliderIsGreyWithoutThumbOrValue) {
    make_slider();
    slider->disabled = 1;
    const int32_t shown = slider->last_shown;
    value = 0xC000;
    sync_slider(slider);
    EXPECT_EQ(pixel(int16_t(slider->track.left + 5), int16_t(slider->track.top + 3)), 0xAAAAAAu);
    EXPECT_EQ(slider->last_shown, shown) << "no value text while disabled";
    // Nothing happens for a null slider or one without a bound value.
    sync_slider(nullptr);
    const Rect r{10, 10, 30, 150};
    custom_slider* unbound = new_slider(&r, 0, 100, nullptr, dialog, nullptr, nullptr, nullptr, 1, false);
    ASSERT_NE(unbound, nullptr);
    sync_slider(unbound);
    free_slider(unbound);
    EXPECT_FALSE(dialog_input::write_window_png(dialog, "slider_control_disabled.png").empty());
}

} // namespace
