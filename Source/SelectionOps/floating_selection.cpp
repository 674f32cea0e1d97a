// Floating selections. Pixels are 32-bit: top byte, red, green, blue. In a layer the top byte is the
// transparency (0 opaque, 0xff clear); in the canvas it is the selection mask (0 selected, 0xff not).
#include "SelectionOps/floating_selection.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Color/color_blend.h"
#include "Color/layer_combine.h"
#include "Color/log_exp_tables.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_names.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/row_writes.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Strokes/impasto_depth.h"
#include "Selections/canvas_selection.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/layer_origin.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_state.h"
#include "Selections/selection_tool_settings.h"

namespace {

// Lifts the selected part of the canvas or of a layer into a new floating layer, merges such a
// layer back into its parent, drops layers into the canvas, and fills or erases by the selection.
// The work goes row by row: pixels are read from a plane, weighed with the canvas's mask bytes for
// the same place, and written back. Planes are addressed in their own coordinates, which are
// canvas coordinates less the picture's origin. Where an operation opens an undo step, it does so
// before changing the pixels the step covers. Floating, dropping and copying to the floater mask
// hold recording off meanwhile and record a single command at the end.
constexpr int16_t kFloatCommand = 31;
constexpr int16_t kDropFloaterCommand = 34;
constexpr int16_t kMergeCommand = 89;
constexpr int16_t kCopyToFloaterMaskCommand = 274;
constexpr int16_t kCanvasFloaterName = 239; // of string list 1: "Layer %d"
constexpr int16_t kShellTexts = 400;
constexpr int16_t kLayerFloaterName = 115; // of string list 400
constexpr uint32_t kClear = 0xff000000u;
constexpr int16_t kFillProgressText = 47;
// What a new wet-paint object is built with.
constexpr int32_t kWetPaintValue = 153;

// Recording is held off while an operation runs, so that what it calls records nothing, and given back on
// every way out.
struct recording_off {
    // The former state is kept and given back, not simply "on", so holds can nest: an inner one
    // that ends leaves an outer one in force.
    bool was = suspend_recording();
    ~recording_off() { set_recording_suspended(was); }
};

IPictureDatabase* plane_of(const picture* p) {
    return p ? slot_database(p->image_plane) : nullptr;
}

// Clips r in place to a plane of this size. On false nothing is left and r may be inverted, so it
// must not be used: rows -8 to -2 become top 0, bottom -2. Callers that go on to size row buffers
// from the width rely on true meaning at least one row and one column.
bool clip_to(Rect* r, int16_t height, int16_t width) {
    r->top = std::max<int16_t>(r->top, 0);
    r->left = std::max<int16_t>(r->left, 0);
    r->bottom = std::min<int16_t>(r->bottom, height);
    r->right = std::min<int16_t>(r->right, width);
    return r->bottom > r->top && r->right > r->left;
}

// The horizontal shift comes first, although a Rect lists top before left. To go from canvas to
// picture coordinates, pass the negated origin.
Rect moved(Rect r, int16_t dh, int16_t dv) {
    return Rect{int16_t(r.top + dv), int16_t(r.left + dh), int16_t(r.bottom + dv), int16_t(r.right + dh)};
}

// The canvas mask bytes of count pixels from canvas column h on row v; 0xff outside the canvas.
void canvas_mask_row(canvas* c, int v, int h, int count, uint32_t* out) {
    // Filled beforehand, so that whatever the early returns or the clipping leave out reads as
    // unselected.
    std::fill(out, out + count, kClear);
    IPictureDatabase* db = plane_of(c);
    if (!db || v < 0 || v >= c->height) return;
    // With h = -3, count = 10 and a canvas 100 wide, first is 0 and last is 7: seven pixels are
    // read into out[3] onwards, and out[0] to out[2] stay at 0xff. The offset first - h keeps the
    // columns in step.
    const int first = std::max(h, 0), last = std::min(h + count, int(c->height > 0 ? c->width : 0));
    if (last <= first) return;
    db->pb_get(int16_t(v), int16_t(first), int16_t(last - first), out + (first - h));
}

// Watch cursor for the length of an operation.
struct lift_watch {
    lift_watch() { set_cursor_by_id(cursor_watch, false); }
    // Runs on early returns as well, so the watch does not outlive the operation.
    ~lift_watch() { set_cursor_by_id(cursor_arrow, false); }
};

// The top byte a layer pixel keeps where the canvas mask byte m erases it.
uint32_t erased(uint32_t pixel, uint32_t m) {
    // Erasing can only raise the transparency, and the colour is kept. A pixel with top byte 64
    // under mask byte 100 gets max(64, 155) = 155; under mask byte 0 it becomes wholly clear, and
    // under 0xff it stays as it was.
    if (m == 0xff || pixel > 0xfeffffffu) return pixel;
    if (m == 0) return pixel | kClear;
    const uint32_t top = std::max(pixel >> 24, 255 - m);
    return top << 24 | (pixel & 0x00ffffffu);
}

// One pixel of a floating layer I laid over its parent's H (merge_layer_into_parent); composite method 1
// multiplies the colours, any other mixes them.
uint32_t merged(uint32_t h, uint32_t i, uint32_t opacity, bool multiply) {
    // Opacity runs to 0xffff and the layer's coverage to 255. From their product come k, the
    // colour weight in 1/32768ths, and j, the coverage in 0 to 255. Opacity 0x8000 over an opaque
    // pixel gives k = 16320 and j = 127. Where either comes to 0 the parent's pixel stays
    // untouched.
    const uint32_t product = opacity * (255 - (i >> 24));
    const int32_t k = int32_t((product + 256) >> 9);
    if (k == 0) return h;
    if ((h >> 24) == 0xff) return i;
    const uint32_t j = product >> 16;
    if (j == 0) return h;
    int32_t hc[3] = {int32_t(h >> 16 & 0xff), int32_t(h >> 8 & 0xff), int32_t(h & 0xff)};
    const int32_t ic[3] = {int32_t(i >> 16 & 0xff), int32_t(i >> 8 & 0xff), int32_t(i & 0xff)};
    const uint32_t htop = h >> 24;
    if (htop != 0) {
        // Flattened over white by its coverage.
        const int32_t m = int32_t(65535 - htop * 257);
        // Black with top byte 128 has m = 32639 and becomes 255 - 127 = 128, the grey it shows
        // over white. The mixing below then works on colours as they are seen.
        for (int32_t& v : hc)
            v = 255 - ((m * (255 - v) + 0x8000) >> 16);
    }
    int32_t n = 0;
    // The transparency left is the product of both transparencies. With j = 127 and htop = 128 it
    // is 128 - 64 = 64. An opaque parent pixel skips this and stays opaque with n = 0.
    if (htop != 0 && j != 255) {
        const int32_t q = int32_t(255 - htop);
        n = 255 - int32_t(j) - int32_t((int64_t(q) * (255 - int32_t(j)) * 257 + 0x8000) >> 16);
    }
    if (multiply) {
        const log_exp_tables& t = colour_log_exp_tables();
        for (int c = 0; c < 3; ++c)
            hc[c] = multiply_level(t, uint32_t(hc[c]), uint32_t(ic[c]), k);
    } else {
        for (int c = 0; c < 3; ++c)
            hc[c] = hc[c] + ((k * (ic[c] - hc[c])) >> 15);
    }
    // Takes the white out again, so that the colour fits the transparency n. First n is lowered to
    // the smallest channel, since v - n must not be negative. With n = 64 a channel of 160 becomes
    // 96 * 255 / 191, which gives 128. At n = 0 there is no white to remove, and 255 would divide
    // by zero.
    if (n != 0 && n != 255) {
        n = std::min({n, hc[0], hc[1], hc[2]});
        for (int32_t& v : hc)
            v = std::clamp(((0x7f8000 / (255 - n)) * (v - n) + 0x4000) >> 15, 0, 255);
    }
    n = std::clamp(n, 0, 255);
    return uint32_t(n) << 24 | uint32_t(hc[0]) << 16 | uint32_t(hc[1]) << 8 | uint32_t(hc[2]);
}

// The payload is ten bytes in a fixed order: two raw flag bytes, then the rectangle as four
// shorts, top, left, bottom, right. The header's length has to match that sum.
void record_float_token(uint8_t rectangle, uint8_t copy, const Rect& area) {
    const script_token header{uint16_t(kFloatCommand), 0, kScriptTokenHeaderSize + 10};
    const uint8_t flags[2] = {rectangle, copy};
    const int16_t rect[4] = {area.top, area.left, area.bottom, area.right};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    record_token(flags, 2, script_data_raw);
    record_token(rect, 8, script_data_short);
}

void record_drop_token(bool masked) {
    // The payload is one short, 1 for a masked drop and 0 for a plain one.
    const script_token header{uint16_t(kDropFloaterCommand), 0, kScriptTokenHeaderSize + 2};
    const int16_t value = masked ? 1 : 0;
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    record_token(&value, 2, script_data_short);
}

// Takes a layer out of the tree into the open step, which puts it back after its predecessor.
void move_into_step(undo_record* step, picture* layer) {
    list_node* node = as_node(static_cast<layer_header*>(layer));
    // Read before list_remove takes the node out of its list, as this neighbour is the anchor that
    // tells undo where the layer belongs.
    picture* before = as_picture(as_layer(node->prev));
    list_remove(node);
    auto* note = reinterpret_cast<layer_move*>(alloc_ptr_clear(sizeof(layer_move)));
    if (note) {
        note->layer = layer;
        note->anchor = before;
        list_insert_after(step->layer_moves.prev, reinterpret_cast<list_node*>(note));
    }
    // From here on the layer hangs in the step's list, not in the tree. The pointer stays in use:
    // merge_layer_into_parent still clears its selected flag afterwards.
    list_insert_after(step->floaters.prev, node);
}

// The new floating layer over the area (canvas coordinates), its fields as a floating layer has them.
picture* new_floating_layer(canvas* c, picture* source, const Rect& area, bool through_mask) {
    // The layer is made but not linked into the tree; float_selection does that and also undoes it
    // on failure. Null comes back when the picture cannot be made.
    picture* layer = create_layer_picture(c, area, kClear);
    if (!layer) return nullptr;
    layer->kind = picture_kind_pixel;
    layer->depth = 1;
    // Chosen so that the plane's content corner falls on the area's corner. With content_h 2 and
    // area.left 100 the origin is 98, so plane column 2 is canvas column 100.
    layer->origin_h = int16_t(area.left - layer->content_h);
    layer->origin_v = int16_t(area.top - layer->content_v);
    layer->bounds = area;
    layer->drawing_outside_selection = 0;
    layer->drawing_limited = 0;
    layer->opacity = 0xffff;
    layer->transparency_on = 1;
    const bool from_canvas = source == c;
    layer->composite_method = from_canvas ? 0 : source->composite_method;
    // A layer lifted from the canvas shows and combines depth when the canvas has a depth plane;
    // one lifted from a layer takes over that layer's settings.
    layer->depth_display = from_canvas ? (database_is_valid(c->extra_plane) ? 1 : 0) : source->depth_display;
    layer->depth_composite_method =
        from_canvas ? (database_is_valid(c->extra_plane) ? 1 : 0) : source->depth_composite_method;
    layer->preserve_transparency = 0;
    layer->pick_up_color = 1;
    layer->selection_mask_present = through_mask ? c->selection_mask_present : 0;
    layer->thumbnails_dirty = 1;
    return layer;
}

// The floating layer's friskets: copies of the canvas's selected ones in the layer's coordinates.
void give_friskets(canvas* c, picture* layer) {
    // A null next means the canvas's list was never set up, which counts as empty.
    if (c->friskets.next == nullptr || list_is_empty(&c->friskets)) return;
    if (!copy_selected_friskets(&layer->friskets, &c->friskets)) return;
    // Fixed values carry 16 fraction bits, hence the 65536. With origin 98 a frisket point at
    // canvas column 100 moves by -98.0 to layer column 2.
    const Fixed dx = Fixed(-int32_t(layer->origin_h) * 65536), dy = Fixed(-int32_t(layer->origin_v) * 65536);
    for (list_node* n = layer->friskets.next; n != &layer->friskets; n = n->next) {
        auto* f = reinterpret_cast<frisket*>(n);
        // The mark is cleared on the copies; the canvas's own friskets are not touched by this
        // loop.
        f->flags = uint16_t(f->flags & ~frisket_marked);
        translate_frisket(f, dx, dy);
    }
    set_selection_drawing_mode(0);
}

// A depth pulled towards the fill value by the mask byte m: 0 keeps it, 0xff gives the fill whole.
uint32_t depth_towards_fill(uint32_t value, uint32_t fill, uint32_t m) {
    // The ends are handled apart because 0xff scales to 16383, just short of the 16384 that would
    // reach the fill. In between, depth 1000 with fill 0 and m = 128 has k = 8224 and comes to
    // 498. The depth sits in the low 16 bits, and the upper half of the word is kept.
    if (m == 0) return value;
    if (m == 0xff) return fill;
    const int32_t k = int32_t((m * 257) >> 2);
    const int32_t v = int32_t(value & 0xffffu);
    const int32_t pulled = v + ((k * (int32_t(fill & 0xffffu) - v)) >> 14);
    return (value & 0xffff0000u) | (uint32_t(pulled) & 0xffffu);
}

// The source's wet paint goes with the lifted pixels: the floating layer gets a wet-paint object of its
// own and the rows of the source's wet plane, unchanged.
void lift_wet_paint(picture* source, picture* layer, const Rect& area) {
    IPictureDatabase* from = slot_database(source->aux_plane);
    if (!source->wet_paint || !from) return;
    layer->wet_paint = new (std::nothrow) ZizuduvOre(layer, kWetPaintValue);
    if (!layer->wet_paint) return;
    if (!make_plane_slot_like(layer->aux_plane, source->aux_plane, layer, layer->width, layer->height)) {
        // A wet-paint object must not stay behind without its plane, so it is deleted and the
        // pointer cleared. The lift itself goes on without wet paint.
        delete_digital_wet(layer->wet_paint, 1);
        layer->wet_paint = nullptr;
        return;
    }
    IPictureDatabase* to = slot_database(layer->aux_plane);
    const int16_t width = int16_t(area.right - area.left);
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int16_t v = area.top; v < area.bottom; ++v) {
        // The same canvas row and column are turned into each plane's own coordinates, so source
        // and layer may have different origins.
        from->pb_get(int16_t(v - source->origin_v), int16_t(area.left - source->origin_h), width, row.data());
        to->pb_put(int16_t(v - layer->origin_v), int16_t(area.left - layer->origin_h), width, row.data());
    }
    layer->wet_paint->SetWetRect(moved(area, int16_t(-layer->origin_h), int16_t(-layer->origin_v)));
}

