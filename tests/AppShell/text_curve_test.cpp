// The curve a text is laid along, edited in a started program with the text tool and the Control key
// while the Scripts card records: in curve mode 1 the end anchor dragged, in curve mode 2 an anchor added
// by a press beside the curve and dragged, with Control and Alt an anchor deleted. Each edit moves the
// letters with the curve, is one step of Edit > Undo and comes back with Redo; a drag that stays within
// 3 pixels of its press changes nothing. The recorded script, played on a second new picture, makes the
// same text layer, whose shadow the layer adjuster then drags by itself. Input is injected into the headless presenter; the scenario runs in a process of its
// own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/view_transform.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_recording.h"
#include "Scripts/undo_apply.h"
#include "SelectionOps/text_layer_picking.h"
#include "Shapes/text_path_curve.h"
#include "Text/text_block.h"
#include "Text/text_glyph.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "Text/text_record.h"
#include "Text/text_tool_commands.h"
#include "support/current_text.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/palette_presses.h"
#include "support/program_scenario.h"
#include "support/scripts_card.h"

namespace {

using program_scenario::run_until;

constexpr int16_t kCurveNameDialog = 58;
constexpr uint32_t kCurveControlKeys = display::modifier_control;

text_block* curve_text_block(canvas* c) {
    if (c->current_layer == nullptr || c->current_layer->kind != picture_kind_text) return nullptr;
    return as_text(static_cast<layer_header*>(c->current_layer))->block;
}

std::vector<uint8_t> curve_text_record(text_block* b) {
    Handle h = write_text_record(b);
    if (h == nullptr) return {};
    const auto* p = reinterpret_cast<const uint8_t*>(*h);
    std::vector<uint8_t> out(p, p + get_handle_size(h));
    free_handle(h);
    return out;
}

// Where the picture shows the first glyph's anchor: it moves with the curve.
float_point curve_first_letter(text_block* b) {
    float anchor[2];
    glyph_anchor(b->placement->Glyph(0), anchor);
    float out[2];
    b->placement->MapPoint(anchor, out, anchor);
    return {out[0], out[1]};
}

struct curve_screen_point {
    int h, v;
};

// A picture point on the screen.
curve_screen_point curve_on_screen(canvas* c, float_point p) {
    const Point o = port_global_origin(static_cast<GrafPtr>(c->window));
    const Point w = map_picture_to_window(
        c, FixedPoint{static_cast<Fixed>(p.x * 65536.0f), static_cast<Fixed>(p.y * 65536.0f)});
    return {o.h + w.h, o.v + w.v};
}

// A drag with the keys held from before the press to after the release, the whole drag queued first as
// the handle follows the mouse until the release.
void curve_drag(event_loop_state& state, curve_screen_point from, curve_screen_point to, uint32_t keys) {
    if (keys & display::modifier_alt) display::inject_key_down(VK_MENU, 0, keys);
    display::inject_key_down(VK_CONTROL, 0, keys);
    display::inject_mouse_move(from.h, from.v, 0, keys);
    display::inject_mouse_down(from.h, from.v, display::button_left, keys);
    display::inject_mouse_move((from.h + to.h) / 2, (from.v + to.v) / 2, display::button_left, keys);
    display::inject_mouse_move(to.h, to.v, display::button_left, keys);
    display::inject_mouse_up(to.h, to.v, display::button_left, keys);
    program_scenario::run_passes(state, 10);
    display::inject_key_up(VK_CONTROL, 0);
    if (keys & display::modifier_alt) display::inject_key_up(VK_MENU, 0);
    program_scenario::run_passes(state, 5);
}

// One edit of the curve: it changes the segments and moves the letters, Undo gives back the curve and
// the letters' place, Redo the edit.
void expect_curve_edit_undoable(text_block* b, const std::function<void()>& edit, uint32_t segments_after) {
    const std::vector<uint8_t> before = curve_text_record(b);
    const float_point letter = curve_first_letter(b);
    ASSERT_NO_FATAL_FAILURE(edit());
    EXPECT_EQ(b->frame.working_curve.segments.count, segments_after);
    const std::vector<uint8_t> after = curve_text_record(b);
    EXPECT_NE(after, before) << "the curve changed";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(curve_text_record(b), before);
    EXPECT_NEAR(curve_first_letter(b).x, letter.x, 1e-3f);
    EXPECT_NEAR(curve_first_letter(b).y, letter.y, 1e-3f);
    ASSERT_TRUE(perform_redo());
    EXPECT_EQ(curve_text_record(b), after);
}

TEST(TextCurve, DISABLED_HandlesDraggedUndoneRedoneAndPlayedBack) {
    ASSERT_TRUE(program_scenario::start_shell());
    event_loop_state state{};
    ASSERT_TRUE(create_new_document(400, 300, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* first = current_canvas;
    program_scenario::run_passes(state, 30);

    score_card_object* card = card_by_number(kScriptsCard);
    ASSERT_NE(card, nullptr);
    palette_obj* list = find_element_quickdraw_rect(kElementScriptList);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(scripts_card::show(card, list));
    button_2_state_object* record = palette_presses::card_button(card, "Toggle Script Recording");
    button_2_state_object* stop = palette_presses::card_button(card, "Stop Script");
    button_2_state_object* play = palette_presses::card_button(card, "Play Script");
    ASSERT_TRUE(record && stop && play);
    move_window(list->palette->window, 900, 40, false);
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    program_scenario::click_in(record->palette->window, record->bounds);
    ASSERT_TRUE(run_until(state, [] { return script_recording == 1; }, 80));

    select_tool(tool_kind_text);
    const Point o = port_global_origin(static_cast<GrafPtr>(first->window));
    const Rect& pic = first->picture_window_rect;
    program_scenario::click_at(o.h + pic.left + 60, o.v + pic.top + 200);
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(first) == ""; }));
    dialog_input::type_text("Curve");
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(first) == "Curve"; }));
    text_block* b = curve_text_block(first);
    ASSERT_NE(b, nullptr);

    // Upright along the curve: the end anchor dragged up lifts the curve, the letters with it.
    set_text_curve_style(1);
    ASSERT_EQ(b->curve_mode, 1);
    const float_point end = b->frame.working_curve.segments[0].end;
    ASSERT_NO_FATAL_FAILURE(expect_curve_edit_undoable(
        b,
        [&] {
            curve_drag(state, curve_on_screen(first, end), curve_on_screen(first, {end.x, end.y - 60}), kCurveControlKeys);
            EXPECT_NEAR(b->frame.working_curve.segments[0].end.y, end.y - 60, 1.0f);
        },
        1));
    // A drag that never leaves the press by more than 3 pixels is nothing: no step, no change.
    {
        const std::vector<uint8_t> before = curve_text_record(b);
        const float_point at = b->frame.working_curve.segments[0].end;
        const curve_screen_point p = curve_on_screen(first, at);
        curve_drag(state, p, {p.h + 3, p.v - 2}, kCurveControlKeys);
        EXPECT_EQ(curve_text_record(b), before);
    }

    // Turned with the curve: a press below the curve's end extends it with an anchor dragged on.
    set_text_curve_style(2);
    ASSERT_EQ(b->curve_mode, 2);
    const float_point tip = b->frame.working_curve.segments[0].end;
    ASSERT_NO_FATAL_FAILURE(expect_curve_edit_undoable(
        b, [&] { curve_drag(state, curve_on_screen(first, {tip.x + 30, tip.y + 40}), curve_on_screen(first, {tip.x + 40, tip.y + 60}), kCurveControlKeys); },
        2));
    EXPECT_NEAR(b->frame.working_curve.segments[1].end.x, tip.x + 40, 1.0f);
    EXPECT_NEAR(b->frame.working_curve.segments[1].end.y, tip.y + 60, 1.0f);
    // With Alt too, a press on that anchor deletes it.
    const float_point added = b->frame.working_curve.segments[1].end;
    ASSERT_NO_FATAL_FAILURE(expect_curve_edit_undoable(
        b, [&] { curve_drag(state, curve_on_screen(first, added), curve_on_screen(first, added), kCurveControlKeys | display::modifier_alt); }, 1));
    const std::vector<uint8_t> edited = curve_text_record(b);

    dialog_answers::when_shown(kCurveNameDialog, [](WindowPtr) {
        dialog_input::type_text("Curved Text");
        dialog_input::press_return();
    });
    program_scenario::click_in(stop->palette->window, stop->bounds);
    ASSERT_TRUE(run_until(state, [] { return script_recording == 0; }, 80));

    // Played on a second new picture, the script lays the text along the same curve.
    ASSERT_TRUE(create_new_document(400, 300, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* second = current_canvas;
    program_scenario::run_passes(state, 20);
    program_scenario::click_in(play->palette->window, play->bounds);
    ASSERT_TRUE(run_until(state, [] { return playing == 1; }, 40));
    ASSERT_TRUE(run_until(state, [] { return playing == 0 && playback_stack == nullptr; }, 2000));
    ASSERT_EQ(current_canvas, second);
    text_block* played = curve_text_block(second);
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(current_layer_text(second), "Curve");
    EXPECT_EQ(curve_text_record(played), edited) << "the same text, style and curve";
    EXPECT_NEAR(curve_first_letter(played).x, curve_first_letter(b).x, 1e-3f);
    EXPECT_NEAR(curve_first_letter(played).y, curve_first_letter(b).y, 1e-3f);

    // With the layer adjuster a press on the text's shadow, off its letters, drags the shadow alone: one
    // undo step of the text's parameters, the text staying where it is.
    set_text_shadow_state(1);
    ASSERT_NE(played->shadow_method, 0);
    program_scenario::run_passes(state, 5);
    const text_layer* shadowed = as_text(static_cast<layer_header*>(second->current_layer));
    const Rect r = second->current_layer->bounds;
    curve_screen_point grip{-1, -1};
    for (int16_t y = r.top; y < r.bottom && grip.h < 0; ++y)
        for (int16_t x = r.left; x < r.right && grip.h < 0; ++x) {
            const Point w = map_picture_to_window(second, FixedPoint{Fixed(x) << 16, Fixed(y) << 16});
            uint8_t text = 0, shade = 0, behind = 0;
            probe_text_coverage(shadowed, text, shade, behind, w);
            if (shade == 255 && text == 0) grip = curve_on_screen(second, {float(x), float(y)});
        }
    ASSERT_GE(grip.h, 0) << "a pixel of the shadow alone";
    const Point offset = played->shadow_offset;
    float origin[2];
    get_text_origin(played, origin);
    select_tool(tool_kind_layer_adjuster);
    program_scenario::drag_in_steps(state, grip.h, grip.v, grip.h + 12, grip.v + 7, 8);
    EXPECT_EQ(played->shadow_offset.h, offset.h + 12);
    EXPECT_EQ(played->shadow_offset.v, offset.v + 7);
    float after[2];
    get_text_origin(played, after);
    EXPECT_EQ(after[0], origin[0]);
    EXPECT_EQ(after[1], origin[1]);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(played->shadow_offset.h, offset.h);
    EXPECT_EQ(played->shadow_offset.v, offset.v);
    ASSERT_TRUE(perform_redo());
    EXPECT_EQ(played->shadow_offset.h, offset.h + 12);
}

TEST(TextCurve, HandlesDraggedUndoneRedoneAndPlayedBack) {
    program_scenario::run("TextCurve", "HandlesDraggedUndoneRedoneAndPlayedBack");
}

} // namespace
