/*
 * Turns the colours around a clicked pixel into a canvas selection, driven by the mouse or by
 * script tokens. A press, drag and release may first set an area rectangle; a click then samples
 * colours, records an options token followed by a down token, and applies the wand. Applying
 * builds the colour membership, fills a region, writes it to the selection mask, smooths its edges
 * if asked and rebuilds the outline. These steps pass their state through g_magic_wand, g_wand,
 * g_wand_sets and g_fill_region, so a sample must exist before anything is applied. Script
 * execution uses the same sampling and applying routines.
 */
#include "SelectionOps/magic_wand.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "EditOps/fill_region.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/plane_access.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Selections/clipboard_sync.h"
#include "Selections/layer_origin.h"
#include "Selections/select_mask.h"
#include "Selections/selection_services.h"
#include "Selections/canvas_selection.h"
#include "Selections/selection_outline.h"
#include "Selections/selection_state.h"
#include "Selections/selection_tool_settings.h"
#include "Selections/selection_undo.h"
#include "Selections/wand_color_sets.h"

namespace {

constexpr int16_t kWandUndoCommand = 252;
// The body sizes follow what put_options and record_wand_down write: two 4-byte values and two
// 2-byte words make 12, two 4-byte coordinates make 8. The command layouts use token_exactly, so a
// field added to a writer must be added here and in its reader too.
constexpr int32_t kOptionsLength = kScriptTokenHeaderSize + 12;
constexpr int32_t kDownLength = kScriptTokenHeaderSize + 8;
constexpr int32_t kMostSeed = 100000000;
// Items of string list 24 naming the options' parameters.
constexpr int16_t kToleranceName = 407, kFeatherName = 408, kAntialiasName = 409, kSelStyleName = 426;

// Rounds a 16.16 value to the nearest whole level: 0x208000 (32.5) plus 0x8000 is 0x210000, which
// shifts down to 33. The sum is taken in 64 bits so that adding the half cannot overflow.
int32_t whole_level(int32_t value) {
    return static_cast<int32_t>((static_cast<int64_t>(value) + 0x8000) >> 16);
}

// Bit 0 holds antialias and bit 1 contiguous, so both on gives 3. execute_options_token unpacks
// the same two bits, and the readers and parsers limit the word to 0 to 3.
uint16_t wand_flags_word() {
    return static_cast<uint16_t>((g_magic_wand.antialias ? 1 : 0) | (g_magic_wand.contiguous ? 2 : 0));
}

// The bounds are half-open: a target 10 wide accepts h 9 and refuses h 10. The test takes full
// 32-bit coordinates, so it can run before they are narrowed to 16 bits for pixel access.
bool target_holds(const picture* target, int32_t h, int32_t v) {
    return h >= 0 && v >= 0 && h < target->width && v < target->height;
}

// The pixel at (h, v) of the target and its four neighbours inside the target join the sample set.
void mark_wand_neighbourhood(picture* target, int32_t h, int32_t v) {
    // mark_at tests no bounds itself. The four neighbours are guarded below, but the centre has to
    // be inside the target already, which callers check with target_holds. In the corner (0, 0) of
    // a larger target, three pixels join: the centre, the right one and the lower one.
    auto mark_at = [target](int32_t x, int32_t y) {
        mark_wand_color(get_picture_pixel_wrapped(target, static_cast<int16_t>(x), static_cast<int16_t>(y)));
    };
    mark_at(h, v);
    if (h > 0) mark_at(h - 1, v);
    if (h < target->width - 1) mark_at(h + 1, v);
    if (v > 0) mark_at(h, v - 1);
    if (v < target->height - 1) mark_at(h, v + 1);
}

// The list is circular, so the head's prev is its last entry. A missing list, a head that was
// never set up (null next) and an empty list all give null, which keeps the head itself from being
// cast to a picture.
picture* last_child(picture* layer) {
    list_node* children = layer_children(layer);
    if (children == nullptr || children->next == nullptr || list_is_empty(children)) return nullptr;
    return as_picture(as_layer(children->prev));
}

// The edge smoothing over the canvas selection mask: an edge pixel (not 255, with a neighbour at 255) takes
// a weighted mean of its neighbours' old values and its value under the blurred colour set. Each row it
// writes is noted in written (canvas rows from written_top on, when given).
void antialias_wand_edges(Rect area, std::vector<uint8_t>* written, int32_t written_top) {
    canvas* c = current_canvas;
    IPictureDatabase* db = c ? slot_database(c->image_plane) : nullptr;
    if (db == nullptr) return;
    set_cursor_by_id(cursor_watch, false);
    // Clipping to the canvas comes before the width is taken, because the row buffers are sized
    // from it and rows are read straight from the image plane at these coordinates.
    area.top = std::max<int16_t>(area.top, 0);
    area.left = std::max<int16_t>(area.left, 0);
    area.bottom = std::min(area.bottom, c->height);
    area.right = std::min(area.right, c->width);
    // The blurred set is built when the first edge pixel needs it: a solid selection has none.
    bool blurred = false;
    const int32_t width = area.right - area.left;
    if (width > 0 && area.top < area.bottom) {
        // Three rows of width + 2, the first and last pixel repeated at both ends, each as read (before
        // its own smoothing), held while a row around it needs it; and whether it holds an unselected
        // pixel: rows without one around them have no edge pixels.
        struct held_row {
            std::vector<uint32_t> pixels;
            // -1 marks an unused slot. It lies below all canvas rows, so it never matches a
            // request and row_at fills unused slots before it replaces a row still in use.
            int32_t y = -1;
            bool open = false;
        };
        held_row held[3];
        for (held_row& h : held)
            h.pixels.resize(static_cast<size_t>(width + 2));
        std::vector<uint32_t> out(static_cast<size_t>(width + 2));
        auto any_unselected = [width](const std::vector<uint32_t>& row) {
            int32_t i = 1;
            // A top byte of 255 means unselected. Four pixels are tested at once, and a lane that
            // matches leaves bits in the movemask. With a width of 5 this loop takes pixels 1 to 4
            // and the plain loop below takes pixel 5; the repeated end pixels are not tested.
            const __m128i top = _mm_set1_epi32(static_cast<int>(0xff000000u));
            for (; i + 4 <= width + 1; i += 4) {
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.data() + i));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(p, top), top)) != 0) return true;
            }
            for (; i <= width; ++i)
                if ((row[static_cast<size_t>(i)] >> 24) == 255) return true;
            return false;
        };
        // The fill that wrote a new selection noted its open rows: those rows need not be read to know.
        const fill_region_state& f = g_fill_region;
        // The notes are used only if they cover the whole area; otherwise known is null and
        // open_at reads the rows. The pointer is shifted so that index 0 is area.top: with
        // written_top 10 and 20 noted rows, an area from 12 to 30 qualifies and starts at note 2.
        const uint8_t* known = f.written_rows != nullptr && f.written_top <= area.top &&
                                       area.bottom <= f.written_top + f.written_count
                                   ? f.written_rows + (area.top - f.written_top)
                                   : nullptr;
        // Rows are asked for in rising order, so the one held longest is never asked for again.
        auto row_at = [&](int32_t y) -> held_row& {
            // With no match, the slot with the lowest row is overwritten. After row 7 was smoothed
            // with 6, 7 and 8 held, asking for 9 replaces 6. Row 7 stays held with its old values,
            // which row 8 needs although the canvas already has the smoothed ones.
            held_row* oldest = &held[0];
            for (held_row& h : held) {
                if (h.y == y) return h;
                if (h.y < oldest->y) oldest = &h;
            }
            std::vector<uint32_t>& row = oldest->pixels;
            // Pixels land at index 1 onwards, leaving room for the repeated ends. Those copies let
            // the loop read i - 1 and i + 1 at both borders without leaving the vector, and pixels
            // outside the area play no part.
            db->pb_get(static_cast<short>(y), area.left, static_cast<short>(width), row.data() + 1);
            row[0] = row[1];
            row[static_cast<size_t>(width + 1)] = row[static_cast<size_t>(width)];
            oldest->y = y;
            oldest->open = any_unselected(row);
            return *oldest;
        };
        auto open_at = [&](int32_t y) {
            return known ? (known[y - area.top] & region_row_unselected) != 0 : row_at(y).open;
        };
        for (int32_t y = area.top; y < area.bottom; ++y) {
            // The first and last rows of the area stand in for their missing neighbours, so no row
            // outside the area is read.
            const int32_t y_above = y > area.top ? y - 1 : y, y_below = y + 1 < area.bottom ? y + 1 : y;
            // A row is skipped when neither it nor the rows beside it hold an unselected pixel. It
            // is then not written back and not noted in written, so what the caller knows about it
            // stays valid.
            if (!open_at(y_above) && !open_at(y) && !open_at(y_below)) continue;
            const uint32_t* above = row_at(y_above).pixels.data();
            const uint32_t* current = row_at(y).pixels.data();
            const uint32_t* below = row_at(y_below).pixels.data();
            for (int32_t i = 1; i <= width; ++i) {
                const auto m = [](uint32_t p) { return static_cast<int32_t>(p >> 24); };
                const int32_t own = m(current[i]);
                // The output starts as a copy, so both early continues leave the pixel as it was.
                // Results go to out and not to the held row, because later pixels and the next row
                // must still see the old values.
                out[i] = current[i];
                // An unselected pixel is never changed, so smoothing softens the selection from
                // the inside and cannot spread it outward.
                if (own == 255) continue;
                const int32_t l = m(current[i - 1]), r = m(current[i + 1]), a = m(above[i]), b = m(below[i]);
                const int32_t al = m(above[i - 1]), ar = m(above[i + 1]), bl = m(below[i - 1]),
                              br = m(below[i + 1]);
                if (l != 255 && r != 255 && a != 255 && b != 255 && al != 255 && ar != 255 && bl != 255 &&
                    br != 255)
                    continue;
                uint32_t valued = current[i];
                if (!blurred) {
                    blur_wand_membership();
                    blurred = true;
                }
                wand_mask_value(&valued);
                const int32_t q = m(valued);
                // The weights add up to 256 (4 × 30, 4 × 22 and 48), so the shift by 8 gives a
                // mean that stays within 0 to 255. For a fully selected pixel below a straight
                // edge, with 255 in the three pixels above, 0 elsewhere and q 0, the sum is 30 ×
                // 255 + 22 × 510 = 18870, which gives 73. The pixel's own old value is not in the
                // sum.
                const int32_t next = (30 * (l + r + a + b) + 22 * (al + ar + bl + br) + 48 * q) >> 8;
                out[i] = (current[i] & 0x00ffffffu) | (static_cast<uint32_t>(next) << 24);
            }
            db->pb_put_alpha(static_cast<short>(y), area.left, static_cast<short>(width), out.data() + 1);
            if (written != nullptr && y >= written_top &&
                y - written_top < static_cast<int32_t>(written->size()))
                (*written)[static_cast<size_t>(y - written_top)] = 1;
        }
    }
    // The next use rebuilds the set unblurred.
    g_wand_sets.membership_current = false;
    set_cursor_by_id(cursor_arrow, false);
}