// The source's depth goes with the lifted pixels. Through the mask each depth is pulled towards the flat
// value of the canvas's depth plane as far as the pixel is unselected (mask byte m, 0xff: all the way).
void lift_depth(canvas* c, picture* source, picture* layer, const Rect& area, bool through_mask) {
    IPictureDatabase* from = database_is_valid(source->extra_plane) ? slot_database(source->extra_plane) : nullptr;
    // Without a depth plane in the source, or when the layer cannot get one, the lift goes on
    // without depth.
    if (!from || !ensure_depth_database(layer)) return;
    IPictureDatabase* to = slot_database(layer->extra_plane);
    IPictureDatabase* canvas_depth = database_is_valid(c->extra_plane) ? slot_database(c->extra_plane) : nullptr;
    // Unselected pixels are to lie flat on the canvas, so its plain depth value is used; a canvas
    // without a depth plane leaves the source's own value to stand in.
    const uint32_t fill = (canvas_depth ? canvas_depth : from)->GetConstValue();
    const int16_t width = int16_t(area.right - area.left);
    std::vector<uint32_t> row(static_cast<size_t>(width)), mask(static_cast<size_t>(width));
    for (int16_t v = area.top; v < area.bottom; ++v) {
        from->pb_get(int16_t(v - source->origin_v), int16_t(area.left - source->origin_h), width, row.data());
        if (through_mask) {
            canvas_mask_row(c, v, area.left, width, mask.data());
            for (int16_t x = 0; x < width; ++x)
                row[size_t(x)] = depth_towards_fill(row[size_t(x)], fill, mask[size_t(x)] >> 24);
        }
        to->pb_put(int16_t(v - layer->origin_v), int16_t(area.left - layer->origin_h), width, row.data());
    }
}

} // namespace

