// End to end in the started program, driven by injected input: a brush control is changed through its
// palette command with a slider's value, then the same stroke is dragged across a document window with the
// mouse, and what the control governs is read back from the canvas pixels. Each row paints its own band;
// the document is written to brush_control_strokes.png in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Base/fixed_exp_log.h"
#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "BrushControls/brush_setting_commands.h"
#include "BrushControls/panel_sync.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_apply.h"
#include "Color/current_colors.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/dialog_numbers.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_slider.h"
#include "Controls/custom_slider.h"
#include "Palettes/palette_window_events.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Scripts/recording_control.h"
#include "Scripts/script_player.h"
#include "Scripts/script_session.h"
#include "WetMedia/script_library_refnum.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::run_until;

// A slider as the dispatcher reads it: a 32-bit value, or a menu index.
class value_control : public palette_obj {
  public:
    // The kind is given as a slider, but both reading pairs answer true, so one object serves
    // commands that take a 32-bit value and commands that take a menu index. GetIndex keeps the
    // low 16 bits, so an index has to fit in an int16_t.
    explicit value_control(int32_t v) : palette_obj(palette_kind_slider), value(v) {}
    bool HasValue32() const override { return true; }
    int32_t GetValue32() const override { return value; }
    bool HasIndex() const override { return true; }
    int16_t GetIndex() const override { return int16_t(value); }
    int32_t value;
};

// Builds the command name as a Pascal string: a length byte, then the characters with no
// terminating zero. "Set Brush Size" gives 14 followed by 14 characters. The buffer holds names of
// up to 63 characters, and the length is not checked. The control lives on the stack, so it is
// gone once the dispatch returns.
void run_command(const char* name, int32_t value) {
    value_control control(value);
    unsigned char pname[64];
    pname[0] = uint8_t(std::strlen(name));
    std::memcpy(pname + 1, name, pname[0]);
    dispatch_named_command(pname, &control, 0, 0);
}

// The opacity row's stroke, the same but for the grain, is what the grain row is compared with.
int g_full_opacity_roughness = 0;

constexpr int16_t kBrushControlsPaletteId = 5;
constexpr int16_t kSpacingCard = 3;

// Nine bands fit, 540 / 60, so a band number must stay within 0 to 8. The first test uses bands 0
// to 7, one for each row of its table.
constexpr int16_t kWidth = 360, kHeight = 540, kBand = 60;

// Darkness of a canvas pixel: 0 for white paper, up to 255.
int darkness(canvas* c, int v, int h) {
    // pb_get takes the row before the column, as this function does. The pixel comes back with red
    // in bits 16 to 23, green below it and blue lowest.
    uint32_t p = 0;
    slot_database(c->image_plane)->pb_get(int16_t(v), int16_t(h), 1, &p);
    const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    // The lowest channel decides, so a saturated colour counts as dark too: 0xD02010 gives 255 -
    // 16 = 239, although its red is bright.
    return 255 - std::min({r, g, b});
}

// Measurements of one band, all taken by read_band. They rest on the stroke drag_across makes:
// horizontal, through the middle of the band, from column 60 to column 300.
struct band_reading {
    int width = 0;      // painted rows across the stroke at its middle column
    int peak = 0;       // darkest pixel of the band
    int gaps = 0;       // unpainted columns along the stroke's line between its ends
    int scatter = 0;    // painted pixels farther than 12 rows from the stroke's line
    int painted = 0;    // painted pixels of the band
    int roughness = 0;  // summed change of darkness from pixel to pixel along the stroke's line
    int warmth = 0;     // red less blue near the stroke's start
    int end_warmth = 0; // and near its end
};