// The body goes out in two pieces after the header because each is tagged with its own data kind.
// read_options relies on this order: tolerance, feather, flags, style. Tolerance and feather are
// in 16.16. With a null session the same bytes go to record_token instead.
void put_options(script_session* session, int32_t tolerance, int32_t feather, uint16_t flags, int16_t style) {
    const script_token header{static_cast<uint16_t>(kMagicWandOptionsCommand), 0, kOptionsLength};
    const int32_t values[2] = {tolerance, feather};
    const int16_t words[2] = {static_cast<int16_t>(flags), style};
    if (session != nullptr) {
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, values, 8, script_data_fixed);
        session_put_bytes(session, words, 4, script_data_short);
    } else {
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
        record_token(values, 8, script_data_fixed);
        record_token(words, 4, script_data_short);
    }
}

} // namespace

// Finding the target can change the document: a current pixel layer is merged into its parent,
// after its last child if that is a pixel layer too, and whatever is current afterwards becomes
// the target. Watercolour and liquid ink layers are returned as they are, and the canvas serves
// when there is no current layer. Other kinds give null, on which callers stop. Pointers to layers
// taken before the call should not be relied on after it.
picture* get_wand_target() {
    canvas* c = current_canvas;
    if (c == nullptr) return nullptr;
    picture* layer = c->current_layer;
    if (layer == nullptr) return c;
    if (layer->kind == picture_kind_pixel) {
        if (picture* floating = last_child(layer);
            floating != nullptr && floating->kind == picture_kind_pixel)
            (void)merge_layer_into_parent(c, floating, 0);
        (void)merge_layer_into_parent(c, layer, 0);
        return c->current_layer ? c->current_layer : c;
    }
    if (layer->kind == picture_kind_water_color || layer->kind == picture_kind_liquid_ink) return layer;
    return nullptr;
}