// Returns true with the new layer linked under source, made current and selected. With copy the
// source keeps its pixels, otherwise a hole is left in them. False comes back when nothing of the
// area lies on the source, or when the layer, the row buffers or the undo step cannot be had.
bool float_selection(canvas* c, picture* source, uint8_t rectangular, uint8_t copy, int16_t switch_tool,
                     int16_t with_undo) {
    (void)switch_tool; // the tool in hand is the Palettes' to change: the menu and the tools keep theirs
    if (!c || !source) return false;
    recording_off held;
    // A layer does not pile up floating layers: its last floating child is merged down first, or,
    // if source is itself such a child, it goes into its parent and the lift carries on from
    // there. Each merge opens and commits its own undo step, so this has to be finished before the
    // float's step is begun.
    if (source != c) {
        list_node* kids = layer_children(source);
        if (kids && kids->next && !list_is_empty(kids)) {
            (void)merge_layer_into_parent(c, as_picture(as_layer(kids->prev)), false);
        } else {
            picture* parent = find_layer_parent(c, source);
            if (parent && parent != c && merge_layer_into_parent(c, source, false)) {
                // The merge has moved the old source out of the tree into its undo step, so the
                // parent takes its place as source and as current layer.
                source = parent;
                set_current_layer(c, parent);
            }
        }
    }
    deselect_layers(c, 0);
    // The rectangle is taken whole only while drawing is not limited; otherwise the lift goes
    // through the mask, over the selection's bounds.
    const bool through_rect = rectangular && !c->drawing_limited;
    Rect area = through_rect ? c->op_rect : c->selection_bounds;
    // The area in the source's plane, clipped to it.
    Rect in_source = moved(area, int16_t(-source->origin_h), int16_t(-source->origin_v));
    // Clipped in the source's coordinates and moved back, so area and in_source name the same
    // pixels from here on. With origin 50, width 30 and an area from column 40 to 100, in_source
    // is 0 to 30 and area becomes 50 to 80.
    if (!clip_to(&in_source, source->height, source->width)) return false;
    area = moved(in_source, source->origin_h, source->origin_v);
    if (source == c && !clip_to(&area, c->height, c->width)) return false;

    picture* layer = new_floating_layer(c, source, area, !through_rect);
    if (!layer) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    list_node* kids = layer_children(source);
    // A picture that has had no children yet has an unset list head, which must be set up before
    // the insertion. The new layer goes in at the end.
    if (kids->next == nullptr) list_init(kids);
    list_insert_after(kids->prev, as_node(static_cast<layer_header*>(layer)));

    const int16_t width = int16_t(area.right - area.left);
    std::vector<uint32_t> row, mask;
    try {
        row.resize(size_t(width));
        mask.resize(size_t(width));
    } catch (const std::bad_alloc&) {
        // Unlinked before it is disposed of, so that the tree does not keep a pointer to it.
        list_remove(as_node(static_cast<layer_header*>(layer)));
        dispose_layer(layer);
        report_error(message_out_of_memory);
        return false;
    }
    IPictureDatabase* from = plane_of(source);
    IPictureDatabase* to = plane_of(layer);
    for (int16_t v = area.top; v < area.bottom; ++v) {
        from->pb_get(int16_t(v - source->origin_v), int16_t(area.left - source->origin_h), width, row.data());
        if (through_rect) {
            // A rectangle comes away opaque throughout: the top byte is cleared whatever it meant
            // in the source.
            for (uint32_t& p : row)
                p &= 0x00ffffffu;
        } else {
            // Coverage is the lesser of the source's and the selection's.
            canvas_mask_row(c, v, area.left, width, mask.data());
            for (int16_t x = 0; x < width; ++x) {
                // A canvas pixel's top byte is its mask and not a transparency, so the canvas
                // counts as opaque. For a layer pixel with 0x20 under mask byte 0x80 the result is
                // 0x80.
                const uint32_t own = source == c ? 0 : row[size_t(x)] >> 24;
                row[size_t(x)] = std::max(own, mask[size_t(x)] >> 24) << 24 | (row[size_t(x)] & 0x00ffffffu);
            }
        }
        to->pb_put(int16_t(v - layer->origin_v), int16_t(area.left - layer->origin_h), width, row.data());
    }
    lift_wet_paint(source, layer, area);
    lift_depth(c, source, layer, area, !through_rect);

    if (with_undo) {
        // A copy changes no source pixels, so its step notes just the new layer. A real lift needs
        // a snapshot of the picture that gets the hole.
        const bool opened = copy ? begin_undo_record(c, undo_kind_layer_made, kFloatCommand, false)
                                 : (source == c ? begin_undo_snapshot(c, false, kFloatCommand, nullptr)
                                                : begin_layer_undo_snapshot(c, source, false, kFloatCommand,
                                                                            nullptr));
        undo_record* step = opened ? newest_undo_record() : nullptr;
        if (!step) {
            // The source has not been changed yet at this point, so taking the new layer away
            // again is enough to back out.
            list_remove(as_node(static_cast<layer_header*>(layer)));
            dispose_layer(layer);
            report_error(message_no_memory_for_undo);
            return false;
        }
        if (!copy) {
            // Has to come before the hole is made below, or the step would save the emptied
            // pixels. The kind is then set so that the step stands for both the pixels and the new
            // layer.
            save_undo_rect_of(c, source, &in_source, false);
            step->kind = undo_kind_pixels_layer_made;
        }
        step->other_layer = layer;
    }
    if (!copy) {
        lift_watch watch;
        // The canvas has no transparency to leave behind, so its hole takes the paper colour with
        // top byte 0; a layer's hole becomes clear. The canvas is filled in area, a layer in
        // in_source, each in its own coordinates.
        if (source == c) {
            if (through_rect)
                fill_picture_rect(c, area, c->paper_color & 0x00ffffffu, false, false);
            else
                fill_selected_area(c, &area, c->paper_color & 0x00ffffffu, false, true);
        } else {
            if (through_rect)
                fill_picture_rect(source, in_source, kClear, true, false);
            else
                fill_selected_area(source, &in_source, kClear, true, true);
        }
        // The hole the lift leaves is in the source's own pixels.
        invalidate_item_thumbnails(source);
        mark_thumbnails_dirty(c, true);
    }

    unsigned char base[256] = {};
    if (source == c) {
        get_indexed_pstring(base, kMessageList, kCanvasFloaterName);
        make_layer_name(c, base, layer->name);
    } else {
        get_indexed_pstring(base, kShellTexts, kLayerFloaterName);
        // A Pascal string: byte 0 is the length, which is cut so that the text fits the name field
        // behind its own length byte.
        const uint8_t n = std::min<uint8_t>(base[0], sizeof layer->name - 1);
        layer->name[0] = n;
        std::copy(base + 1, base + 1 + n, layer->name + 1);
    }
    // A lift through the mask takes the selection's outlines along; a rectangle has none to take,
    // so its selection is simply the whole content.
    if (!through_rect)
        give_friskets(c, layer);
    else
        layer->selection_bounds = Rect{layer->content_v, layer->content_h,
                                       int16_t(layer->content_v + (area.bottom - area.top)),
                                       int16_t(layer->content_h + width)};
    c->current_preserve_transparency = 0;
    c->current_pick_up_color = 1;
    layer->selected = 1;
    set_current_layer(c, layer);
    update_layer_bounds(layer, 0);
    if (source != c) update_layer_bounds(source, 0);
    invalidate_canvas_rect(c, &area);
    // Given back before the end of the function, because the token below would not be recorded
    // while recording is held off. The destructor later sets the same state again.
    set_recording_suspended(held.was);
    if (with_undo) commit_undo_record();
    // The token carries the canvas's op_rect as it stands, not the clipped area.
    record_float_token(rectangular, copy, c->op_rect);
    update_layer_controls(true);
    update_last_effect_items();
    return true;
}

