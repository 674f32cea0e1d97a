// The gradient editor: the stops it starts from for each kind of record, the colour of its stops at a
// position, and its dialog answered by clicks and keys as a user gives them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Color/current_colors.h"
#include "ColorManagement/gradient_record.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_utilities.h"
#include "FileFormats/gradient_editor.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/window_png.h"

namespace {

// Fixed-point one with 16 fraction bits. Stop positions run from 0 to kOne and a stop's bias is a
// slope on the same scale, so 0x8000 is a half and 0x4000 a quarter.
constexpr int32_t kOne = 0x10000;

struct stop_spec {
    int32_t position;
    uint32_t color;
    int32_t bias;
};

// A record of the given kind and count: colour stops (kind 3) with one segment less, every segment of
// the given mode and linearity, or a plain colour list (other kinds).
std::vector<uint8_t> make_record(int16_t kind, int16_t count, const std::vector<stop_spec>& stops,
                                 uint16_t segment_flags = kSegmentLinear, uint16_t mode = kSegmentRgb,
                                 int16_t order = 0) {
    // The header takes 32 bytes, with kind at 0, count at 4 and order at 6. The stops follow at 16
    // bytes each, then the segments at 8. For n stops that makes 32 + 16n + 8(n - 1) = 24n + 24
    // bytes.
    std::vector<uint8_t> r(32, 0);
    std::memcpy(r.data(), &kind, 2);
    // The count is written as given, not taken from stops, so a row can make the two disagree,
    // such as -2 with no stops at all.
    std::memcpy(r.data() + 4, &count, 2);
    std::memcpy(r.data() + 6, &order, 2);
    for (const stop_spec& s : stops) {
        if (kind == kGradientStopRecord) {
            const gradient_stop g{0, 0, s.position, s.color, s.bias};
            const auto* p = reinterpret_cast<const uint8_t*>(&g);
            r.insert(r.end(), p, p + sizeof g);
        } else {
            // A colour list keeps the colour alone and drops position and bias. The 0x8000
            // expected for the second of three colours therefore comes from the editor's own even
            // spacing.
            const auto* p = reinterpret_cast<const uint8_t*>(&s.color);
            r.insert(r.end(), p, p + 4);
        }
    }
    // Comparing i + 1 with the size, instead of i with size - 1, keeps an empty list from wrapping
    // the unsigned size around.
    if (kind == kGradientStopRecord)
        for (size_t i = 0; i + 1 < stops.size(); ++i) {
            const gradient_segment g{segment_flags, mode, 0x8000};
            const auto* p = reinterpret_cast<const uint8_t*>(&g);
            r.insert(r.end(), p, p + sizeof g);
        }
    return r;
}

// Spreads n stops from 0 to exactly kOne; a single stop sits at 0, since n - 1 would divide by
// zero. Green rises by 10 a stop, so stop 1 is 0x000A00 and, among 24 stops, lies at 65536 / 23 =
// 2849. Past 26 stops the green would spill into the red byte.
std::vector<stop_spec> even_stops(int n) {
    std::vector<stop_spec> s;
    for (int i = 0; i < n; ++i)
        s.push_back({n > 1 ? int32_t(int64_t(i) * kOne / (n - 1)) : 0, uint32_t(i * 10) << 8, 0});
    return s;
}

// Reads the count out of the stored record, not from gradient_editor.count, so a check through it
// also proves that the edit was written back.
int16_t record_count() {
    int16_t n = 0;
    std::memcpy(&n, current_gradient.record.data() + 4, 2);
    return n;
}

// Keeps a copy of the global current_gradient around each test. The global gradient_editor is not
// put back, so a test has to fill it from its own record before reading it.
class GradientEditor : public ::testing::Test {
  protected:
    void SetUp() override {
        kept = current_gradient;
        // The first colour, 0x0000FF, is what stop 1 holds when the editor falls back to its two
        // default stops. It differs from the 0x000A00 of even_stops, so the rows can tell a
        // fallback from a record that was read.
        set_primary_and_secondary_colors(0x0000FF, 0xFFFF00);
    }
    void TearDown() override {
        current_gradient = kept;
        set_primary_and_secondary_colors(0x000000, 0xFFFFFF);
    }
    // The record and its library copy start out equal. The changed flag and the ramp are left as
    // they were, so a test that wants a new ramp has to see to that itself.
    void use(std::vector<uint8_t> record) {
        current_gradient.record = record;
        current_gradient.library_record = record;
        current_gradient.name = "Edited";
    }
    current_gradient_state kept;
};

// Each record is loaded and stored again. One the editor cannot use must come out as a well-formed
// record of two stops, a usable one with its count kept. The limit lies between the rows of 24
// stops, kept whole, and 25, replaced by the defaults.
TEST_F(GradientEditor, StartsFromTheRecordOrTheTwoDefaultStops) {
    struct row {
        const char* what;
        std::vector<uint8_t> record;
        int16_t count;          // stops the editor starts with
        int32_t second_position; // of stop 1
        uint32_t second_color;
    } rows[] = {
        {"two stops", make_record(3, 2, even_stops(2)), 2, kOne, 0x000A00},
        {"the most stops reopen whole", make_record(3, 24, even_stops(24)), 24, even_stops(24)[1].position,
         0x000A00},
        {"one stop", make_record(3, 1, even_stops(1)), 2, kOne, 0x0000FF},
        {"no stops", make_record(3, 0, {}), 2, kOne, 0x0000FF},
        {"a negative count other than -1", make_record(3, -2, {}), 2, kOne, 0x0000FF},
        {"more stops than the editor holds", make_record(3, 25, even_stops(25)), 2, kOne, 0x0000FF},
        {"stops cut short", [] {
             auto r = make_record(3, 5, even_stops(5));
             // Five stops make 24 * 5 + 24 = 144 bytes. Cutting 8 removes just the last segment,
             // so the count and all five stops still look right and the length alone gives the
             // record away.
             r.resize(r.size() - 8);
             return r;
         }(), 2, kOne, 0x0000FF},
        {"the two current colours", make_record(1, -1, {{0, 0x123456, 0}, {0, 0x654321, 0}}), 2, kOne, 0x0000FF},
        {"a list of three colours", make_record(2, 3, even_stops(3)), 3, 0x8000, 0x000A00},
        {"a list of one colour", make_record(2, 1, even_stops(1)), 2, kOne, 0x0000FF},
        {"a list of no colours", make_record(2, 0, {}), 2, kOne, 0x0000FF},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        use(r.record);
        // A record that cannot be used is no failure here: init still returns true, with the
        // default stops in place.
        ASSERT_TRUE(init_gradient_editor());
        // Fatal on a mismatch, because the count is used as an index into the stops below.
        ASSERT_EQ(gradient_editor.count, r.count);
        EXPECT_EQ(gradient_editor.stops[0].position, 0);
        EXPECT_EQ(gradient_editor.stops[1].position, r.second_position);
        EXPECT_EQ(gradient_editor.stops[1].color, r.second_color);
        EXPECT_EQ(gradient_editor.stops[r.count - 1].position, kOne);
        store_gradient_stops();
        EXPECT_EQ(record_count(), r.count);
        // The size shows that segments were written too, even where the record held a plain colour
        // list: three colours come back as 24 * 3 + 24 = 96 bytes.
        EXPECT_EQ(current_gradient.record.size(), size_t(24 * r.count + 24));
    }
}

TEST_F(GradientEditor, ColourAtAPosition) {
    // Red has hue 0 and blue 240 degrees. Half way up is 120, green; half way down from 360 to 240
    // is 300, magenta.
    const std::vector<stop_spec> red_blue = {{0, 0xFF0000, 0}, {kOne, 0x0000FF, 0}};
    // With a slope of 0 at both ends and no linear flag the blend follows 3t² - 2t³. At a quarter
    // that is 0.156, and 0.156 * 255 is about 40, or 0x28, against 0x40 for the linear blend.
    const std::vector<stop_spec> eased = {{0, 0x000000, 0}, {kOne, 0xFFFFFF, 0}};
    const std::vector<stop_spec> straight = {{0, 0x000000, kOne}, {kOne, 0xFFFFFF, kOne}};
    // Three distinct colours at uneven places show which stop a position landed on. Mirrored,
    // 0x8000 has run through the whole gradient and gives the green of the last stop; repeated
    // twice, it has wrapped to the black of the first.
    const std::vector<stop_spec> three = {{0, 0x000000, 0}, {0x4000, 0xFF0000, 0}, {kOne, 0x00FF00, 0}};
    struct row {
        const char* what;
        std::vector<uint8_t> record;
        int32_t position;
        uint32_t color;
    } rows[] = {
        {"the first stop", make_record(3, 3, three), 0, 0x000000},
        {"exactly on a middle stop", make_record(3, 3, three), 0x4000, 0xFF0000},
        {"the last stop", make_record(3, 3, three), kOne, 0x00FF00},
        {"linear half way", make_record(3, 2, eased), 0x8000, 0x808080},
        {"eased a quarter in stays darker", make_record(3, 2, eased, 0), 0x4000, 0x282828},
        {"slopes of one are a straight line", make_record(3, 2, straight, 0), 0x4000, 0x404040},
        {"hue rising from red to blue passes green", make_record(3, 2, red_blue, kSegmentLinear, kSegmentHueUp),
         0x8000, 0x00FF00},
        {"hue falling from red to blue passes magenta",
         make_record(3, 2, red_blue, kSegmentLinear, kSegmentHueDown), 0x8000, 0xFF00FF},
        {"reversed: the start is the last stop", make_record(3, 3, three, kSegmentLinear, kSegmentRgb, 3), 0,
         0x00FF00},
        {"mirrored: the middle is the last stop", make_record(3, 3, three, kSegmentLinear, kSegmentRgb, 1),
         0x8000, 0x00FF00},
        {"repeated twice: the middle is the start again", make_record(3, 3, three, kSegmentLinear, kSegmentRgb, 2),
         0x8000, 0x000000},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        use(r.record);
        ASSERT_TRUE(init_gradient_editor());
        const uint32_t c = gradient_color_at(r.position);
        // Compares byte by byte, because a rounding difference of one in red would be 0x10000 in
        // the packed value. Each channel may be off by 4.
        for (int shift = 0; shift <= 16; shift += 8)
            EXPECT_NEAR(int((c >> shift) & 0xFF), int((r.color >> shift) & 0xFF), 4) << std::hex << c;
    }
}

TEST_F(GradientEditor, RampEndsWithTheLastColour) {
    use(make_record(3, 2, {{0, 0x000000, 0}, {kOne, 0xFFFFFF, 0}}));
    ASSERT_TRUE(init_gradient_editor());
    // Raised by hand before the build, since use() swaps the record without marking the gradient
    // as changed.
    current_gradient.changed = true;
    build_gradient_ramp();
    ASSERT_EQ(current_gradient.ramp.size(), size_t(kGradientFillRampSize));
    EXPECT_EQ(current_gradient.ramp[0], 0x000000u);
    // Entry 4096 stands for position kOne, so one entry covers 16 position units. The entries
    // behind it must repeat the last colour, so that an index past the end of the gradient still
    // finds it.
    EXPECT_EQ(current_gradient.ramp[4096], 0xFFFFFFu);
    for (size_t i = 4097; i < current_gradient.ramp.size(); ++i)
        ASSERT_EQ(current_gradient.ramp[i], 0xFFFFFFu) << i;
}

// The dialog, answered by injected input.
class GradientEditorDialog : public GradientEditor {
  protected:
    // The base class goes first, so the gradient is kept before anything here can fail. A fatal
    // failure skips the test body, but TearDown still runs and has to cope with a setup that is
    // half done.
    void SetUp() override {
        GradientEditor::SetUp();
        resources = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                            fsRdPerm);
        ASSERT_GE(resources, 0);
        load_standard_dialog_filter();
        dialog_answers::clear();
        ASSERT_NO_FATAL_FAILURE(layer.start());
    }
    // An answer still waiting means that the dialog it was meant for never opened, which would
    // otherwise pass unnoticed.
    void TearDown() override {
        EXPECT_EQ(dialog_answers::unanswered(), 0u) << "the editor was not shown";
        dialog_answers::clear();
        if (resources >= 0) close_resource_file(resources);
        layer.stop();
        GradientEditor::TearDown();
    }
    // Stays -1 until a file is open, which keeps TearDown from closing one that was never opened.
    int16_t resources = -1;
    dialog_layer layer;
};

