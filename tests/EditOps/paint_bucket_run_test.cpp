// The paint bucket and Edit > Fill in a started program, used as a person uses them: a bucket click inside
// a closed frame on a layer fills the inside and nothing else; a drag from a seed outside the frame limits
// the fill to the dragged rectangle centred on the seed; Undo gives each back. Edit > Fill at 50 % shows its
// preview and fills the layer's canvas area at half opacity on OK; Cancel after changing the source leaves
// the document, the source and the opacity as they were. Each case is written as edit-ops/<case>.png.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "AppShell/menu_choice.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Color/current_colors.h"
#include "Controls/effect_preview.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/view_transform.h"
#include "EditOps/area_fills.h"
#include "EditOps/fill_command.h"
#include "EditOps/fill_tool_settings.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/document_state.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"
#include "support/scenario_menu.h"
#include "support/undo_lists.h"
#include "support/window_png.h"

namespace paint_bucket_run_test {

constexpr int16_t kFillDialog = 222, kGradientButton = 4;
constexpr uint32_t kRed = 0x00FF0000u, kBlue = 0x000000FFu;

std::vector<uint32_t> pixels_of(picture* p) {
    std::vector<uint32_t> out(size_t(p->height) * size_t(p->width));
    for (int16_t y = 0; y < p->height; ++y)
        slot_database(p->image_plane)->pb_get(y, 0, p->width, out.data() + size_t(y) * size_t(p->width));
    return out;
}

// The screen point of a canvas pixel's centre.
POINT screen_of(canvas* c, int x, int y) {
    const Point w = map_picture_to_window_short(c, Point{int16_t(y), int16_t(x)});
    const Point o = port_global_origin(reinterpret_cast<GrafPtr>(current_document_window));
    return POINT{o.h + w.h, o.v + w.v};
}

void write_window(canvas* c, const char* name) {
    event_loop_state settle{};
    program_scenario::run_until(settle, [] { return first_window_needing_update() == nullptr; });
    if (c->window != nullptr) {
        EXPECT_FALSE(window_png::write_window(static_cast<WindowPtr>(c->window), "edit-ops", name).empty());
    }
}

// A new document with a pixel layer over the whole canvas: transparent but for a closed black frame.
struct framed_layer {
    canvas* c = nullptr;
    picture* layer = nullptr;
    static constexpr int kLeft = 20, kTop = 20, kRight = 60, kBottom = 60; // the frame's outer edges
    void build() {
        program_scenario::private_environment();
        ASSERT_TRUE(program_scenario::start_shell());
        ASSERT_TRUE(create_new_document(120, 80, 72.0, 1, 1, 1, 0xFFFFFF, 0));
        c = current_canvas;
        ASSERT_NE(c, nullptr);
        ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Layers", "New Layer"}));
        layer = c->current_layer;
        ASSERT_NE(layer, nullptr);
        std::vector<uint32_t> row(size_t(layer->width));
        for (int16_t y = 0; y < layer->height; ++y) {
            const int cy = y + layer->origin_v;
            for (int x = 0; x < layer->width; ++x) {
                const int cx = x + layer->origin_h;
                const bool inside_outer = cx >= kLeft && cx < kRight && cy >= kTop && cy < kBottom;
                const bool inside_inner = cx >= kLeft + 2 && cx < kRight - 2 && cy >= kTop + 2 && cy < kBottom - 2;
                row[size_t(x)] = inside_outer && !inside_inner ? 0x00000000u : 0xFF000000u;
            }
            slot_database(layer->image_plane)->pb_put(y, 0, layer->width, row.data());
        }
        event_loop_state settle{};
        program_scenario::run_until(settle, [] { return first_window_needing_update() == nullptr; });
    }
    // The layer pixel under a canvas point.
    uint32_t at(const std::vector<uint32_t>& pixels, int cx, int cy) const {
        return pixels[size_t(cy - layer->origin_v) * size_t(layer->width) + size_t(cx - layer->origin_h)];
    }
};

TEST(PaintBucketScenario, DISABLED_AClickFillsTheFrameAndADragLimitsTheFill) {
    framed_layer d;
    ASSERT_NO_FATAL_FAILURE(d.build());
    canvas* c = d.c;
    mkdir((std::string(GESSARY_BUILD_DIR) + "/edit-ops").c_str(), 0755);
    select_tool(tool_kind_paint_bucket);
    ASSERT_EQ(current_tool_kind, tool_kind_paint_bucket);
    set_bucket_tolerance(0);
    set_bucket_feather(0);
    set_bucket_antialias(0);
    const std::vector<uint32_t> before = pixels_of(d.layer);
    const size_t steps_before = undo_step_count(c);

    // A click inside the frame.
    set_primary_and_secondary_colors(kRed, 0);
    event_loop_state state{};
    const POINT inside = screen_of(c, 40, 40);
    program_scenario::click_at(inside.x, inside.y);
    program_scenario::run_until(state, [&] { return undo_step_count(c) != steps_before; }, 100);
    ASSERT_EQ(undo_step_count(c), steps_before + 1);
    std::vector<uint32_t> after = pixels_of(d.layer);
    int wrong = 0;
    for (int y = 0; y < c->height; ++y)
        for (int x = 0; x < c->width; ++x) {
            const bool filled = x >= d.kLeft + 2 && x < d.kRight - 2 && y >= d.kTop + 2 && y < d.kBottom - 2;
            wrong += d.at(after, x, y) != (filled ? kRed : d.at(before, x, y));
        }
    EXPECT_EQ(wrong, 0) << "the inside of the frame is filled opaque red, nothing else changes";
    write_window(c, "bucket_click.png");
    ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Undo"}));
    EXPECT_EQ(pixels_of(d.layer), before);

    // A drag from a seed outside the frame: the rectangle centred on the seed with the mouse at a corner.
    set_primary_and_secondary_colors(kBlue, 0);
    const int sx = 90, sy = 40, dx = 20, dy = 12;
    const POINT seed = screen_of(c, sx, sy), corner = screen_of(c, sx + dx, sy + dy);
    program_scenario::drag_in_steps(state, seed.x, seed.y, corner.x, corner.y);
    program_scenario::run_until(state, [&] { return undo_step_count(c) != steps_before; }, 100);
    ASSERT_EQ(undo_step_count(c), steps_before + 1);
    after = pixels_of(d.layer);
    // The limit is the dragged rectangle centred on the pressed pixel (the shell's point may round the
    // press to a neighbouring pixel), and exactly it is filled.
    const Rect& lr = g_paint_bucket.limit_rect;
    const int top = lr.top + d.layer->origin_v, left = lr.left + d.layer->origin_h;
    const int bottom = lr.bottom + d.layer->origin_v, right = lr.right + d.layer->origin_h;
    EXPECT_EQ(right - left, 2 * dx);
    EXPECT_EQ(bottom - top, 2 * dy);
    EXPECT_NEAR((left + right) / 2, sx, 1);
    EXPECT_NEAR((top + bottom) / 2, sy, 1);
    wrong = 0;
    for (int y = 0; y < c->height; ++y)
        for (int x = 0; x < c->width; ++x) {
            const bool limited = x >= left && x < right && y >= top && y < bottom;
            wrong += d.at(after, x, y) != (limited ? kBlue : d.at(before, x, y));
        }
    EXPECT_EQ(wrong, 0) << "only the dragged rectangle is filled";
    write_window(c, "bucket_drag.png");
    ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Undo"}));
    EXPECT_EQ(pixels_of(d.layer), before);
}

TEST(PaintBucketRun, AClickFillsTheFrameAndADragLimitsTheFill) {
    program_scenario::run("PaintBucketScenario", "AClickFillsTheFrameAndADragLimitsTheFill");
}

TEST(FillDialogScenario, DISABLED_HalfOpacityWithPreviewOkAndCancel) {
    framed_layer d;
    ASSERT_NO_FATAL_FAILURE(d.build());
    canvas* c = d.c;
    mkdir((std::string(GESSARY_BUILD_DIR) + "/edit-ops").c_str(), 0755);
    set_primary_and_secondary_colors(kRed, 0);
    g_paint_bucket.fill_source = fill_source_color;
    fill_kept.opacity = 0.5;
    const std::vector<uint32_t> before = pixels_of(d.layer);
    const size_t steps_before = undo_step_count(c);

    // Cancel after choosing the gradient: nothing changes, the source and opacity are as they were.
    bool shown = false;
    dialog_answers::when_shown(kFillDialog, [&](WindowPtr dialog) {
        shown = true;
        dialog_input::click_item(dialog, kGradientButton);
        dialog_input::press_escape();
    });
    ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Edit", "Fill", "Fill"}));
    dialog_answers::clear();
    EXPECT_TRUE(shown);
    EXPECT_EQ(pixels_of(d.layer), before);
    EXPECT_EQ(undo_step_count(c), steps_before);
    EXPECT_EQ(g_paint_bucket.fill_source, fill_source_color);
    EXPECT_EQ(fill_kept.opacity, 0.5);

    // OK at 50 %: the preview shows the fill, the layer's canvas area is filled at half opacity.
    shown = false;
    bool preview_filled = false;
    dialog_answers::when_shown(kFillDialog, [&](WindowPtr dialog) {
        shown = true;
        dialog_input::draw_pending_updates();
        const effect_preview_record& p = effect_preview();
        EXPECT_EQ(p.source_picture, d.layer);
        // The preview shows the fill: the black frame at half opacity toward red.
        const Rect box = p.preview;
        for (int16_t v = box.top; v < box.bottom && !preview_filled; ++v)
            for (int16_t h = box.left; h < box.right && !preview_filled; ++h) {
                uint32_t shown_pixel = 0;
                preview_filled = get_preview_pixel(Point{v, h}, &shown_pixel) &&
                                 ((shown_pixel >> 16) & 0xFF) > 0x60 && ((shown_pixel >> 8) & 0xFF) < 0x20;
            }
        window_png::write_window(dialog, "edit-ops", "fill_dialog.png");
        dialog_input::press_return();
    });
    ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Edit", "Fill", "Fill"}));
    dialog_answers::clear();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(preview_filled);
    ASSERT_EQ(undo_step_count(c), steps_before + 1);
    const std::vector<uint32_t> after = pixels_of(d.layer);
    int wrong = 0;
    for (int y = 0; y < c->height; ++y)
        for (int x = 0; x < c->width; ++x)
            wrong += d.at(after, x, y) != composite_fill_pixel(d.at(before, x, y), kRed, 128);
    EXPECT_EQ(wrong, 0);
    // Off the canvas the layer stays.
    if (d.layer->origin_h < 0 && d.layer->origin_v < 0) {
        EXPECT_EQ(after.front(), before.front());
    }
    write_window(c, "fill_half.png");
    ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Undo"}));
    EXPECT_EQ(pixels_of(d.layer), before);
}

TEST(FillDialogRun, HalfOpacityWithPreviewOkAndCancel) {
    program_scenario::run("FillDialogScenario", "HalfOpacityWithPreviewOkAndCancel");
}

} // namespace paint_bucket_run_test