namespace {

// The depth under a fill goes flat as far as the pixels are selected: mask byte m keeps that much of it
// (255 all, 0 none: the plane's fill value whole).
uint32_t depth_kept_by_mask(uint32_t value, uint32_t fill, uint32_t m) {
    // The counterpart of depth_towards_fill with the mask's sense turned round: here the selected
    // pixels go flat. Depth 1000 with fill 0 and m = 128 keeps 501.
    if (m == 0) return fill;
    if (m == 0xff) return value;
    const int32_t k = int32_t((m * 257) >> 2);
    const int32_t f = int32_t(fill & 0xffffu);
    const int32_t kept = f + ((k * (int32_t(value & 0xffffu) - f)) >> 14);
    return (value & 0xffff0000u) | (uint32_t(kept) & 0xffffu);
}

// r must already be clipped to pic, and is in its coordinates; the origin is added to find the
// mask bytes. Water-colour and liquid-ink layers are left out, as are pictures without a valid
// depth plane.
void flatten_selected_depth(picture* pic, const Rect& r) {
    IPictureDatabase* depth = pic->kind != picture_kind_water_color && pic->kind != picture_kind_liquid_ink &&
                                      database_is_valid(pic->extra_plane)
                                  ? slot_database(pic->extra_plane)
                                  : nullptr;
    canvas* c = current_canvas;
    if (!depth || !c) return;
    const uint32_t fill = depth->GetConstValue();
    const int16_t width = int16_t(r.right - r.left);
    std::vector<uint32_t> values(static_cast<size_t>(width)), mask(static_cast<size_t>(width));
    for (int16_t v = r.top; v < r.bottom; ++v) {
        canvas_mask_row(c, v + pic->origin_v, r.left + pic->origin_h, width, mask.data());
        depth->pb_get(v, r.left, width, values.data());
        for (int16_t x = 0; x < width; ++x)
            values[size_t(x)] = depth_kept_by_mask(values[size_t(x)], fill, mask[size_t(x)] >> 24);
        depth->pb_put(v, r.left, width, values.data());
    }
}

} // namespace

