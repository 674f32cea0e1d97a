// Equalize and Fade from their menu items in a started program (headless presenter), their dialogs driven
// by injected input: the preview shows the effect as the dialog opens, Cancel leaves the pixels, the undo
// list and the settings as they were; a click in the histogram (Equalize) or on the amount slider (Fade)
// changes the preview while the dialog is up, and OK gives the engine's result, which the recorded token
// gives again and one undo takes back (Fade: back to the state before the faded change); Last Effect
// repeats Equalize. Inside an oval selection Equalize's preview changes only what the selection lets in,
// on the canvas and on a layer, as its engine does. The screens with the dialogs up after the change are
// written as effects/dialog-equalize.png and effects/dialog-fade.png in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/app_globals.h"
#include "Color/channel_luts.h"
#include "Color/color_blend.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/last_effect.h"
#include "Controls/dialog_items.h"
#include "AppShell/main_loop.h"
#include "AppShell/mouse_down.h"
#include "AppShell/shell_hooks.h"
#include "Controls/dialog_step.h"
#include "DocumentWindows/selection_tools.h"
#include "DocumentWindows/canvas_view_rendering.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/document_window_handlers.h"
#include "DocumentWindows/view_transform.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "PixelPasses/equalize.h"
#include "PixelPasses/fade.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Scripts/undo_apply.h"
#include "support/between_inputs.h"
#include "Scripts/undo_steps.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/layer_script_support.h"
#include "support/program_scenario.h"
#include "support/undo_lists.h"
#include "support/window_png.h"