// Where the ramp lies in the ramp area: 16 pixels under its top, 10 above its bottom, 6 in from each side.
struct ramp_geometry {
    Rect ramp;
    explicit ramp_geometry(const Rect& r) : ramp(r) {}
    static ramp_geometry of(WindowPtr dialog) {
        const Rect box = dialog_item_box(dialog, 3);
        return ramp_geometry(
            Rect{int16_t(box.top + 16), int16_t(box.left + 6), int16_t(box.bottom - 10), int16_t(box.right - 6)});
    }
    // Maps 0 to the first column and kOne to the last, hence the width less one; adding 0x8000
    // rounds to the nearest column. In a ramp 257 pixels wide, 0x4000 falls on column 64.
    int16_t x(int32_t position) const {
        return int16_t(ramp.left + int32_t((int64_t(position) * (ramp.right - ramp.left - 1) + 0x8000) >> 16));
    }
    Point in_ramp(int32_t position) const { return Point{int16_t((ramp.top + ramp.bottom) / 2), x(position)}; }
    Point segment_marker(int32_t middle) const { return Point{int16_t(ramp.top - 11), x(middle)}; }
    // The distance in position units between neighbouring columns, rounded down: 65536 / 256 = 256
    // for a ramp 257 wide. It serves as the tolerance for clicks and as the exact step of an arrow
    // key.
    int32_t pixel() const { return kOne / (ramp.right - ramp.left - 1); }
};