// The area is in pic's own coordinates, and nothing happens when it misses the picture or the row
// buffers cannot be had. No undo step is opened here: float_selection, for one, has saved the area
// before calling.
void fill_selected_area(picture* pic, const Rect* area, uint32_t value, bool through_mask, bool show_progress) {
    IPictureDatabase* db = plane_of(pic);
    if (!db || !area) return;
    Rect r = *area;
    if (!clip_to(&r, pic->height, pic->width)) return;
    const int16_t width = int16_t(r.right - r.left);
    std::vector<uint32_t> row, other;
    try {
        row.resize(size_t(width));
        other.resize(size_t(width));
    } catch (const std::bad_alloc&) {
        return;
    }
    lift_watch watch;
    std::optional<scoped_progress> progress;
    if (show_progress) progress.emplace(kFillProgressText);
    // Before the pixels change: a canvas's own mask bytes tell how far each is selected.
    flatten_selected_depth(pic, r);
    canvas* c = current_canvas;
    const bool is_canvas = pic->is_canvas != 0;
    const uint32_t value_top = value >> 24;
    for (int16_t v = r.top; v < r.bottom; ++v) {
        // Progress is a fraction of 65536: row 50 of 100 gives 32768. As v stays below r.bottom,
        // the value stays below 65536 and fits 16 bits.
        if (progress) (void)set_progress(uint16_t((int32_t(v - r.top) << 16) / (r.bottom - r.top)), false);
        db->pb_get(v, r.left, width, row.data());
        if (!through_mask) {
            std::fill(other.begin(), other.end(), value);
            (void)mask_row_by_selection(pic, v, r.left, width, other.data(), row.data(), false);
            db->pb_put(v, r.left, width, other.data());
            continue;
        }
        if (is_canvas) {
            // On the canvas the pixel's own top byte says how far it is selected. At 0 the pixel
            // is replaced whole, mask byte included; at 128 the value is blended in with weight
            // 32639 of 65535; at 0xff the pixel stays.
            for (uint32_t& p : row) {
                const uint32_t top = p >> 24;
                if (top == 0)
                    p = value;
                else if (top < 0xff)
                    p = blend_argb(p, value, 65535 - top * 257);
            }
        } else if (c) {
            canvas_mask_row(c, v + pic->origin_v, r.left + pic->origin_h, width, other.data());
            for (int16_t x = 0; x < width; ++x) {
                uint32_t& p = row[size_t(x)];
                const uint32_t m = other[size_t(x)] >> 24;
                if (m == 0 || p > 0xfeffffffu)
                    p = value;
                else if (m != 0xff)
                {
                    // A partly selected layer pixel keeps its colour, and only its transparency
                    // moves towards the value's. Filling with kClear, an opaque pixel under mask
                    // byte 128 gets 255 - 127 = 128.
                    const int32_t top = int32_t(value_top) +
                                        (int32_t(m) * (int32_t(p >> 24) - int32_t(value_top)) + 128) / 256;
                    p = uint32_t(std::clamp(top, 0, 255)) << 24 | (p & 0x00ffffffu);
                }
            }
        }
        db->pb_put(v, r.left, width, row.data());
    }
}