// Starts a new sample set at a seed given in target coordinates, which the caller has checked.
// Clearing comes first, since it would otherwise drop the colours marked on the last line. The
// seed is kept both in g_wand, where the fill reads it, and in the set, where recording reads it.
// Resetting membership_current makes the membership count as out of date for the new colours. If
// the sets cannot be had, nothing is changed.
void sample_wand_seed(picture* target, int32_t h, int32_t v) {
    if (!ensure_wand_sets()) return;
    g_wand_sets.target_is_layer = target != current_canvas;
    wand_color_set* sample = g_wand_sets.sample;
    clear_color_set(sample);
    g_wand.seed_v = v;
    g_wand.seed_h = h;
    sample->seed_h = h;
    sample->seed_v = v;
    sample->kind = 1;
    for (int i = 0; i < 3; ++i)
        sample->radius[i] = g_magic_wand.thresholds[i];
    g_wand_sets.membership_current = false;
    mark_wand_neighbourhood(target, h, v);
}

// Returns false if nothing was sampled, no target is found, the seed lies outside the target or
// canvas, or the fill buffers cannot be had; all of these come before the undo step.
// force_contiguous asks for connected growth in this call alone and leaves the stored setting as
// it is.
bool apply_magic_wand(bool force_contiguous) {
    canvas* c = current_canvas;
    if (!g_wand.sampled || c == nullptr) return false;
    set_user_abort_latched(false);
    picture* target = get_wand_target();
    if (target == nullptr) return false;
    const bool contiguous = force_contiguous || g_magic_wand.contiguous;
    prepare_range_selection_fill(target, c);
    build_wand_membership();
    // Everything that can refuse is checked before the undo step opens and the selection is dropped.
    if (!target_holds(c, g_wand.seed_h, g_wand.seed_v) || !target_holds(target, g_wand.seed_h, g_wand.seed_v))
        return false;
    set_cursor_by_id(cursor_watch, false);
    if (!alloc_fill_region()) {
        set_cursor_by_id(cursor_arrow, false);
        report_error(message_out_of_memory);
        return false;
    }
    // The undo step has to open while the old mask is still intact, so it precedes the growth and
    // the mask writes. Both undo hooks are optional and tested before use.
    if (selection_undo.selection) selection_undo.selection(c, kWandUndoCommand);
    if (canvas_has_selection(c)) c->selection_is_rect = 0;
    invalidate_canvas_rect(c, nullptr);
    // The growth reads colours alone, never the mask, so a new selection's mask is dropped after it: the
    // part under the filled bounds is then cleared in the same pass that writes the region.
    if (contiguous) {
        // Connected growth starts from the seed. The colour range pass has no starting point, so
        // its bounds are set to the whole limit rectangle beforehand; either way the code below
        // takes its extent from filled_bounds.
        grow_region_scanline(g_wand.seed_h, g_wand.seed_v);
    } else {
        g_fill_region.filled_bounds = g_fill_region.limit_rect;
        mark_color_range_pixels();
    }
    Rect filled = g_fill_region.filled_bounds;
    // A layer's bounds are moved by its origin and clipped to the canvas, in int arithmetic before
    // narrowing. With origin_v 40 and a canvas 100 high, rows 10 to 80 become 50 to 100; with
    // origin_v -20 they become 0 to 60.
    if (target != c) {
        filled.top = static_cast<int16_t>(std::max(0, filled.top + target->origin_v));
        filled.bottom = static_cast<int16_t>(std::min<int32_t>(c->height, filled.bottom + target->origin_v));
        filled.left = static_cast<int16_t>(std::max(0, filled.left + target->origin_h));
        filled.right = static_cast<int16_t>(std::min<int32_t>(c->width, filled.right + target->origin_h));
    }
    // Style 0 replaces the selection: the mask outside the bounds is dropped here and the part
    // inside is cleared by the fill. Other styles keep the old mask outside the bounds, since they
    // may combine with it.
    const bool replacing = g_magic_wand.sel_style == 0;
    if (replacing) drop_selection_mask_outside(filled);
    fill_region_to_selection(replacing);
    // The rows the fill wrote whole, all selected or all unselected, need not be read again for the outline,
    // unless the smoothing wrote them after.
    const fill_region_state& f = g_fill_region;
    std::vector<uint8_t> kinds;
    // Without noted rows, kinds stays empty and the outline gets no hint. A row with no pixel
    // outside counts as inside and one with no selected pixel as unselected; a row with both bits
    // set is mixed and stays unknown.
    if (f.written_rows != nullptr) {
        kinds.resize(static_cast<size_t>(f.written_count));
        for (size_t i = 0; i < kinds.size(); ++i) {
            const uint8_t held = f.written_rows[i];
            kinds[i] = !(held & region_row_outside)    ? outline_row_inside
                       : !(held & region_row_selected) ? outline_row_unselected
                                                       : outline_row_unknown;
        }
    }
    // The hint points into kinds, so the changes made after smoothing show through it, and kinds
    // must not be resized from here on. The row range is copied now, before the fill buffers are
    // freed.
    const outline_row_hint hint{kinds.data(), f.written_top, static_cast<int32_t>(kinds.size()),
                                f.written_left, f.written_right};
    std::vector<uint8_t> smoothed(kinds.size(), 0);
    if (g_magic_wand.antialias) antialias_wand_edges(filled, &smoothed, f.written_top);
    for (size_t i = 0; i < kinds.size(); ++i)
        if (smoothed[i]) kinds[i] = outline_row_unknown;
    // The buffers are kept until here because antialias_wand_edges still looks at the fill's row
    // notes.
    free_fill_buffers();
    invalidate_canvas_rect(c, &filled);
    rebuild_selection_outline(&filled, kinds.empty() ? nullptr : &hint);
    (void)set_marquee_visible(true);
    set_selection_drawing_mode_recorded(2);
    free_canvas_friskets(c);
    c->selection_active = 1;
    // The commit closes the step opened above, after mask, outline and friskets have changed, so
    // that they belong to one undo step.
    if (selection_undo.commit) selection_undo.commit();
    mark_thumbnails_dirty(c, true);
    set_cursor_by_id(cursor_arrow, false);
    return true;
}