namespace tone_dialogs_run_test {

constexpr int16_t kWidth = 160, kHeight = 120;
constexpr int16_t kEqualizeDialog = 67, kHistogramItem = 3, kGammaItem = 4;
constexpr int16_t kFadeDialog = 26, kPreviewItem = 3, kAmountItem = 4;

std::vector<uint32_t> canvas_pixels() {
    canvas* c = current_canvas;
    std::vector<uint32_t> out(size_t(c->width) * size_t(c->height));
    for (int16_t y = 0; y < c->height; ++y)
        slot_database(c->image_plane)->pb_get(y, 0, c->width, out.data() + size_t(y) * size_t(c->width));
    return out;
}

// A grey ramp from 80 to 160 across the picture: little contrast for equalize to stretch.
void paint_ramp() {
    canvas* c = current_canvas;
    std::vector<uint32_t> row(size_t(c->width));
    for (int16_t y = 0; y < c->height; ++y) {
        for (int x = 0; x < c->width; ++x) {
            const uint32_t v = uint32_t(80 + x * 80 / (c->width - 1));
            row[size_t(x)] = v << 16 | v << 8 | (v + uint32_t(y) / 4);
        }
        slot_database(c->image_plane)->pb_put(y, 0, c->width, row.data());
    }
    const Rect all{0, 0, c->height, c->width};
    invalidate_canvas_rect(c, &all);
}

// The program started with a new white document of the scenarios' size, in a private user folder.
void start_with_document() {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_TRUE(create_new_document(kWidth, kHeight, 72.0, 1, 1, 1, 0xFFFFFF, 0));
}

void run_item(const char* guid) {
    menu_item_record record{1, 0, 0, 0};
    command_handler handler = command_handler_of_guid(guid);
    ASSERT_NE(handler, nullptr);
    handler(&record);
}

// The whole screen, composed now, under effects/ in the build folder.
void write_screen(const char* name) {
    win32_present();
    int width = 0, height = 0;
    (void)display::frame(&width, &height);
    EXPECT_FALSE(
        window_png::write_screen_rect(Rect{0, 0, int16_t(height), int16_t(width)}, "effects", name).empty());
}

// The frame's pixel at a point of a window (its own coordinates), as the screen shows it now.
uint32_t screen_pixel(WindowPtr w, int16_t h, int16_t v) {
    win32_present();
    int width = 0, height = 0;
    const uint32_t* frame = display::frame(&width, &height);
    const Point o = port_global_origin(w);
    const int x = o.h + h, y = o.v + v;
    if (frame == nullptr || x < 0 || y < 0 || x >= width || y >= height) return 0;
    return frame[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF;
}

// The document's view drawn at once, whatever input waits (a window's update gives way to waiting input).
void draw_view_now(canvas* c) {
    saved_port keep;
    set_port(static_cast<GrafPtr>(c->window));
    (void)draw_document_view(c, nullptr, nullptr);
}

// The shown colour of a picture point in the document window, 0x00RRGGBB; false when the window does not
// show it.
bool shown_colour(canvas* c, Point at, uint32_t* out) {
    const Point w = map_picture_to_window_short(c, at);
    const Point back = map_window_to_picture_short(c, w);
    if (back.h != at.h || back.v != at.v) return false;
    const Rect& r = c->picture_window_rect;
    if (w.v < r.top || w.v >= r.bottom || w.h < r.left || w.h >= r.right) return false;
    *out = screen_pixel(current_document_window, w.h, w.v);
    return true;
}

// One channel mixed as the program mixes it, on the path start-up chose for the processor.
int toward(int a, int b, uint32_t w) {
    const uint32_t x = uint32_t(a), y = uint32_t(b);
    return int((g_app.mmx_flag ? blend_argb_lanes(x, y, w) : blend_argb_plain(x, y, w)) & 0xFF);
}

TEST(ToneDialogsScenario, DISABLED_EqualizeFromItsDialog) {
    ASSERT_NO_FATAL_FAILURE(start_with_document());
    paint_ramp();
    event_loop_state state{};
    program_scenario::run_until(state, [] { return first_window_needing_update() == nullptr; });
    const std::vector<uint32_t> original = canvas_pixels();
    // A point of the picture as the document window shows it.
    canvas* c = current_canvas;
    const Point shown_at{int16_t(c->picture_window_rect.top + 6), int16_t(c->picture_window_rect.left + 6)};
    const Point picture_at = map_window_to_picture_short(c, shown_at);
    const uint32_t before_preview = screen_pixel(current_document_window, shown_at.h, shown_at.v);
    EXPECT_EQ(before_preview, original[size_t(picture_at.v) * kWidth + size_t(picture_at.h)] & 0xFFFFFF);
    const size_t steps = undo_step_count(current_canvas);
    pictest::layer_scripts scripts;
    ASSERT_NO_FATAL_FAILURE(scripts.start("equalize_dialog"));

    // The points the dialog finds: where the ramp's darkest and brightest 1% begin.
    equalize_params found{};
    ASSERT_TRUE(compute_equalize_histogram(current_canvas, Rect{0, 0, kHeight, kWidth}, &found));
    EXPECT_GT(found.black_point, 79);
    EXPECT_LT(found.white_point, 170);
    // Cancel: the preview is on while the dialog is up.
    bool shown = false;
    dialog_answers::when_shown(kEqualizeDialog, [&](WindowPtr) {
        shown = true;
        EXPECT_FALSE(channel_luts.identity) << "the document window shows the curve";
        EXPECT_EQ(channel_luts.red[found.black_point], 0);
        EXPECT_EQ(channel_luts.red[found.white_point], 255);
        redraw_document_window_now(current_document_window);
        const uint32_t previewed = screen_pixel(current_document_window, shown_at.h, shown_at.v);
        EXPECT_NE(previewed, before_preview) << "the document window shows the curve";
        EXPECT_EQ((previewed >> 16) & 0xFF, channel_luts.red[(before_preview >> 16) & 0xFF])
            << std::hex << previewed;
        dialog_input::press_escape();
    });
    run_item(kGuidTonalControlEqualize);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(channel_luts.identity) << "Cancel ends the preview";
    EXPECT_EQ(canvas_pixels(), original);
    EXPECT_EQ(undo_step_count(current_canvas), steps);

    // A click in the histogram at level 140 takes the white point, nearer to it, there, and the preview
    // follows; OK applies.
    shown = false;
    bool looked = false;
    int16_t recorded = -1;
    recorded = scripts.recorded([&] {
        dialog_answers::when_shown(kEqualizeDialog, [&](WindowPtr dialog) {
            shown = true;
            dialog_input::draw_pending_updates();
            redraw_document_window_now(current_document_window);
            // A level between the points, which the moved white point maps anew.
            const Point middle{40, 100};
            uint32_t opened = 0;
            ASSERT_TRUE(shown_colour(current_canvas, middle, &opened));
            const Rect box = dialog_item_box(dialog, kHistogramItem);
            const Point level_140{int16_t(box.top + 20), int16_t(box.left + 1 + 140)};
            dialog_input::click_at(dialog, level_140);
            between_inputs::then(dialog, level_140, [&, dialog, middle, opened] {
                looked = true;
                EXPECT_EQ(channel_luts.red[140], 255) << "the moved white point is in the preview's curve";
                EXPECT_LT(channel_luts.red[139], 255);
                dialog_input::draw_pending_updates();
                draw_view_now(current_canvas);
                uint32_t now = 0;
                ASSERT_TRUE(shown_colour(current_canvas, middle, &now));
                EXPECT_NE(now, opened) << "the preview follows the moved point";
                // The click that brought the look here went to the desktop: the dialog in front again.
                activate_window(dialog);
                dialog_input::draw_pending_updates();
                write_screen("dialog-equalize.png");
                dialog_input::press_return();
            });
        });
        run_item(kGuidTonalControlEqualize);
    });
    between_inputs::restore();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(looked);
    EXPECT_EQ(equalize_settings.white_point, 140);
    EXPECT_EQ(equalize_settings.black_point, found.black_point);
    EXPECT_EQ(undo_step_count(current_canvas), steps + 1) << "one undo step";
    const std::vector<uint32_t> equalized = canvas_pixels();
    EXPECT_NE(equalized, original);
    uint8_t curve[256];
    build_equalize_curve(curve, equalize_settings);
    EXPECT_EQ((equalized[size_t(kWidth - 1)] >> 16) & 0xFF, 255u) << "beyond the white point: white";
    EXPECT_EQ((equalized[0] >> 16) & 0xFF, curve[80]);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(canvas_pixels(), original) << "one undo restores all";
    ASSERT_TRUE(scripts.play(recorded)) << "the recorded token";
    EXPECT_EQ(canvas_pixels(), equalized) << "the token gives the dialog's result";

    // Last Effect runs it again with the points it kept.
    dialog_answers::when_shown(kEqualizeDialog, [&](WindowPtr) { dialog_input::press_return(); });
    menu_item_record record{1, 0, 0, 0};
    run_last_effect(&record);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    const std::vector<uint32_t> twice = canvas_pixels();
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(canvas_pixels(), equalized);
    ASSERT_TRUE(scripts.play(recorded));
    EXPECT_EQ(canvas_pixels(), twice) << "Last Effect repeats the token's run";
    scripts.stop();
}

TEST(ToneDialogsRun, EqualizeFromItsDialog) {
    program_scenario::run("ToneDialogsScenario", "EqualizeFromItsDialog");
}

// Inside an oval selection the preview maps only what the selection lets in, and the gamma slider moves
// it; OK's result is the engine's, inside the oval only, and one undo takes it back.
TEST(ToneDialogsScenario, DISABLED_EqualizePreviewsOnlyTheSelection) {
    ASSERT_NO_FATAL_FAILURE(start_with_document());
    paint_ramp();
    const Rect oval{10, 20, 110, 140};
    ASSERT_TRUE(make_oval_selection(&oval));
    event_loop_state state{};
    program_scenario::run_until(state, [] { return first_window_needing_update() == nullptr; });
    canvas* c = current_canvas;
    const std::vector<uint32_t> original = canvas_pixels();
    auto at = [&](const std::vector<uint32_t>& v, Point p) { return v[size_t(p.v) * kWidth + size_t(p.h)]; };
    // The oval's middle, and its bounding box's corner, which lies outside it.
    const Point inside{60, 80}, outside{12, 22};
    ASSERT_EQ(at(original, inside) >> 24, 0u) << "selected";
    ASSERT_EQ(at(original, outside) >> 24, 255u) << "not selected";
    const size_t steps = undo_step_count(c);

    bool shown = false, looked = false;
    uint32_t opened_inside = 0;
    dialog_answers::when_shown(kEqualizeDialog, [&](WindowPtr dialog) {
        shown = true;
        EXPECT_TRUE(channel_luts.through_selection) << "the oval limits the preview";
        dialog_input::draw_pending_updates();
        redraw_document_window_now(current_document_window);
        uint32_t in = 0, out = 0;
        ASSERT_TRUE(shown_colour(c, inside, &in));
        ASSERT_TRUE(shown_colour(c, outside, &out));
        EXPECT_EQ((in >> 16) & 0xFF, channel_luts.red[(at(original, inside) >> 16) & 0xFF]) << std::hex << in;
        EXPECT_NE(in, at(original, inside) & 0xFFFFFF) << "the selected middle is previewed";
        EXPECT_EQ(out, at(original, outside) & 0xFFFFFF) << "outside the oval nothing changes";
        opened_inside = in;
        // A press on the gamma slider's track, three quarters along its item, moves the gamma.
        const Rect gamma = dialog_item_box(dialog, kGammaItem);
        const Point on_track{int16_t((gamma.top + gamma.bottom) / 2),
                             int16_t(gamma.left + (gamma.right - gamma.left) * 3 / 4)};
        dialog_input::click_at(dialog, on_track);
        between_inputs::then(dialog, on_track, [&] {
            looked = true;
            EXPECT_NE(equalize_gamma_slider_value, 0x8000) << "the slider moved";
            uint32_t now_in = 0, now_out = 0;
            draw_view_now(c);
            ASSERT_TRUE(shown_colour(c, inside, &now_in));

            ASSERT_TRUE(shown_colour(c, outside, &now_out));
            EXPECT_NE(now_in, opened_inside) << "the preview follows the gamma";
            EXPECT_EQ(now_out, at(original, outside) & 0xFFFFFF);
            dialog_input::press_return();
        });
    });
    run_item(kGuidTonalControlEqualize);
    between_inputs::restore();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(channel_luts.identity);
    EXPECT_FALSE(channel_luts.through_selection);
    EXPECT_EQ(undo_step_count(c), steps + 1) << "one undo step";
    const std::vector<uint32_t> equalized = canvas_pixels();
    EXPECT_EQ(at(equalized, outside), at(original, outside));
    uint8_t curve[256];
    build_equalize_curve(curve, equalize_settings);
    EXPECT_EQ((at(equalized, inside) >> 16) & 0xFF, curve[(at(original, inside) >> 16) & 0xFF]);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(canvas_pixels(), original) << "one undo restores all";
    ASSERT_TRUE(apply_equalize(equalize_settings));
    EXPECT_EQ(canvas_pixels(), equalized) << "the dialog's result is the engine's";
}

TEST(ToneDialogsRun, EqualizePreviewsOnlyTheSelection) {
    program_scenario::run("ToneDialogsScenario", "EqualizePreviewsOnlyTheSelection");
}

// The same on a layer over the whole canvas: the layer is previewed through the canvas's selection, and
// Cancel leaves it as it was.
TEST(ToneDialogsScenario, DISABLED_EqualizeOfALayerPreviewsOnlyTheSelection) {
    ASSERT_NO_FATAL_FAILURE(start_with_document());
    canvas* c = current_canvas;
    picture* layer = create_layer_in_rect(c, 0, 0, kWidth, kHeight, false, true, 0x00FFFFFF);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(c->current_layer, layer);
    // The ramp, opaque, in the layer.
    std::vector<uint32_t> row(static_cast<size_t>(kWidth), 0u);
    for (int16_t y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t v = uint32_t(80 + x * 80 / (kWidth - 1));
            row[size_t(x)] = v << 16 | v << 8 | v;
        }
        slot_database(layer->image_plane)
            ->pb_put(int16_t(y - layer->origin_v), int16_t(-layer->origin_h), kWidth, row.data());
    }
    const Rect oval{10, 20, 110, 140};
    ASSERT_TRUE(make_oval_selection(&oval));
    const Rect all{0, 0, kHeight, kWidth};
    invalidate_canvas_rect(c, &all);
    event_loop_state state{};
    program_scenario::run_until(state, [] { return first_window_needing_update() == nullptr; });
    const Point inside{60, 80}, outside{12, 22};
    uint32_t was_in = 0, was_out = 0;
    draw_view_now(c);
    ASSERT_TRUE(shown_colour(c, inside, &was_in));
    ASSERT_TRUE(shown_colour(c, outside, &was_out));
    ASSERT_EQ(was_in & 0xFF, 120u) << std::hex << was_in << " the layer shows";
    const size_t steps = undo_step_count(c);

    bool shown = false;
    dialog_answers::when_shown(kEqualizeDialog, [&](WindowPtr) {
        shown = true;
        EXPECT_TRUE(channel_luts.through_selection);
        draw_view_now(c);
        uint32_t in = 0, out = 0;
        ASSERT_TRUE(shown_colour(c, inside, &in));
        ASSERT_TRUE(shown_colour(c, outside, &out));
        EXPECT_EQ(in & 0xFF, channel_luts.blue[was_in & 0xFF]) << std::hex << in;
        EXPECT_NE(in, was_in) << "the selected middle is previewed";
        EXPECT_EQ(out, was_out) << "outside the oval nothing changes";
        dialog_input::press_escape();
    });
    run_item(kGuidTonalControlEqualize);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(channel_luts.identity);
    EXPECT_EQ(undo_step_count(c), steps);
    program_scenario::run_until(state, [] { return first_window_needing_update() == nullptr; });
    draw_view_now(c);
    uint32_t in = 0;
    ASSERT_TRUE(shown_colour(c, inside, &in));
    EXPECT_EQ(in, was_in) << "Cancel shows the layer as it is";
}

TEST(ToneDialogsRun, EqualizeOfALayerPreviewsOnlyTheSelection) {
    program_scenario::run("ToneDialogsScenario", "EqualizeOfALayerPreviewsOnlyTheSelection");
}

TEST(ToneDialogsScenario, DISABLED_FadeFromItsDialog) {
    ASSERT_NO_FATAL_FAILURE(start_with_document());
    paint_ramp();
    const std::vector<uint32_t> original = canvas_pixels();
    // Red painted over it in one undo step, as a stroke or a fill leaves it.
    {
        canvas* c = current_canvas;
        const Rect all{0, 0, c->height, c->width};
        begin_undo_rect(c, &all, 48);
        std::vector<uint32_t> row(size_t(c->width), 0x00FF0000u);
        for (int16_t y = 0; y < c->height; ++y)
            slot_database(c->image_plane)->pb_put(y, 0, c->width, row.data());
        commit_undo_record();
        invalidate_canvas_rect(c, &all);
    }
    dialog_input::draw_pending_updates();
    const std::vector<uint32_t> filled = canvas_pixels();
    const size_t steps = undo_step_count(current_canvas);
    fade_kept.amount = 50;

    // Cancel: the preview shows the fill half taken back.
    bool shown = false;
    dialog_answers::when_shown(kFadeDialog, [&](WindowPtr dialog) {
        shown = true;
        dialog_input::draw_pending_updates();
        // The preview shows the area from its top-left corner: a pixel of it against the blend of the fill
        // and the picture there.
        const Rect box = dialog_item_box(dialog, kPreviewItem);
        const uint32_t p = screen_pixel(dialog, int16_t(box.left + 10), int16_t(box.top + 10));
        const size_t at = size_t(10 * kWidth + 10);
        for (int shift : {0, 8, 16}) {
            const int want =
                toward(int((filled[at] >> shift) & 0xFF), int((original[at] >> shift) & 0xFF), 32768);
            EXPECT_NEAR(int((p >> shift) & 0xFF), want, 1) << std::hex << p;
        }
        dialog_input::press_escape();
    });
    run_item(kGuidEditFade);
    EXPECT_TRUE(shown);
    EXPECT_EQ(canvas_pixels(), filled);
    EXPECT_EQ(fade_kept.amount, 50);
    EXPECT_EQ(undo_step_count(current_canvas), steps);

    // A click three quarters along the slider's item: the preview shows the new amount; then OK.
    shown = false;
    bool looked = false;
    uint32_t previewed = 0;
    dialog_answers::when_shown(kFadeDialog, [&](WindowPtr dialog) {
        shown = true;
        const Rect box = dialog_item_box(dialog, kAmountItem);
        const Point on_track{int16_t((box.top + box.bottom) / 2),
                             int16_t(box.left + (box.right - box.left) * 3 / 4)};
        dialog_input::click_at(dialog, on_track);
        between_inputs::then(dialog, on_track, [&, dialog] {
            looked = true;
            dialog_input::draw_pending_updates();
            const Rect preview = dialog_item_box(dialog, kPreviewItem);
            previewed = screen_pixel(dialog, int16_t(preview.left + 10), int16_t(preview.top + 10));
            activate_window(dialog);
            dialog_input::draw_pending_updates();
            draw_view_now(current_canvas);
            write_screen("dialog-fade.png");
            dialog_input::press_return();
        });
    });
    run_item(kGuidEditFade);
    between_inputs::restore();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(looked);
    const int amount = fade_kept.amount;
    EXPECT_NE(amount, 50) << "the slider moved the amount";
    {
        const size_t at = size_t(10 * kWidth + 10);
        const uint32_t w = fade_weight(amount / 100.0);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((previewed >> shift) & 0xFF),
                        toward(int((filled[at] >> shift) & 0xFF), int((original[at] >> shift) & 0xFF), w), 1)
                << "the preview shows the moved amount, " << amount << std::hex << " " << previewed;
    }
    EXPECT_EQ(undo_step_count(current_canvas), steps) << "fade opens no step";
    const std::vector<uint32_t> faded = canvas_pixels();
    const uint32_t w = fade_weight(amount / 100.0);
    for (size_t i = 0; i < faded.size(); i += 37)
        for (int shift : {0, 8, 16})
            ASSERT_EQ(int((faded[i] >> shift) & 0xFF),
                      toward(int((filled[i] >> shift) & 0xFF), int((original[i] >> shift) & 0xFF), w))
                << i;
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(canvas_pixels(), original) << "one undo gives the state before the faded change";
}

TEST(ToneDialogsRun, FadeFromItsDialog) {
    program_scenario::run("ToneDialogsScenario", "FadeFromItsDialog");
}

} // namespace tone_dialogs_run_test