// The area is in the layer's coordinates, and the mask is read at the matching place on the
// current canvas. Colours stay, so just the top bytes change.
void erase_selected_layer_area(picture* layer, const Rect* area, bool show_progress) {
    (void)show_progress;
    IPictureDatabase* db = plane_of(layer);
    canvas* c = current_canvas;
    if (!db || !area || !c) return;
    Rect r = *area;
    if (!clip_to(&r, layer->height, layer->width)) return;
    const int16_t width = int16_t(r.right - r.left);
    std::vector<uint32_t> row(static_cast<size_t>(width)), mask(static_cast<size_t>(width));
    lift_watch watch;
    for (int16_t v = r.top; v < r.bottom; ++v) {
        db->pb_get(v, r.left, width, row.data());
        canvas_mask_row(c, v + layer->origin_v, r.left + layer->origin_h, width, mask.data());
        for (int16_t x = 0; x < width; ++x)
            row[size_t(x)] = erased(row[size_t(x)], mask[size_t(x)] >> 24);
        db->pb_put(v, r.left, width, row.data());
    }
}

void erase_selected_mask_area(mask_channel* mask, const Rect* area, bool show_progress) {
    (void)show_progress;
    canvas* c = current_canvas;
    IPictureDatabase* db = mask ? slot_database(mask->plane) : nullptr;
    if (!db || !area || !c) return;
    Rect r = *area;
    // The area is in canvas coordinates here, so it is clipped to the canvas first and then to
    // where the mask lies on it.
    if (!clip_to(&r, c->height, c->width)) return;
    // The mask's values lie from its origin on, over its own bounds.
    Rect own = moved(mask->bounds, mask->origin_h, mask->origin_v);
    if (!rect_intersect(r, own, &r)) return;
    const int16_t width = int16_t(r.right - r.left);
    std::vector<uint8_t> values(static_cast<size_t>(width));
    std::vector<uint32_t> selection(static_cast<size_t>(width));
    lift_watch watch;
    for (int16_t v = r.top; v < r.bottom; ++v) {
        const int16_t mv = int16_t(v - mask->origin_v), mh = int16_t(r.left - mask->origin_h);
        db->pb_get_mask_packed(mv, mh, width, values.data(), false);
        canvas_mask_row(c, v, r.left, width, selection.data());
        // In this plane 0xff is the erased value, so a partly selected place is raised to at least
        // 255 - m: with m = 100 a value of 30 becomes 155, while 200 stays.
        for (int16_t x = 0; x < width; ++x) {
            const uint32_t m = selection[size_t(x)] >> 24;
            uint8_t& value = values[size_t(x)];
            if (m == 0)
                value = 0xff;
            else if (m != 0xff)
                value = uint8_t(std::max<uint32_t>(value, 255 - m));
        }
        db->pb_put_mask_packed(mv, mh, width, values.data());
    }
}

namespace {

// Rewrites every pixel of the current layer within the area (canvas coordinates; null: the layer's bounds).
template <typename Change> void change_layer_area(canvas* c, const Rect* area, Change change) {
    // plane_of accepts null, so a missing canvas or current layer ends quietly below. The
    // selection is not consulted, and no undo step is opened here.
    picture* layer = c ? c->current_layer : nullptr;
    IPictureDatabase* db = plane_of(layer);
    if (!db) return;
    Rect r = moved(area ? *area : layer->bounds, int16_t(-layer->origin_h), int16_t(-layer->origin_v));
    if (!clip_to(&r, layer->height, layer->width)) return;
    std::vector<uint32_t> row(size_t(r.right - r.left));
    for (int16_t v = r.top; v < r.bottom; ++v) {
        db->pb_get(v, r.left, int16_t(row.size()), row.data());
        for (uint32_t& p : row)
            p = change(p);
        db->pb_put(v, r.left, int16_t(row.size()), row.data());
    }
}

} // namespace

