/*
 * Carries a colour change to the engine's copies, the palette elements, the sliders, the shapes,
 * the text follower and the recorded tokens. set_current_color works on whichever colour the
 * edited pointers select; the setters for one fixed colour move those pointers, call it and move
 * them back. Selecting and picking store only the pointers or the colour, redraw the swatches and
 * end in apply_current_color(0). A control being dragged takes its own path, which changes the
 * primary colour alone and records it on release.
 */
#include "Color/current_colors.h"

#include <utility>

#include "Base/general_prefs.h"
#include "Color/apply_current_color.h"
#include "Color/choose_color.h"
#include "Color/color_command_writer.h"
#include "Color/color_set_commands.h"
#include "Color/hsl_colors.h"
#include "ColorManagement/printable_colors.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Platform/Daubery/daubery.h"
#include "Shapes/shape_colors.h"

paint_color_state paint_colors;

namespace {

primary_color_follower g_follower = nullptr;
// Set from a control's first live value to its release: the release ends the drag even when it leaves
// the colour where the last value put it.
bool g_control_drag_open = false;
// Off while a caller sets both colours as data (a variant, a dialog, the preferences): the selected text
// keeps its colour then.
bool g_text_follows = true;

// The two pointers move together, so the RGB value and the HSL form read through them belong to
// the same colour.
void point_edited_at(bool primary) {
    paint_colors.edited = primary ? &paint_colors.primary : &paint_colors.secondary;
    paint_colors.edited_hsl = primary ? &paint_colors.primary_hsl : &paint_colors.secondary_hsl;
}

// The pointers start null, so functions that write through them call this first; a choice already
// made is left alone.
void ensure_edited() {
    if (!paint_colors.edited || !paint_colors.edited_hsl) point_edited_at(true);
}

void redraw_swatches(bool redraw) {
    redraw_element(kElementCurrentColor, redraw);
    redraw_element(kElementCurrentColor2, redraw);
    redraw_element(kElementBackgroundColor, redraw);
}

void record_edited() {
    if (primary_color_edited())
        record_color_to_all(1, paint_colors.primary);
    else
        record_color_to_all(0, paint_colors.secondary);
}

// A slider between two whole values that rounds to the channel already shows it: a slider drag is not
// snapped back under the mouse.
void show_in_sliders_while_dragged() {
    const uint32_t c = paint_colors.primary;
    const int32_t channels[3] = {int32_t((c >> 16) & 0xFF), int32_t((c >> 8) & 0xFF), int32_t(c & 0xFF)};
    int32_t* sliders[3] = {&color_slider_components.red, &color_slider_components.green,
                           &color_slider_components.blue};
    const int16_t elements[3] = {kElementColorRed, kElementColorGreen, kElementBlue};
    for (int i = 0; i < 3; ++i) {
        // Rounds 16.16 to the nearest whole: a slider at 0x7F8000 (127.5) counts as 128 and stays
        // put when the channel is 128, where a plain comparison would push it to 0x800000.
        if (((*sliders[i] + 0x8000) >> 16) == channels[i]) continue;
        *sliders[i] = channels[i] << 16;
        set_element_value(elements[i], *sliders[i], true);
    }
}

} // namespace

uint32_t primary_color() {
    return paint_colors.primary;
}
uint32_t edited_color() {
    return paint_colors.edited ? *paint_colors.edited : paint_colors.primary;
}
uint32_t secondary_color() {
    return paint_colors.secondary;
}
bool primary_color_edited() {
    // Null counts as primary, in step with edited_color and ensure_edited, which fall back to the
    // same colour.
    return paint_colors.edited == nullptr || paint_colors.edited == &paint_colors.primary;
}

void set_brush_state_cur_color(uint32_t color) {
    engine_color_state.current_color = color;
}
void set_brush_state_bkg_color(uint32_t color) {
    engine_color_state.background_color = color;
}
void brush_color_change(bool primary) {
    if (primary) Daubery_brush_color_change();
}

void set_primary_color_follower(primary_color_follower follow) {
    g_follower = follow;
}

primary_color_follower installed_primary_color_follower() {
    return g_follower;
}

void apply_color_to_text(bool) {
    if (g_follower != nullptr) g_follower(false);
}

void set_current_color(uint32_t color, bool redraw) {
    ensure_edited();
    // Dropping the top byte also leaves bits 0-7 of the packed HSL zero, because rgb_to_hsl
    // carries that byte there.
    color &= 0x00FFFFFF;
    *paint_colors.edited = color;
    *paint_colors.edited_hsl = rgb_to_hsl(color);
    const bool primary = primary_color_edited();
    if (primary) {
        set_brush_state_cur_color(color);
        // Only the engine's copy is limited. paint_colors keeps the colour as chosen, and the
        // sliders, read-outs and token are taken from there, so the two may differ.
        limit_to_printable(&engine_color_state.current_color);
    } else {
        set_brush_state_bkg_color(color);
        limit_to_printable(&engine_color_state.background_color);
    }
    redraw_color_elements(primary, redraw);
    // Comes after the engine's copy has its final value; for the secondary colour
    // brush_color_change does nothing.
    brush_color_change(primary);
    if (g_text_follows) apply_color_to_text(redraw);
    record_edited();
    sync_color_sliders();
    update_color_value_elements(redraw);
    redraw_color_elements(primary, redraw);
}