// Measures the band in several passes over the canvas. For band 2 the rows are 120 to 179 and the
// stroke's line is row 150. The canvas is only read, so a band can be measured again.
band_reading read_band(canvas* c, int band) {
    band_reading r;
    const int top = band * kBand, line = top + kBand / 2;
    for (int v = top; v < top + kBand; ++v)
        for (int h = 0; h < kWidth; ++h) {
            const int d = darkness(c, v, h);
            r.peak = std::max(r.peak, d);
            // Darkness of 8 or less counts as bare paper, here and in the width and gap counts
            // below, so the faintest marks are ignored.
            if (d > 8) {
                ++r.painted;
                if (std::abs(v - line) > 12) ++r.scatter;
            }
        }
    for (int v = top; v < top + kBand; ++v)
        if (darkness(c, v, kWidth / 2) > 8) ++r.width;
    uint32_t p = 0;
    // Column 100 lies 40 pixels after the stroke's start at 60; column 280, read next, lies 20
    // before its end at 300. Red less blue is positive for a reddish pixel, negative for a bluish
    // one and 0 for white or grey.
    slot_database(c->image_plane)->pb_get(int16_t(line), int16_t(100), 1, &p);
    r.warmth = int(p >> 16 & 0xFF) - int(p & 0xFF);
    slot_database(c->image_plane)->pb_get(int16_t(line), int16_t(kWidth - 80), 1, &p);
    r.end_warmth = int(p >> 16 & 0xFF) - int(p & 0xFF);
    // Columns 70 to 289 stay 10 pixels inside both ends, so the stroke's rounded or faded ends are
    // not counted as gaps. The last roughness step reads column 290.
    for (int h = 70; h < kWidth - 70; ++h) {
        if (darkness(c, line, h) <= 8) ++r.gaps;
        r.roughness += std::abs(darkness(c, line, h + 1) - darkness(c, line, h));
    }
    return r;
}

// A plain round brush, whatever variant start-up chose: every row starts from it.
BrushVariant plain_round_brush() {
    // Starts from a copy, so fields not set below keep the values of the variant current at the
    // call. The global itself is untouched until the caller assigns the result.
    BrushVariant plain_brush = current_variant;
    {
        BrushVariant& b = plain_brush;
        b.dab_type = dab_circular;
        b.pen_type = pen_drop;
        b.stroke_type = 0;
        b.brush_source = 0;
        b.behavior_flags = 0;
        b.radius = 14.0f;
        b.min_radius_fraction = 0.2f;
        b.base_angle = b.delta_angle = b.min_angle = 0.0f;
        b.thinness = 1.0f;
        // Well short of full opacity, so that the opacity row has room to come out darker than the
        // plain stroke.
        b.opacity = 0.3f;
        b.grain = 1.0f;
        b.advance = 0.1f;
        b.min_advance = 1.0f;
        b.jitter = 0.0f;
        b.resat = 1.0f;
        b.bleed = 0.0f;
        b.tapering_resat = 0;
        b.h_jitter = b.s_jitter = b.v_jitter = 0.0f;
        b.clone_sample = 0;
        // With every one of these set to none, the plain stroke does not depend on the pointer's
        // pressure; the pressure row turns on just the size expression.
        for (uint8_t* a : {&b.radius_animator, &b.angle_animator, &b.feature_size_animator, &b.flow_animator,
                           &b.jitter_animator, &b.opacity_animator, &b.grain_animator, &b.graduation_animator,
                           &b.bleed_animator, &b.resat_animator, &b.depth_animator, &b.volume_animator})
            *a = 1; // none
    }
    return plain_brush;
}