void recolour_layer_area(canvas* c, const Rect* area, uint32_t colour) {
    // The top byte is kept, so soft edges keep their transparency under the new colour.
    change_layer_area(c, area, [colour](uint32_t p) { return (p & kClear) | (colour & 0x00ffffffu); });
}

void make_layer_area_opaque(canvas* c, const Rect* area) {
    // Clearing the top byte makes each pixel opaque and brings out whatever colour it held, also
    // where it was clear.
    change_layer_area(c, area, [](uint32_t p) { return p & 0x00ffffffu; });
}

// Lays a pixel layer over the pixel layer it hangs under; a null layer means the current one. The
// canvas does not count as a parent here, that being drop_floater_into_canvas's work. With
// keep_layer the pixels go down but the layer stays in the tree and current.
bool merge_layer_into_parent(canvas* c, picture* layer, bool keep_layer) {
    if (!c) return false;
    if (!layer) layer = c->current_layer;
    if (!layer || layer->kind != picture_kind_pixel) return false;
    picture* parent = find_layer_parent(c, layer);
    if (!parent || parent == c || parent->is_canvas || parent->kind != picture_kind_pixel) return false;
    invalidate_canvas_rect(c, &layer->bounds);
    if (!begin_layer_undo_snapshot(c, parent, false, kMergeCommand, nullptr)) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    undo_record* step = newest_undo_record();
    // The step is marked as one that takes a layer away, to match the move into it further down.
    if (!keep_layer && step) {
        step->kind = undo_kind_layers_dropped;
        step->other_layer = parent;
    }
    if ((drop_with_mask != 0) && step) {
        // The bounds go into the step before the mask is dropped, so that the old ones are kept.
        step->selection_bounds = c->selection_bounds;
        if (c == current_canvas) drop_selection_mask();
    }
    Rect area = moved(layer->bounds, int16_t(-parent->origin_h), int16_t(-parent->origin_v));
    // A layer lying wholly outside its parent changes no pixels, but is still taken out of the
    // tree below unless it is to be kept.
    const bool touches = clip_to(&area, parent->height, parent->width);
    if (touches) {
        save_undo_rect_of(c, parent, &area, false);
        IPictureDatabase* to = plane_of(parent);
        IPictureDatabase* from = plane_of(layer);
        IPictureDatabase* mask_db = plane_of(c);
        const int16_t width = int16_t(area.right - area.left);
        std::vector<uint32_t> h_row(static_cast<size_t>(width)), i_row(static_cast<size_t>(width)), m_row(static_cast<size_t>(width));
        const bool multiply = layer->composite_method == 1;
        // The depth goes down too when the canvas and both layers carry it.
        IPictureDatabase* layer_depth =
            database_is_valid(c->extra_plane) && database_is_valid(layer->extra_plane) ? slot_database(layer->extra_plane)
                                                                                       : nullptr;
        IPictureDatabase* parent_depth =
            layer_depth && database_is_valid(parent->extra_plane) ? slot_database(parent->extra_plane) : nullptr;
        std::vector<uint32_t> d_row, e_row;
        if (parent_depth) {
            d_row.resize(size_t(width));
            e_row.resize(size_t(width));
            // Chooses the procedure that current_depth_combine_proc stands for, so it must come
            // before the rows are combined.
            select_depth_combine_proc(layer);
        }
        for (int16_t v = area.top; v < area.bottom; ++v) {
            const int16_t canvas_v = int16_t(v + parent->origin_v), canvas_h = int16_t(area.left + parent->origin_h);
            to->pb_get(v, area.left, width, h_row.data());
            from->pb_get(int16_t(canvas_v - layer->origin_v), int16_t(canvas_h - layer->origin_h), width,
                         i_row.data());
            for (int16_t x = 0; x < width; ++x)
                h_row[size_t(x)] = merged(h_row[size_t(x)], i_row[size_t(x)], layer->opacity, multiply);
            to->pb_put(v, area.left, width, h_row.data());
            if (parent_depth) {
                parent_depth->pb_get(v, area.left, width, d_row.data());
                layer_depth->pb_get(int16_t(canvas_v - layer->origin_v), int16_t(canvas_h - layer->origin_h),
                                    width, e_row.data());
                current_depth_combine_proc(d_row.data(), e_row.data(), i_row.data(), 0, width);
                // Depth holds 16 bits, so a sum that runs over is held at the top: 0x012000
                // becomes 0xffff. The top byte is not part of the depth and is kept.
                for (uint32_t& d : d_row)
                    d = (d & 0xff000000u) | std::min<uint32_t>(d & 0x00ffffffu, 0xffffu);
                parent_depth->pb_put(v, area.left, width, d_row.data());
            }
            if ((drop_with_mask != 0) && mask_db && canvas_v >= 0 && canvas_v < c->height) {
                canvas_mask_row(c, canvas_v, canvas_h, width, m_row.data());
                for (int16_t x = 0; x < width; ++x) {
                    // The lower byte is the more selected one, so the merged layer's shape joins
                    // the selection: an unselected place under a layer pixel with top byte 0x40
                    // gets mask byte 0x40.
                    const uint32_t m = std::min(m_row[size_t(x)] >> 24, i_row[size_t(x)] >> 24);
                    m_row[size_t(x)] = m << 24 | (m_row[size_t(x)] & 0x00ffffffu);
                }
                // The row may reach past the canvas on both sides. With canvas_h = -4, width 20
                // and a canvas 10 wide, columns 0 to 10 are written, starting from m_row[4].
                const int first = std::max<int>(canvas_h, 0), last = std::min<int>(canvas_h + width, c->width);
                if (last > first)
                    mask_db->pb_put(canvas_v, int16_t(first), int16_t(last - first),
                                    m_row.data() + (first - canvas_h));
            }
        }
    }
    // With a step the layer goes into it, so that undo can put it back; without one it is just
    // unlinked. The parent then becomes current, so that the canvas does not go on pointing at a
    // layer outside the tree.
    if (!keep_layer) {
        if (step)
            move_into_step(step, layer);
        else
            list_remove(as_node(static_cast<layer_header*>(layer)));
        layer->selected = 0;
        parent->selected = 1;
        set_current_layer(c, parent);
        update_layer_controls(true);
    }
    commit_undo_record();
    update_layer_bounds(parent, 0);
    if ((drop_with_mask != 0) && c == current_canvas) {
        c->selection_mask_present = 1;
        rebuild_selection_outline(nullptr);
        set_selection_drawing_mode(2);
    }
    update_last_effect_items();
    if (!keep_layer) invalidate_canvas_rect(c, &parent->bounds);
    invalidate_item_thumbnails(parent);
    mark_thumbnails_dirty(c, true);
    return true;
}