void record_wand_options(script_session* session) {
    put_options(session, g_magic_wand.tolerance, g_magic_wand.color_feather, wand_flags_word(),
                g_magic_wand.sel_style);
}

// Writes h before v, the order read_seed expects. Compiling a script line passes its session; a
// null session records the click instead.
void record_wand_down(script_session* session, int32_t h, int32_t v) {
    const script_token header{static_cast<uint16_t>(kMagicWandDownCommand), 0, kDownLength};
    const int32_t seed[2] = {h, v};
    if (session != nullptr) {
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, seed, 8, script_data_long);
    } else {
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
        record_token(seed, 8, script_data_long);
    }
}

// The options go first so that a replay has the settings in place when the down token runs. The
// seed comes from the sample set, so a click that reuses an earlier sample records that sample's
// seed and not the mouse position.
void record_wand_click() {
    record_wand_options(nullptr);
    const wand_color_set* sample = g_wand_sets.sample;
    record_wand_down(nullptr, sample ? sample->seed_h : g_wand.seed_h,
                     sample ? sample->seed_v : g_wand.seed_v);
}

namespace {

// Values as they lie in the token: tolerance and feather in 16.16, where 255 is 0xff0000, flags as
// packed by wand_flags_word, and style from 0 to 2.
struct wand_options_body {
    int32_t tolerance, feather;
    int16_t flags, style;
};

// Each position is taken before its read, so that describing can point at the fields: feather lies
// 4 bytes after tolerance and style 2 bytes after flags. The body is filled only when both reads
// succeed, and its values are not range-checked here.
bool read_options(const script_call& call, wand_options_body* body, bool describe) {
    if (call.session == nullptr) return false;
    int32_t values[2] = {0, 0};
    int16_t words[2] = {0, 0};
    const int32_t at_values = session_get_position(call.session);
    if (session_get_bytes(call.session, values, 8, script_data_fixed) != session_read_ok) return false;
    const int32_t at_words = session_get_position(call.session);
    if (session_get_bytes(call.session, words, 4, script_data_short) != session_read_ok) return false;
    *body = wand_options_body{values[0], values[1], words[0], words[1]};
    if (describe) {
        describe_long_range_param(kToleranceName, at_values, 0, 0xff0000, 0, 0);
        describe_long_range_param(kFeatherName, at_values + 4, 0, 0xff0000, 0, 0);
        describe_short_range_param(kAntialiasName, at_words, 0, 3);
        describe_short_range_param(kSelStyleName, at_words + 2, 0, 2);
    }
    return true;
}

bool compile_options_line(const script_call& call) {
    char** cursor = call.cursor();
    int32_t tolerance = 0, feather = 0;
    int16_t flags = 0, style = 0;
    // Parsing stops at the first argument that fails, and nothing is written until the end of the
    // line is reached. Text holds whole levels and the token 16.16, so tolerance 32 is stored as
    // 0x200000; printing rounds back, which loses a fraction held in a token.
    if (!parse_long_arg(cursor, "tolerance", &tolerance, 0, 255) ||
        !parse_long_arg(cursor, "feather", &feather, 0, 255) ||
        !parse_short_arg(cursor, "antialias", &flags, 0, 3) ||
        !parse_short_arg(cursor, "sel_style", &style, 0, 2) || !expect_end_of_line(cursor))
        return false;
    put_options(call.session, tolerance << 16, feather << 16, static_cast<uint16_t>(flags), style);
    return true;
}

bool print_options_token(const script_call& call) {
    wand_options_body body{};
    if (!read_options(call, &body, false)) return false;
    char line[128];
    std::snprintf(line, sizeof line, "magic_wand_options tolerance %d feather %d antialias %d sel_style %d\n",
                  whole_level(body.tolerance), whole_level(body.feather), body.flags, body.style);
    print_script_line(line);
    return true;
}

bool execute_options_token(const script_call& call) {
    wand_options_body body{};
    if (!read_options(call, &body, false)) return false;
    // A token carries what recording wrote; values outside the settings' ranges are refused unchanged.
    if (body.tolerance < 0 || body.tolerance > 0xff0000 || body.feather < 0 || body.feather > 0xff0000 ||
        body.flags < 0 || body.flags > 3 || body.style < 0 || body.style > 2)
        return false;
    // All four values have been checked by now, so a refused token leaves no setting half changed.
    // A flags value of 2 turns antialias off and contiguous on.
    g_magic_wand.sel_style = body.style;
    set_wand_tolerance(body.tolerance);
    set_wand_feather(body.feather);
    set_wand_antialias((body.flags & 1) != 0);
    set_wand_contiguous((body.flags & 2) != 0);
    return true;
}

bool describe_options_token(const script_call& call) {
    wand_options_body body{};
    return read_options(call, &body, true);
}

// Reads h into seed[0] and v into seed[1] without checking them against a picture; execution has
// to do that.
bool read_seed(const script_call& call, int32_t seed[2]) {
    return call.session != nullptr &&
           session_get_bytes(call.session, seed, 8, script_data_long) == session_read_ok;
}

bool compile_down_line(const script_call& call) {
    char** cursor = call.cursor();
    int32_t h = 0, v = 0;
    // Only a broad range is enforced while compiling. Whether the seed lies inside the target is
    // known only at execution, when there is a document to test.
    if (!parse_long_arg(cursor, "h", &h, 0, kMostSeed) || !parse_long_arg(cursor, "v", &v, 0, kMostSeed) ||
        !expect_end_of_line(cursor))
        return false;
    record_wand_down(call.session, h, v);
    return true;
}

bool print_down_token(const script_call& call) {
    int32_t seed[2] = {0, 0};
    if (!read_seed(call, seed)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "magic_wand_down h %ld v %ld\n", static_cast<long>(seed[0]),
                  static_cast<long>(seed[1]));
    print_script_line(line);
    return true;
}

bool execute_down_token(const script_call& call) {
    int32_t seed[2] = {0, 0};
    if (!read_seed(call, seed)) return false;
    // The setters are given the values already held, ahead of sample_wand_seed, which copies the
    // thresholds from g_magic_wand. Unlike a mouse click, this path records only the down token,
    // since options arrive as a token of their own.
    set_wand_tolerance(g_magic_wand.tolerance);
    set_wand_feather(g_magic_wand.color_feather);
    set_wand_antialias(g_magic_wand.antialias);
    set_wand_contiguous(g_magic_wand.contiguous);
    record_wand_down(nullptr, seed[0], seed[1]);
    picture* target = current_canvas ? get_wand_target() : nullptr;
    // A refused click changes nothing: no undo step, the selection and the last sample set stay.
    if (target == nullptr || !target_holds(target, seed[0], seed[1]) ||
        !target_holds(current_canvas, seed[0], seed[1]))
        return false;
    sample_wand_seed(target, seed[0], seed[1]);
    g_wand.sampled = true;
    return apply_magic_wand(false);
}

// The seed has no parameters to describe, so this only reads over the body and reports whether
// that worked.
bool describe_down_token(const script_call& call) {
    int32_t seed[2] = {0, 0};
    return read_seed(call, seed);
}

// The layout counts the body alone, so the header size is taken off again, leaving 12 bytes here
// and 8 for the down command.
constexpr script_command kWandOptions{.number = kMagicWandOptionsCommand,
                                      .flags = opcode_needs_document,
                                      .names = {"magic_wand_options"},
                                      .layout = {token_exactly, kOptionsLength - kScriptTokenHeaderSize},
                                      .compile = compile_options_line,
                                      .print = print_options_token,
                                      .execute = execute_options_token,
                                      .describe = describe_options_token};

constexpr script_command kWandDown{.number = kMagicWandDownCommand,
                                   .flags = opcode_needs_document,
                                   .names = {"magic_wand_down"},
                                   .layout = {token_exactly, kDownLength - kScriptTokenHeaderSize},
                                   .compile = compile_down_line,
                                   .print = print_down_token,
                                   .execute = execute_down_token,
                                   .describe = describe_down_token};

} // namespace