TEST_F(GradientEditorDialog, WhatTheAnswersLeave) {
    const std::vector<stop_spec> three = {{0, 0x000000, 0}, {0x8000, 0xFF0000, 0}, {kOne, 0x0000FF, 0}};
    struct row {
        const char* what;
        std::vector<uint8_t> record;
        std::function<void(WindowPtr, const ramp_geometry&)> input; // then Return, or Escape
        bool cancel;
        std::function<void(const ramp_geometry&)> check; // of the editor's arrays and record afterwards
    } rows[] = {
        {"a press in the ramp adds a stop with the colour there",
         make_record(3, 2, {{0, 0x000000, 0}, {kOne, 0x00FF00, 0}}),
         [](WindowPtr d, const ramp_geometry& g) { dialog_input::click_at(d, g.in_ramp(0x4000)); }, false,
         [](const ramp_geometry& g) {
             ASSERT_EQ(record_count(), 3);
             // A click can name no more than a whole column, so the position may be off by up to
             // one.
             EXPECT_NEAR(gradient_editor.stops[1].position, 0x4000, g.pixel());
             // Red is 0 in this gradient, so the shift leaves green alone. A quarter of 255 is
             // about 64.
             EXPECT_NEAR(int(gradient_editor.stops[1].color >> 8), 64, 2);
             EXPECT_EQ(gradient_editor.selected_stop, 1);
         }},
        {"Home, Tab and Delete remove the middle stop", make_record(3, 3, three),
         [](WindowPtr, const ramp_geometry&) {
             dialog_input::press_key(VK_HOME);
             dialog_input::press_tab();
             dialog_input::press_key(VK_DELETE);
         },
         false,
         [](const ramp_geometry&) {
             ASSERT_EQ(record_count(), 2);
             // The former last stop has moved down into slot 1.
             EXPECT_EQ(gradient_editor.stops[1].color, 0x0000FFu);
         }},
        {"the first and the last stop cannot be deleted", make_record(3, 3, three),
         [](WindowPtr, const ramp_geometry&) {
             dialog_input::press_key(VK_HOME);
             dialog_input::press_key(VK_BACK);
             dialog_input::press_key(VK_END);
             dialog_input::press_key(VK_DELETE);
         },
         false, [](const ramp_geometry&) { EXPECT_EQ(record_count(), 3); }},
        {"the right arrow moves the middle stop a pixel", make_record(3, 3, three),
         [](WindowPtr, const ramp_geometry&) {
             dialog_input::press_key(VK_END);
             dialog_input::press_tab(); // after the last, the first
             dialog_input::press_tab();
             dialog_input::press_key(VK_RIGHT);
         },
         false,
         [](const ramp_geometry& g) { EXPECT_EQ(gradient_editor.stops[1].position, 0x8000 + g.pixel()); }},
        {"a press on the transition slider of the middle stop changes its transition", make_record(3, 3, three, 0),
         [](WindowPtr d, const ramp_geometry&) {
             dialog_input::press_key(VK_HOME);
             dialog_input::press_tab();
             Rect box = dialog_item_box(d, 4); // hidden until the stop is selected
             // The box is read before the injected keys have been handled, so the slider still
             // lies at its hidden place. Taking the shift off gives the spot where it will be once
             // the stop is selected and the click arrives.
             box.left = int16_t(box.left - hidden_item_shift);
             box.right = int16_t(box.right - hidden_item_shift);
             dialog_input::click_at(d, Point{int16_t((box.top + box.bottom) / 2), int16_t((box.left + box.right) / 2)});
         },
         false,
         [](const ramp_geometry&) {
             EXPECT_EQ(gradient_editor.selected_stop, 1);
             EXPECT_GT(gradient_editor.stops[1].bias, 0);
             EXPECT_LE(gradient_editor.stops[1].bias, 3 * kOne);
             EXPECT_EQ(gradient_editor.stops[0].bias, 0);
         }},
        {"a segment marker and the pop-up choose the segment's blend", make_record(3, 3, three),
         [](WindowPtr d, const ramp_geometry& g) {
             // 0x4000 is the middle of the first segment, which runs from 0 to 0x8000. The second
             // segment has to keep its mode.
             dialog_input::click_at(d, g.segment_marker(0x4000));
             dialog_input::pick_popup_row(d, 6, 3, true);
         },
         false,
         [](const ramp_geometry&) {
             EXPECT_EQ(gradient_editor.selected_segment, 0);
             EXPECT_EQ(gradient_editor.segments[0].mode, kSegmentHueDown);
             EXPECT_EQ(gradient_editor.segments[1].mode, kSegmentRgb);
         }},
        {"the Linear box makes every segment linear", make_record(3, 3, three, 0),
         [](WindowPtr d, const ramp_geometry&) { dialog_input::click_item(d, 7); }, false,
         [](const ramp_geometry&) {
             EXPECT_TRUE(gradient_editor.all_linear);
             EXPECT_TRUE(gradient_editor.segments[0].flags & kSegmentLinear);
             EXPECT_TRUE(gradient_editor.segments[1].flags & kSegmentLinear);
         }},
        {"the most stops take no more", make_record(3, 24, even_stops(24)),
         [](WindowPtr d, const ramp_geometry& g) { dialog_input::click_at(d, g.in_ramp(even_stops(24)[1].position / 2)); },
         false, [](const ramp_geometry&) { EXPECT_EQ(record_count(), 24); }},
        {"Cancel puts the gradient back", make_record(3, 2, even_stops(2)),
         [](WindowPtr d, const ramp_geometry& g) { dialog_input::click_at(d, g.in_ramp(0x4000)); }, true,
         [](const ramp_geometry&) {
             EXPECT_EQ(current_gradient.record, make_record(3, 2, even_stops(2)));
             EXPECT_EQ(gradient_editor.count, 2);
             // 0x000A00 is the last colour of even_stops(2). Putting back the record alone would
             // leave the ramp of the abandoned edit.
             EXPECT_EQ(current_gradient.ramp[4096], 0x000A00u) << "the ramp follows the gradient put back";
         }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        use(r.record);
        // Copied out of the callback because the checks need the geometry after the dialog has
        // gone.
        Rect ramp{};
        bool shown = false;
        // Registered before edit_gradient() and run while that call is showing the dialog, so the
        // locals captured by reference are still alive.
        dialog_answers::when_shown(kGradientEditorDialog, [&](WindowPtr dialog) {
            shown = true;
            const ramp_geometry g = ramp_geometry::of(dialog);
            ramp = g.ramp;
            // Chosen by index: a row added above the segment marker row would make the picture
            // show another record.
            if (&r == &rows[5]) {
                // Drawn as the user first sees it: the dialog's own step takes its activation and drawing.
                for (int16_t item = 0; next_dialog_step(dialog, &item) != dialog_step::end;) {
                }
                // Has to come before the input, which ends by closing the dialog.
                EXPECT_FALSE(window_png::write_window(dialog, "image-formats", "gradient_editor.png").empty());
            }
            r.input(dialog, g);
            if (r.cancel)
                dialog_input::press_escape();
            else
                dialog_input::press_return();
        });
        // Returns once the Return or Escape at the end of the input has closed the dialog, so the
        // checks see the final state.
        edit_gradient();
        ASSERT_TRUE(shown);
        r.check(ramp_geometry(ramp));
    }
}

} // namespace