// The same stroke across a band of the current document window, dragged with the mouse.
void drag_across(event_loop_state& state, canvas* c, int band) {
    // Injected mouse positions are global, so the window's origin and the picture's place in the
    // window are both added to the canvas position. Screen and canvas pixels are taken as one to
    // one, and the document window must be the current one.
    const Rect& pic = c->picture_window_rect;
    const Point o = port_global_origin(current_document_window);
    const int y = o.v + pic.top + band * kBand + kBand / 2;
    const int x0 = o.h + pic.left + 60, x1 = o.h + pic.left + kWidth - 60;
    display::inject_mouse_move(x0, y, 0, 0);
    display::inject_mouse_down(x0, y, display::button_left, 0);
    int passes = 0;
    // The predicate counts its own calls, so the wait ends the fourth time run_until asks. This
    // lets the program take the press before the pointer moves.
    run_until(state, [&] { return ++passes > 3; });
    // Sixty moves of 4 pixels cover the 240 pixels from x0 to x1, the last landing exactly on x1,
    // where the button is released.
    for (int x = x0 + 4; x <= x1; x += 4) {
        display::inject_mouse_move(x, y, display::button_left, 0);
        // The counter has to go back to zero before each wait; left above the limit, it would end
        // the next wait at once.
        passes = 0;
        run_until(state, [&] { return ++passes > 1; });
    }
    display::inject_mouse_up(x1, y, display::button_left, 0);
    // A longer wait after the release, so the stroke can be finished before the caller reads the
    // canvas.
    passes = 0;
    run_until(state, [&] { return ++passes > 10; });
}

// Copies the canvas row by row into one block without padding, so pixel (v, h) is at v * kWidth +
// h. The top byte is passed on as stored, and callers mask or set it themselves.
std::vector<uint32_t> canvas_pixels(canvas* c) {
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (int v = 0; v < kHeight; ++v)
        slot_database(c->image_plane)->pb_get(int16_t(v), 0, kWidth, &pixels[size_t(v) * kWidth]);
    return pixels;
}