// Copies the current layer's pixels into the canvas; the layer itself stays where it is. Masked,
// the layer is combined with the canvas, otherwise its colours replace the canvas's. With no
// layer, or one off the canvas, no pixels change, but the undo step and the token are still made.
void drop_floater_into_canvas(canvas* c, bool masked) {
    if (!c) return;
    picture* layer = c->current_layer;
    Rect area{};
    if (layer) get_layer_bounds(layer, &area);
    bool touches = layer && clip_to(&area, c->height, c->width);
    // A group, a shape or a text keeps no pixels of its own: its rendering over the area is dropped.
    picture* rendering = touches && layer_keeps_no_pixels(layer->kind) ? render_layer_over(layer, area) : nullptr;
    picture* source = rendering != nullptr ? rendering : layer;
    touches = touches && (rendering != nullptr || !layer_keeps_no_pixels(layer->kind)) && plane_of(source);
    {
        recording_off held;
        Rect saved = c->op_rect;
        // When nothing is touched the step covers the op_rect instead, as area then holds no
        // usable rectangle.
        if (touches) saved = area;
        begin_undo_rect(c, &saved, kDropFloaterCommand);
        if (touches) {
            const int16_t width = int16_t(area.right - area.left);
            std::vector<uint32_t> row(static_cast<size_t>(width)), own(static_cast<size_t>(width));
            IPictureDatabase* db = plane_of(c);
            IPictureDatabase* from = plane_of(source);
            // Sets up the combining for this source before the loop fetches the procedure and runs
            // it on each row.
            if (masked) setup_layer_float_combine(source, false);
            for (int16_t v = area.top; v < area.bottom; ++v) {
                db->pb_get(v, area.left, width, row.data());
                from->pb_get(int16_t(v - source->origin_v), int16_t(area.left - source->origin_h), width, own.data());
                if (masked) {
                    RIP_instance().GetFloatCombineProc()(row.data(), own.data(), width);
                } else {
                    // The canvas's top byte is its selection mask and must survive the drop. The
                    // layer's transparency plays no part here, so the colours of clear pixels are
                    // copied too.
                    for (int16_t x = 0; x < width; ++x)
                        row[size_t(x)] = (row[size_t(x)] & kClear) | (own[size_t(x)] & 0x00ffffffu);
                }
                db->pb_put(v, area.left, width, row.data());
            }
            invalidate_canvas_rect(c, &area);
        }
        commit_undo_record();
        invalidate_item_thumbnails(c);
        mark_thumbnails_dirty(c, true);
    }
    // source points at the rendering when there is one, so it can go only after the last row has
    // been read.
    if (rendering != nullptr) dispose_picture(rendering);
    // Placed after the block that holds recording off, or the token would not be recorded.
    record_drop_token(masked);
}

// Turns the canvas's selection into the current layer's transparency: mask byte 0 makes a pixel
// opaque, 0xff makes it clear, and the colours stay.
void copy_to_floater_mask() {
    canvas* c = current_canvas;
    picture* layer = c ? c->current_layer : nullptr;
    IPictureDatabase* db = plane_of(layer);
    if (!db || !is_pixel_layer_kind(layer->kind)) return;
    Rect area = layer->bounds;
    // Parts of the layer outside the canvas have no mask bytes, so they keep their transparency.
    if (!clip_to(&area, c->height, c->width)) return;
    const int16_t width = int16_t(area.right - area.left);
    std::vector<uint32_t> row, mask;
    // The buffers are had before the undo step is opened, so running out of memory leaves no open
    // step behind.
    try {
        row.resize(size_t(width));
        mask.resize(size_t(width));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return;
    }
    const Rect in_layer = moved(area, int16_t(-layer->origin_h), int16_t(-layer->origin_v));
    {
        recording_off held;
        begin_layer_undo_for(c, layer, &in_layer, false, kCopyToFloaterMaskCommand);
        for (int16_t v = area.top; v < area.bottom; ++v) {
            db->pb_get(int16_t(v - layer->origin_v), in_layer.left, width, row.data());
            canvas_mask_row(c, v, area.left, width, mask.data());
            for (int16_t x = 0; x < width; ++x)
                row[size_t(x)] = (mask[size_t(x)] & kClear) | (row[size_t(x)] & 0x00ffffffu);
            db->pb_put(int16_t(v - layer->origin_v), in_layer.left, width, row.data());
        }
        commit_undo_record();
    }
    record_command(kCopyToFloaterMaskCommand);
    invalidate_canvas_rect(c, &area);
    invalidate_item_thumbnails(layer);
    mark_thumbnails_dirty(c, true);
}