namespace {
// Borrows the edited pointers for one call and restores them. The shapes are told only when the
// stored colour differs from the one before: 0xFF102030 set over 0x102030 is masked to the same
// value and leaves them alone, though its token is still recorded.
void set_one_color(bool primary, uint32_t color, bool redraw) {
    ensure_edited();
    const bool was_primary_edited = primary_color_edited();
    // Has to be read before set_current_color overwrites it.
    const uint32_t before = primary ? paint_colors.primary : paint_colors.secondary;
    point_edited_at(primary);
    set_current_color(color, redraw);
    point_edited_at(was_primary_edited);
    // With a shape tool in hand the palette's colours are the shapes' too: the current colour strokes,
    // the background colour fills.
    if (primary && paint_colors.primary != before) apply_color_to_shape_stroke(paint_colors.primary, false);
    if (!primary && paint_colors.secondary != before)
        apply_color_to_shape_fill(paint_colors.secondary, false);
}
} // namespace

void set_primary_color(uint32_t color, bool redraw) {
    set_one_color(true, color, redraw);
}
void set_secondary_color(uint32_t color, bool redraw) {
    set_one_color(false, color, redraw);
}

void set_primary_and_secondary_colors(uint32_t primary, uint32_t secondary) {
    // The earlier setting is put back instead of true, so a call made while the text is already
    // held back does not release it.
    const bool follows = g_text_follows;
    // This holds back the text follower only; the shapes still take each colour that changes.
    g_text_follows = false;
    set_secondary_color(secondary, false);
    set_primary_color(primary, false);
    g_text_follows = follows;
}

// Moves the edited pointers without changing either colour. When the primary is already edited
// there is nothing to refresh, and the result is true either way.
bool select_primary_color() {
    if (!primary_color_edited()) {
        point_edited_at(true);
        redraw_swatches(false);
        // The element is handed the address of the colour now edited, here and in the other
        // functions that change the choice.
        set_element_data(kElementCurrentColor, &paint_colors.primary, false);
        apply_current_color(0);
    }
    return true;
}

bool select_secondary_color() {
    if (primary_color_edited()) {
        point_edited_at(false);
        // The pointers already select the secondary colour, so the sliders move to its channels;
        // syncing before the switch would leave them on the primary's.
        sync_color_sliders();
        redraw_element(kElementCurrentColor, true);
        redraw_element(kElementCurrentColor2, true);
        redraw_element(kElementBackgroundColor, false);
        set_element_data(kElementCurrentColor, &paint_colors.secondary, false);
        apply_current_color(0);
    }
    return true;
}

namespace {
// An unchanged pick counts as success but returns early: nothing is redrawn and that colour does
// not become the edited one.
bool pick_into(bool primary) {
    uint32_t& colour = primary ? paint_colors.primary : paint_colors.secondary;
    uint32_t picked = 0;
    if (!choose_color(colour, &picked, nullptr)) return false;
    if (picked == colour) return true;
    colour = picked;
    (primary ? paint_colors.primary_hsl : paint_colors.secondary_hsl) = rgb_to_hsl(picked);
    point_edited_at(primary);
    if (!primary) sync_color_sliders();
    redraw_element(kElementCurrentColor, !primary);
    redraw_element(kElementCurrentColor2, !primary);
    redraw_element(kElementBackgroundColor, false);
    set_element_data(kElementCurrentColor, &colour, false);
    apply_current_color(0);
    return true;
}
} // namespace

bool pick_primary_color() {
    return pick_into(true);
}
bool pick_secondary_color() {
    return pick_into(false);
}

bool swap_colors() {
    ensure_edited();
    // Swapping the engine's copies, instead of setting them again from paint_colors, keeps each
    // value already limited to the printable gamut with its own colour.
    std::swap(engine_color_state.current_color, engine_color_state.background_color);
    std::swap(paint_colors.primary_hsl, paint_colors.secondary_hsl);
    std::swap(paint_colors.primary, paint_colors.secondary);
    // The edited pointers were not swapped, so they now reach the other colour: with black edited
    // and white behind it, the sliders and read-outs move to white.
    sync_color_sliders();
    redraw_swatches(true);
    update_color_value_elements(true);
    brush_color_change(true);
    apply_color_to_text(true);
    record_color_to_all(1, paint_colors.primary);
    record_color_to_all(0, paint_colors.secondary);
    apply_color_to_shape_stroke(paint_colors.primary, false);
    apply_color_to_shape_fill(paint_colors.secondary, false);
    return true;
}