// GoogleTest skips names with the DISABLED_ prefix in a normal run; the test of the same name
// without it, at the end of the file, hands this one to program_scenario::run.
TEST(BrushControlStrokes, DISABLED_EachControlChangesWhatTheNextStrokePaints) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    event_loop_state state{};
    ASSERT_TRUE(
        create_new_document(kWidth, kHeight, 72.0, unit_pixels, unit_pixels, unit_pixels, 0x00FFFFFFu, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    // Waits until no window is left to redraw, so the strokes do not begin while the new document
    // is still being drawn.
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    current_tool_kind = tool_kind_brush;
    const BrushVariant base = plain_round_brush();
    // Kept because the resaturation row switches to red and must return to this colour, both for
    // its own second stroke and for the rows after it.
    const uint32_t base_colour = primary_color();

    std::function<void(int)> drag = [&](int band) { drag_across(state, c, band); };

    // One control under test: change runs before the stroke and check after it, with the first
    // row's reading and the row's own. A row's place in the table is also its band on the canvas.
    struct row {
        const char* what;
        std::function<void(int band)> change;
        std::function<void(const band_reading& plain, const band_reading& changed)> check;
    };
    // Order matters in two places: the plain row comes first because the others are compared with
    // its reading, and opacity comes before grain because it stores the roughness that grain is
    // checked against. Values are 16.16 fixed point, 0x10000 being 1.0, except for menu indexes;
    // sizes are passed as the logarithm of such a value.
    const row rows[] = {
        {"plain", [](int) {},
         [](const band_reading& plain, const band_reading&) {
             EXPECT_GT(plain.width, 2) << "the plain stroke paints";
             EXPECT_EQ(plain.gaps, 0);
         }},
        {"size", [](int) { run_command("Set Brush Size", fixed_log(22 * 65536)); },
         [](const band_reading& plain, const band_reading& r) { EXPECT_GT(r.width, plain.width + 6); }},
        {"opacity", [](int) { run_command("Set Brush Opacity", 0x10000); },
         [](const band_reading& plain, const band_reading& r) {
             EXPECT_GT(r.peak, plain.peak + 40);
             g_full_opacity_roughness = r.roughness;
         }},
        {"spacing",
         [](int) {
             // A small brush with a minimum spacing of 20.0, so that bare paper shows between one
             // dab and the next.
             run_command("Set Brush Size", fixed_log(3 * 65536));
             run_command("Set Dab Spacing Size", 4 * 65536);
             run_command("Set Dab Min Spacing", 20 * 65536);
         },
         [](const band_reading&, const band_reading& r) { EXPECT_GT(r.gaps, 20) << "dabs laid apart"; }},
        {"size by pressure",
         [](int) {
             run_command("Set Expression Size", 3); // pressure
             // 0x1000 is 4096 / 65536 = 0.0625 of full pressure, light enough for the narrowing to
             // show clearly.
             run_command("Set Mouse Pressure", 0x1000);
         },
         [](const band_reading& plain, const band_reading& r) { EXPECT_LT(r.width, plain.width); }},
        {"grain",
         [](int) {
             // A method that lets the paper's grain show.
             current_variant.pen_type = pen_grain_flat_opacity;
             // Full opacity as in the opacity row, so the two roughness readings can be compared;
             // the grain of 0x6000 is 0.375, against 1.0 in the plain brush.
             run_command("Set Brush Opacity", 0x10000);
             run_command("Set Brush Grain", 0x6000);
         },
         [](const band_reading&, const band_reading& r) {
             EXPECT_GT(r.roughness, g_full_opacity_roughness + 100) << "the paper shows through";
         }},
        // Over a red stroke, a brush that hardly refills its blue and bleeds takes up the red.
        {"resaturation and bleed",
         [&](int band) {
             run_command("Set Brush Opacity", 0x10000);
             set_primary_and_secondary_colors(0xD02010, 0xFFFFFF);
             // Lays the red stroke in this row's own band with the unchanged resaturation and
             // bleed. The main loop then drags the second stroke along the same path.
             drag(band);
             set_primary_and_secondary_colors(base_colour, 0xFFFFFF);
             // 0x0800 is 2048 / 65536, about 0.03, against 1.0 in the plain brush; the bleed on
             // the next line is the full 1.0.
             run_command("Set Brush Resaturation", 0x0800);
             run_command("Set Brush Bleed", 0x10000);
         },
         [](const band_reading& plain, const band_reading& r) {
             // This relies on the start-up primary colour having more blue than red; otherwise
             // warmth could not tell the two strokes apart.
             EXPECT_LT(plain.warmth, 0) << "the plain stroke is blue";
             EXPECT_GT(r.warmth, 40) << "the red is picked up";
             // The red alone is 0xD0 - 0x10 = 192 warm: the blue stroke did paint over it.
             EXPECT_LT(r.end_warmth, r.warmth) << "the second stroke paints its own colour as it goes";
         }},
        {"jitter", [](int) { run_command("Set Dab Placement Randomness", 65536); },
         [](const band_reading& plain, const band_reading& r) { EXPECT_GT(r.scatter, plain.scatter + 10); }},
    };
    band_reading plain{};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].what);
        // Each row starts again from the same brush, so one row's commands do not carry over into
        // the next.
        current_variant = base;
        apply_current_variant(false);
        sync_brush_controls();
        // Mouse pressure is put back separately, as plain_round_brush does not set it; without
        // this, the 0.0625 of the pressure row would stay in force for the rows after it.
        set_brush_slider(slider_mouse_pressure, 0x10000);
        rows[i].change(int(i));
        drag(int(i));
        const band_reading r = read_band(c, int(i));
        // Stored before the check, so the first row gets its own reading for both arguments.
        if (i == 0) plain = r;
        rows[i].check(plain, r);
        RecordProperty(rows[i].what, r.width);
    }
    std::vector<uint32_t> pixels = canvas_pixels(c);
    // Sets the top byte of every pixel, so the picture is opaque whatever the canvas keeps there.
    for (uint32_t& p : pixels)
        p |= 0xFF000000u;
    EXPECT_TRUE(display::write_png_file(std::string(GESSARY_BUILD_DIR) + "/brush_control_strokes.png",
                                        pixels.data(), kWidth, kHeight, kWidth));
}