bool magic_wand_options_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias) {
    return run_script_command(kWandOptions, mode, session, token, context, alias, magic_wand_options_command);
}

bool magic_wand_down_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias) {
    return run_script_command(kWandDown, mode, session, token, context, alias, magic_wand_down_command);
}

namespace {

constexpr int32_t kCrossCursor = 2;
constexpr int16_t kSmallestAreaFrame = 16;
constexpr uint16_t kCommandKey = 0x100, kShiftKey = 0x200;

layer_window* wand_window() {
    return current_canvas ? static_cast<layer_window*>(current_canvas->window) : nullptr;
}

// The event point in the window and in target coordinates (the layer origin taken off for a layer).
bool wand_point(const event_record* event, picture* target, Point* local, Point* at) {
    // Converting to window coordinates needs the window as current port, and keep restores the
    // former port on return. The result is not clipped, so it may lie outside the target: canvas h
    // 20 on a layer with origin_h 30 gives -10. On failure neither point is written.
    layer_window* w = wand_window();
    if (event == nullptr || w == nullptr || target == nullptr) return false;
    saved_port keep;
    set_port(w);
    *local = event->where;
    global_to_local(local);
    *at = map_window_to_picture_short(current_canvas, *local);
    if (target != current_canvas) {
        at->h = static_cast<int16_t>(at->h - target->origin_h);
        at->v = static_cast<int16_t>(at->v - target->origin_v);
    }
    return true;
}

// The frame is drawn in XOR mode, so drawing it a second time at the same place erases it. Calls
// must therefore come in pairs with g_wand.frame unchanged between them.
void toggle_area_frame() {
    layer_window* w = wand_window();
    if (w == nullptr || !g_wand.frame_shown) return;
    saved_port keep;
    set_port(w);
    pen_normal();
    pen_mode(pen_mode_xor);
    frame_rect(&g_wand.frame);
    pen_normal();
}

// Sorting the corners makes a drag in any direction give an ordered rectangle: v 50, h 20 and v
// 10, h 60 give top 10, left 20, bottom 50, right 60.
Rect between(Point a, Point b) {
    return Rect{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

// The window frame of the target rectangle between the anchor and the point.
Rect window_frame(Point anchor_local, Point local) {
    return between(anchor_local, local);
}

// The press point in window coordinates, used for the visible frame. g_wand.anchor holds the same
// point in target coordinates, from which the area rectangle is built.
Point g_anchor_local{};

} // namespace

bool wand_area_drag_active() {
    return g_wand.dragging;
}

void wand_press(const event_record* event) {
    picture* target = get_wand_target();
    Point local{}, at{};
    if (!wand_point(event, target, &local, &at)) return;
    g_wand.anchor = at;
    g_anchor_local = local;
    // The area starts empty, so a release without movement leaves the area restriction off.
    g_wand.area_rect = Rect{at.v, at.h, at.v, at.h};
    g_wand.frame_shown = false;
    set_cursor_by_id(kCrossCursor, false);
    // Set last, so a press whose point cannot be resolved starts no drag, and tracking and release
    // then do nothing.
    g_wand.dragging = true;
}

void wand_track_area(const event_record* event) {
    if (!g_wand.dragging) return;
    picture* target = get_wand_target();
    Point local{}, at{};
    if (!wand_point(event, target, &local, &at)) return;
    const Rect area = between(g_wand.anchor, at);
    // A point level with the anchor in either direction gives an empty area and is ignored, which
    // leaves the previous frame and area standing.
    if (area.top >= area.bottom || area.left >= area.right) return;
    // The old frame must be erased before g_wand.frame is overwritten. On the first move
    // frame_shown is still false, so this call draws nothing.
    toggle_area_frame();
    g_wand.frame = window_frame(g_anchor_local, local);
    g_wand.frame_shown = true;
    toggle_area_frame();
    g_wand.area_rect = area;
}

void wand_release(const event_record* event) {
    if (!g_wand.dragging) return;
    g_wand.dragging = false;
    toggle_area_frame();
    // One side of 16 window pixels is enough: a frame of 20 by 3 counts as an area, one of 15 by
    // 15 as a plain click. This and the erasing above need frame_shown, so it is cleared only
    // afterwards.
    const bool big = g_wand.frame_shown && (g_wand.frame.right - g_wand.frame.left >= kSmallestAreaFrame ||
                                            g_wand.frame.bottom - g_wand.frame.top >= kSmallestAreaFrame);
    g_wand.frame_shown = false;
    picture* target = get_wand_target();
    if (target == nullptr) return;
    // The area is clipped in place through the reference. If nothing of it lies inside the target,
    // the restriction is turned off and the click goes on without it.
    Rect& a = g_wand.area_rect;
    a.top = std::max<int16_t>(a.top, 0);
    a.left = std::max<int16_t>(a.left, 0);
    a.bottom = std::min(a.bottom, target->height);
    a.right = std::min(a.right, target->width);
    g_wand.area_rect_on = big && a.top < a.bottom && a.left < a.right;
    wand_click(event, 0);
}

void wand_click(const event_record* event, int16_t sel_style) {
    canvas* c = current_canvas;
    picture* target = c ? get_wand_target() : nullptr;
    Point local{}, at{};
    if (!wand_point(event, target, &local, &at)) return;
    g_magic_wand.sel_style = sel_style;
    // A mouse-up event takes no new sample and applies the wand to the colours already held. Any
    // other event starts a new sample at its point, and a point outside the target ends the click
    // before anything is recorded.
    if (event->kind != mouse_up_event) {
        if (!target_holds(target, at.h, at.v)) return;
        sample_wand_seed(target, at.h, at.v);
        g_wand.sampled = true;
        // Colours the mouse passes over while the button is held join the sample.
        for (;;) {
            Point moved = local;
            int16_t result = 0;
            wait_mouse_change(wand_window(), &moved, &result);
            // Only result 5 keeps the loop going. Points outside the target are passed over
            // without ending it, so the mouse may leave the picture and come back.
            if (result != 5) break;
            const Point p = map_window_to_picture_short(c, moved);
            const int32_t h = p.h - (target != c ? target->origin_h : 0),
                          v = p.v - (target != c ? target->origin_v : 0);
            if (!target_holds(target, h, v)) continue;
            mark_wand_neighbourhood(target, h, v);
        }
    }
    if (!g_wand.sampled) return;
    record_wand_click();
    // Both modifier keys must be down: 0x300 forces connected growth for this click, while 0x100
    // or 0x200 alone leaves the choice to the setting.
    const bool forced = (event->modifiers & (kCommandKey | kShiftKey)) == (kCommandKey | kShiftKey);
    (void)apply_magic_wand(forced);
}
