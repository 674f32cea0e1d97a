/*
 * Keeps a crop rectangle for each canvas, turns it into a canvas bounds change, and supplies the
 * "crop" script command that replays such a change. The menu actions get the rectangle through
 * menu_record, and crop_canvas_to clips it to the canvas and passes the amounts, zero or negative,
 * to change_canvas_bounds. A played script reaches the same call through execute_crop. The script
 * functions share one token form, four 16-bit amounts in the order top, left, bottom, right, so a
 * change of order or size has to be made in all of them together.
 */
#include "EditOps/crop_actions.h"

#include <algorithm>
#include <cstdio>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/tool_info_fields.h"
#include "Controls/ui_elements.h"
#include "EditOps/canvas_bounds.h"
#include "EditOps/fill_tool_settings.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Selections/channel_list.h"
#include "Selections/selection_state.h"

namespace {

constexpr int16_t kFrameStackRefused = 586; // a frame stack is not cropped
constexpr int16_t kCutNames = 403;          // the parameter names of cut_top .. cut_right
constexpr const char* kCutKeywords[4] = {"cut_top", "cut_left", "cut_bottom", "cut_right"};

// Converts to 16.16 fixed point, rounded to the nearest step: a ratio side of 1.5 gives 98304.
int32_t ratio_field_value(double side) {
    return static_cast<int32_t>(side * 65536.0 + 0.5);
}

// Only the all-zero rectangle that clear_crop_rect stores counts as empty; one with no width at
// left = right = 10 does not.
bool crop_is_empty(const Rect& r) {
    return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0;
}

// "crop cut_top t cut_left l cut_bottom b cut_right r": four amounts, each within 0..32767.
bool compile_crop(const script_call& call) {
    char** cursor = call.cursor();
    int16_t cuts[4] = {};
    // Read wide, so that a value past the 16-bit range is clamped rather than wrapped.
    for (int i = 0; i < 4; ++i) {
        int32_t cut = 0;
        if (!parse_long_arg(cursor, kCutKeywords[i], &cut, 0, 32767)) return false;
        cuts[i] = int16_t(cut);
    }
    // The whole line is parsed before the first byte goes to the session, so a refused line leaves
    // no partial token behind.
    if (!expect_end_of_line(cursor)) return false;
    // The token length counts the header too, which is why the layout row in kCropCommands
    // subtracts the header size to get the payload.
    const script_token header{uint16_t(kCropOpcode), 0, kCanvasBoundsTokenLength};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    for (int16_t cut : cuts)
        session_put_bytes(call.session, &cut, 2, script_data_short);
    return true;
}

// On false the array may be partly filled, so callers drop it.
bool read_cuts(const script_call& call, int16_t cuts[4]) {
    if (!call.session) return false;
    for (int i = 0; i < 4; ++i)
        if (session_get_bytes(call.session, &cuts[i], 2, script_data_short) != session_read_ok) return false;
    return true;
}

bool print_crop(const script_call& call) {
    int16_t s[4] = {};
    if (!read_cuts(call, s)) return false;
    char line[96];
    std::snprintf(line, sizeof line, "crop cut_top %d cut_left %d cut_bottom %d cut_right %d\n", s[0], s[1], s[2],
                  s[3]);
    print_script_line(line);
    return true;
}

// A played amount takes compile's range: a negative one would grow the canvas under the crop's name.
bool execute_crop(const script_call& call) {
    int16_t s[4] = {};
    if (!read_cuts(call, s)) return false;
    // All four amounts are already read at this point, and the refused token still counts as
    // played: the result is true and the canvas stays as it was.
    if (std::any_of(s, s + 4, [](int16_t cut) { return cut < 0; })) return true;
    // Cuts count inward and bounds additions outward, hence the signs: cut_top 10 becomes an
    // addition of -10 at the top. Amounts of 0..32767 negate without leaving the 16-bit range.
    change_canvas_bounds(1, int16_t(-s[0]), int16_t(-s[1]), int16_t(-s[2]), int16_t(-s[3]));
    return true;
}

bool describe_crop(const script_call& call) {
    for (int16_t i = 0; i < 4; ++i) {
        // The position is taken before the value is read, so that it names the place of this
        // amount and not of the next one.
        describe_short_range_param(int16_t(kCutNames + i), session_get_position(call.session), 0, 32767);
        int16_t cut = 0;
        if (!call.session || session_get_bytes(call.session, &cut, 2, script_data_short) != session_read_ok)
            return false;
    }
    return true;
}

constexpr script_command kCropCommands[] = {
    {.number = kCropOpcode,
     .flags = opcode_needs_document,
     .names = {"crop"},
     .layout = {token_exactly, kCanvasBoundsTokenLength - kScriptTokenHeaderSize},
     .compile = compile_crop,
     .print = print_crop,
     .execute = execute_crop,
     .describe = describe_crop},
};

// The context menu's actions need a document that is not a frame stack, and the record.
crop_record* menu_record(canvas* c) {
    // The frame stack test reads through c, so the null test comes first; a missing canvas or
    // window is passed over without a message.
    if (c == nullptr || c->window == nullptr) return nullptr;
    if (c->frame_stack != nullptr) {
        report_error(kFrameStackRefused);
        return nullptr;
    }
    return crop_record_of(c);
}

} // namespace