// Control changes and strokes recorded in one document play back on a new one to the same pixels.
TEST(BrushControlStrokes, DISABLED_ARecordedSessionPlaysBackToTheSamePixels) {
    const std::string folder = program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    // Recordings are kept in a script library of their own.
    const std::string library = folder + "/Scripts.rsr";
    ASSERT_EQ(create_resource_file_path(library, four_cc("rsrc"), four_cc("RUVI")), noErr);
    const int16_t library_ref = open_resource_file_path(library, fsRdWrPerm);
    ASSERT_GE(library_ref, 0);
    // Set before recording starts, so the script goes into this test's own file.
    set_script_library_refnum(library_ref);
    event_loop_state state{};
    ASSERT_TRUE(
        create_new_document(kWidth, kHeight, 72.0, unit_pixels, unit_pixels, unit_pixels, 0x00FFFFFFu, 0));
    canvas* first = current_canvas;
    ASSERT_NE(first, nullptr);
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    current_tool_kind = tool_kind_brush;
    const BrushVariant base = plain_round_brush();
    current_variant = base;
    apply_current_variant(false);
    sync_brush_controls();

    script_session* recording = start_script_recording(false);
    ASSERT_NE(recording, nullptr);
    // The id has to be read while the session exists: it is disposed of before playback, which
    // finds the script by this number.
    const int16_t id = recording->next_id;
    run_command("Set Brush Size", fixed_log(20 * 65536));
    drag_across(state, first, 0);
    // The settings add up from stroke to stroke, so playback must repeat both the commands and
    // their order to match the later bands.
    run_command("Set Brush Opacity", 0x10000);
    run_command("Set Brush Size", fixed_log(6 * 65536));
    drag_across(state, first, 1);
    run_command("Set Dab Spacing Size", 4 * 65536);
    run_command("Set Dab Min Spacing", 20 * 65536);
    drag_across(state, first, 2);
    run_command("Set Expression Size", 3);
    run_command("Set Mouse Pressure", 0x4000);
    // 0x1999 is 6553 / 65536, just under 0.1, the plain brush's value. The minimum spacing of 20.0
    // from the third stroke stays in force.
    run_command("Set Dab Spacing Size", 0x1999);
    drag_across(state, first, 3);
    // Cleared first, so the global does not point at a session that has been disposed of.
    current_recording = nullptr;
    ASSERT_EQ(dispose_session(recording), noErr);
    // Copied before the second document opens and becomes the current one.
    const std::vector<uint32_t> painted = canvas_pixels(first);

    ASSERT_TRUE(
        create_new_document(kWidth, kHeight, 72.0, unit_pixels, unit_pixels, unit_pixels, 0x00FFFFFFu, 0));
    canvas* second = current_canvas;
    ASSERT_NE(second, first);
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    // The recording left its last settings behind. Going back to the starting brush means that the
    // size, opacity and spacing seen on the second canvas have to come from the played commands.
    current_variant = base;
    apply_current_variant(false);
    sync_brush_controls();
    // Recording ended at 0x4000, a quarter of full pressure. Starting from 1.0 makes the recorded
    // pressure command do the work again.
    set_brush_slider(slider_mouse_pressure, 0x10000);
    ASSERT_TRUE(play_script_now(id, chain_kind_script));
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    const std::vector<uint32_t> played = canvas_pixels(second);
    size_t differing = 0, inked = 0;
    for (size_t i = 0; i < painted.size(); ++i) {
        // The top byte is masked off, so only colour is compared. A comparison adds 0 or 1 to each
        // count.
        differing += (painted[i] & 0xFFFFFF) != (played[i] & 0xFFFFFF);
        inked += (painted[i] & 0xFFFFFF) != 0xFFFFFF;
    }
    // Two blank canvases would also match, so this makes sure there was something to compare.
    EXPECT_GT(inked, 1000u) << "the recording painted";
    EXPECT_EQ(differing, 0u);
}