void reset_colors() {
    // Before the first reset this selects the primary colour. The zero stored for the HSL form
    // below is what rgb_to_hsl gives for black.
    ensure_edited();
    *paint_colors.edited = 0;
    *paint_colors.edited_hsl = 0;
    set_brush_state_cur_color(0);
    set_brush_state_bkg_color(0x00FFFFFF);
}

void reset_and_apply_colors() {
    reset_colors();
    apply_current_color(0);
}

void save_colors_to_prefs() {
    // Saved from paint_colors, not from the engine's copies, which may have been limited to the
    // printable gamut.
    general_prefs.set_u32(prefs_offset::secondary_color, paint_colors.secondary);
    general_prefs.set_u32(prefs_offset::primary_color, paint_colors.primary);
}

void update_color_value_elements(bool redraw) {
    ensure_edited();
    const uint32_t hsl = *paint_colors.edited_hsl;
    const uint32_t h = hsl >> 24, s = (hsl >> 16) & 0xFF, l = (hsl >> 8) & 0xFF;
    const uint32_t c = *paint_colors.edited;
    // A slider bound to its 16.16 value only redraws; a read-out shows the channel.
    set_element_short_value(kElementColorRed, int16_t((c >> 16) & 0xFF), redraw);
    set_element_short_value(kElementColorGreen, int16_t((c >> 8) & 0xFF), redraw);
    set_element_short_value(kElementBlue, int16_t(c & 0xFF), redraw);
    // Hue is a circle of 256 steps, so 128 reads 50 and 255 reads 99, never 100, which would be
    // the same point as 0. Saturation and lightness divide by 255 instead, so that their top value
    // reads 100.
    set_element_short_value(kElementColorHue, int16_t((h * 100) >> 8), redraw);
    set_element_short_value(kElementColorSaturation, int16_t((s * 100) / 255), redraw);
    set_element_short_value(kElementColorValue, int16_t((l * 100) / 255), redraw);
    redraw_element(kElementInfoTL, redraw);
    redraw_element(kElementInfoBR, redraw);
    // The hue widgets' markers, and the triangle's hue, follow the edited colour.
    redraw_element(kElementColorHueRing, redraw);
    redraw_element(kElementHorizontalHuePicker, redraw);
    redraw_element(kElementColorTriangle, redraw);
}

void sync_color_sliders() {
    ensure_edited();
    uint32_t v[3];
    // In this mode the red, green and blue sliders carry hue, saturation and lightness, in that
    // order.
    if (paint_colors.hsv_sliders) {
        const uint32_t hsl = *paint_colors.edited_hsl;
        v[0] = hsl >> 24, v[1] = (hsl >> 16) & 0xFF, v[2] = (hsl >> 8) & 0xFF;
    } else {
        const uint32_t c = *paint_colors.edited;
        v[0] = (c >> 16) & 0xFF, v[1] = (c >> 8) & 0xFF, v[2] = c & 0xFF;
    }
    int32_t* sliders[3] = {&color_slider_components.red, &color_slider_components.green,
                           &color_slider_components.blue};
    const int16_t elements[3] = {kElementColorRed, kElementColorGreen, kElementBlue};
    for (int i = 0; i < 3; ++i) {
        const int32_t fixed = int32_t(v[i] << 16);
        // Compares the full 16.16 value, unlike show_in_sliders_while_dragged: a slider at 127.5
        // is moved to 128 here.
        if (*sliders[i] == fixed) continue;
        *sliders[i] = fixed;
        set_element_value(elements[i], fixed, false);
    }
}

void set_color_from_sliders() {
    // Adding half before the shift rounds to the nearest whole: 0x7F7FFF gives 127 and 0x7F8000
    // gives 128. All three sliders are read before set_current_color runs, since its slider sync
    // may write to them.
    const auto whole = [](int32_t v) { return uint32_t((v + 0x8000) >> 16) & 0xFF; };
    set_current_color(whole(color_slider_components.red) << 16 | whole(color_slider_components.green) << 8 |
                          whole(color_slider_components.blue),
                      true);
}

// Changes the primary colour whichever one is edited, and leaves the edited pointers alone.
void set_primary_color_from_control(uint32_t color, bool live) {
    color &= 0xFFFFFF;
    // A repeated value is dropped only outside a drag. A release on the last live colour must
    // pass, or the shapes and the follower would never get their closing call and no token would
    // be recorded.
    if (color == paint_colors.primary && !g_control_drag_open) return;
    paint_colors.primary = color;
    paint_colors.primary_hsl = rgb_to_hsl(color);
    // The engine's copy is set and limited before brush_color_change below announces it.
    set_brush_state_cur_color(color);
    limit_to_printable(&engine_color_state.current_color);
    show_in_sliders_while_dragged();
    redraw_swatches(true);
    brush_color_change(true);
    apply_color_to_shape_stroke(paint_colors.primary, live);
    if (g_follower != nullptr) g_follower(live);
    if (!live) record_color_to_all(1, paint_colors.primary);
    // Updated last, because the test at the top needs the state left by the previous call. A plain
    // click arrives not live with no drag open, so it runs through once and leaves this false.
    g_control_drag_open = live;
}