crop_record* crop_record_of(canvas* c) {
    if (c == nullptr) return nullptr;
    // When the allocation fails the pointer stays null, so this call returns null and the next one
    // tries again.
    if (c->crop_rect == nullptr) reset_crop_record(c);
    return static_cast<crop_record*>(c->crop_rect);
}

void free_crop_record(canvas* c) {
    if (c == nullptr || c->crop_rect == nullptr) return;
    free_ptr(reinterpret_cast<Ptr>(c->crop_rect));
    // With the pointer cleared, a second call does nothing and crop_record_of can make a new
    // record.
    c->crop_rect = nullptr;
}

void reset_crop_record(canvas* c) {
    if (c == nullptr) return;
    // The old record goes first, so pointers obtained from crop_record_of before this call must
    // not be used after it.
    free_crop_record(c);
    c->crop_rect = alloc_ptr_clear(sizeof(crop_record));
}

void clear_crop_rect() {
    if (crop_record* r = crop_record_of(current_canvas)) r->crop_rect = Rect{};
    update_info_for_selection_tools(0, 0, false);
}

// The ratio settings belong to the tool and are shown even without a canvas; the rectangle's
// fields need a record.
void update_crop_fields() {
    set_element_value(kElementCropRatioWidth, ratio_field_value(g_crop_tool.ratio_width), false);
    set_element_value(kElementCropRatioHeight, ratio_field_value(g_crop_tool.ratio_height), false);
    set_element_state(kElementCropAspectRatio, g_crop_tool.aspect_lock != 0, false);
    const crop_record* record = crop_record_of(current_canvas);
    if (record == nullptr) return;
    const Rect& r = record->crop_rect;
    set_element_short_value(kElementCropRectWidth, int16_t(r.right - r.left), false);
    set_element_short_value(kElementCropRectHeight, int16_t(r.bottom - r.top), false);
    set_element_short_value(kElementCropRectLeft, r.left, false);
    set_element_short_value(kElementCropRectTop, r.top, false);
    // An edge is shown as 0 unless the rectangle has some extent in its direction: left 10 and
    // right 10 show a right edge of 0.
    set_element_short_value(kElementCropRectRight, r.left < r.right ? r.right : int16_t(0), false);
    set_element_short_value(kElementCropRectBottom, r.top < r.bottom ? r.bottom : int16_t(0), false);
    update_info_for_selection_tools(info_point_word(Point{r.top, r.left}), info_point_word(Point{r.bottom, r.right}),
                                    false);
}

bool crop_canvas_to(canvas* c, const Rect& r) {
    if (c == nullptr) return false;
    // The amounts are worked out in 32 bits; a rectangle that keeps no pixel is no crop.
    const int32_t top = std::max<int32_t>(r.top, 0), left = std::max<int32_t>(r.left, 0);
    // An edge beyond the canvas is pulled back to it: with a width of 100, a right edge of 120
    // becomes 100 and its addition 0.
    const int32_t bottom = std::min<int32_t>(r.bottom, c->height), right = std::min<int32_t>(r.right, c->width);
    if (bottom <= top || right <= left) return false;
    int16_t h = 0, w = 0;
    if (!canvas_bounds_fit(c->height, c->width, -top, -left, bottom - c->height, right - c->width, &h, &w))
        return false;
    change_canvas_bounds(1, int16_t(-top), int16_t(-left), int16_t(bottom - c->height), int16_t(right - c->width));
    // The outcome is judged by the canvas itself, compared with the size that canvas_bounds_fit
    // worked out beforehand.
    return c->height == h && c->width == w;
}

void crop_to_rect() {
    canvas* c = current_canvas;
    crop_record* record = menu_record(c);
    if (record == nullptr) return;
    record->outline_drawn = 0;
    // A copy, so the steps below do not depend on the record staying in place.
    const Rect r = record->crop_rect;
    // The crop is the canvas's: with a layer current, the size change would take the layer.
    deselect_layers(c, 0);
    if (crop_canvas_to(c, r)) invalidate_document_window(c);
    // The rectangle is dropped whether or not the cut went through.
    clear_crop_rect();
}

void crop_menu_clear() {
    canvas* c = current_canvas;
    crop_record* record = menu_record(c);
    if (record == nullptr) return;
    // The outline goes with the next redraw.
    if (!crop_is_empty(record->crop_rect)) invalidate_document_window(c);
    record->outline_drawn = 0;
    clear_crop_rect();
}

std::span<const script_command_handler> crop_script_handlers() {
    return script_command_handlers<kCropCommands>::list();
}