// The spacing changed by dragging its slider on the brush controls palette: the next stroke leaves gaps.
TEST(BrushControlStrokes, DISABLED_DraggingTheSpacingSliderSpacesTheNextStroke) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    event_loop_state state{};
    ASSERT_TRUE(
        create_new_document(kWidth, kHeight, 72.0, unit_pixels, unit_pixels, unit_pixels, 0x00FFFFFFu, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    current_tool_kind = tool_kind_brush;
    current_variant = plain_round_brush();
    // A small brush whose spacing size is still the plain 0.1; the slider drag below is what
    // raises it.
    current_variant.radius = 3.0f;
    current_variant.min_advance = 20.0f;
    apply_current_variant(false);
    sync_brush_controls();
    palette_record* palette = palette_by_id(kBrushControlsPaletteId);
    ASSERT_NE(palette, nullptr);
    // The card is opened and the window shown and drawn before the slider's place on screen is
    // used.
    set_palette_state(palette, kSpacingCard, true);
    show_window(palette->window);
    run_until(state, [] { return first_window_needing_update() == nullptr; });

    // The Dab Spacing Size slider dragged along its track to the right end, the press handed to the
    // palette window as the main loop hands it.
    palette_state* card = find_palette_state(palette, kSpacingCard);
    // Element names are Pascal strings, so the search below compares the length byte, 16, before
    // the characters. The cast to slider_object rests on the kind test made first.
    ASSERT_NE(card, nullptr);
    slider_object* spacing = nullptr;
    for (palette_obj* w : card->objects)
        if (w->kind == palette_kind_slider && w->element_name[0] == 16 &&
            std::memcmp(w->element_name + 1, "Dab Spacing Size", 16) == 0)
            spacing = static_cast<slider_object*>(w);
    ASSERT_NE(spacing, nullptr);
    ASSERT_NE(spacing->slider, nullptr);
    const Rect& track = spacing->slider->track;
    const Point o = port_global_origin(palette->window);
    const int y = o.v + (track.top + track.bottom) / 2;
    // Press, move and release are all queued before the click is handled, because
    // palette_window_click is called directly and nothing feeds it events while it runs. The move
    // goes 10 pixels past the track's right end, so the value should stop at the maximum.
    display::inject_mouse_move(o.h + track.left + 4, y, 0, 0);
    display::inject_mouse_down(o.h + track.left + 4, y, display::button_left, 0);
    display::inject_mouse_move(o.h + track.right + 10, y, display::button_left, 0);
    display::inject_mouse_up(o.h + track.right + 10, y, display::button_left, 0);
    event_record down{};
    ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &down, 0, nullptr));
    // The event carries a global position; this changes it in place to the palette window's own
    // coordinates before the click is handed over.
    dialog_input::make_local(palette->window, &down.where);
    palette_window_click(palette_window_record(palette), &down);
    event_record rest{};
    // Takes any release still in the queue, so that it cannot end the stroke dragged next.
    while (get_next_event(event_mask(mouse_up_event), &rest)) {
    }
    // Checked before the stroke, so a slider that failed to move is told apart from a stroke that
    // ignored the new spacing.
    EXPECT_FLOAT_EQ(current_variant.advance, 2.0f) << "the slider's maximum";

    drag_across(state, c, 0);
    EXPECT_GT(read_band(c, 0).gaps, 20) << "dabs laid apart";
}

// The names passed here leave out the DISABLED_ prefix, so renaming one of the tests above means
// changing both its wrapper's name and this string.
TEST(BrushControlStrokes, DraggingTheSpacingSliderSpacesTheNextStroke) {
    program_scenario::run("BrushControlStrokes", "DraggingTheSpacingSliderSpacesTheNextStroke");
}

TEST(BrushControlStrokes, ARecordedSessionPlaysBackToTheSamePixels) {
    program_scenario::run("BrushControlStrokes", "ARecordedSessionPlaysBackToTheSamePixels");
}

TEST(BrushControlStrokes, EachControlChangesWhatTheNextStrokePaints) {
    program_scenario::run("BrushControlStrokes", "EachControlChangesWhatTheNextStrokePaints");
}

} // namespace
