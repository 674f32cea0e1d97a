/*
 * Turns layers of each kind into plain pixels by merging them, a row at a time, into a pixel
 * picture. render_layer_into chooses the way by kind and recurses through child lists; shapes and
 * texts are first drawn into a temporary part, and all the ways meet in merge_pixels, which mixes
 * colours by merge_layer_row or, for a canvas target, by the display's proc. Conversions that
 * replace a layer render first and touch the layer list and the undo step afterwards, so a failed
 * rendering leaves the layer in place. collapse_group and replace_by_pixels note their changes in
 * an undo step that their caller has opened. The two progress counters are shared state and are
 * set up before such a rendering starts.
 */
#include "Pictures/layer_conversion.h"

#include <algorithm>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Color/layer_combine.h"
#include "Controls/alerts.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Palettes/layer_command_recorders.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_copies.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_names.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_state.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/script_command.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/layer_mask_transparency.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_state.h"
#include "Shapes/shape_layer.h"
#include "Strokes/impasto_depth.h"
#include "Text/text_drawing.h"
#include "Text/text_layer.h"

namespace {

constexpr int16_t kErrorNotConverted = 568;
constexpr int16_t kConvertShapeUndo = 195;
// Labels the undo step of a plug-in layer as well as those of the watercolour and liquid ink
// layers.
constexpr int16_t kConvertWetUndo = 284;
constexpr int16_t kConvertTextUndo = 312;
// Both the base name of a collapsed layer and the progress text are fetched from this string list.
constexpr int16_t kNameList = 1;
constexpr int16_t kPixelLayerName = 239;
constexpr int16_t kCollapseProgressText = 479;
constexpr int32_t kDepthFactor = 0x78000;
constexpr uint16_t kCommandFlags = opcode_needs_document | opcode_needs_layer;

// The progress of one collapse.
int16_t g_render_total = 0;
// Goes up for each layer rendered, shown or not, so it has to be zeroed together with the setting
// of the total. A total of zero or less keeps advance_progress from touching the display.
int16_t g_render_count = 0;
// While this is null a text layer is not converted: convert_layer_to_pixels reports an error and
// has no other way for texts.
text_layer_converter g_text_converter = nullptr;
// By kind: the commits of the plug-in, watercolour and liquid ink layers.
layer_kind_commit g_kind_commits[picture_kind_liquid_ink + 1] = {};

list_node* node_of(picture* l) {
    return as_node(static_cast<layer_header*>(l));
}

// A block of rows from the window layer's pointer blocks, freed on every return.
struct row_buffer {
    // One 32-bit word per pixel, null when the allocation failed; users test it before they handle
    // the first row.
    uint32_t* data;
    explicit row_buffer(int32_t pixels) : data(reinterpret_cast<uint32_t*>(alloc_ptr(pixels * 4))) {}
    ~row_buffer() { free_ptr(reinterpret_cast<Ptr>(data)); }
    // A copy would hold the same pointer, and the two destructors would free one block twice.
    row_buffer(const row_buffer&) = delete;
    row_buffer& operator=(const row_buffer&) = delete;
};

void advance_progress(bool show) {
    ++g_render_count;
    if (!show || g_render_total <= 0) return;
    // The fraction is in 1/65536 steps: 1 of 4 gives 16384. The last step, 4 of 4, gives 65536,
    // which would become 0 in the uint16_t below, hence the cap at 0xFFFF.
    const int32_t fraction = std::min<int32_t>(0xFFFF, (int32_t(g_render_count) << 16) / g_render_total);
    set_progress(static_cast<uint16_t>(fraction), false);
}

} // namespace

bool is_shape_drawn(const shape_layer* s) {
    if (s->point_count < 2) return false;
    return (s->flags & shape_flag_filled) != 0 ||
           ((s->flags & shape_flag_stroked) != 0 && s->stroke_width > 0);
}

namespace {

bool mask_active(const picture* layer) {
    return layer->layer_mask != nullptr && layer->layer_mask->active;
}

// Where canvas row v, from canvas column left on, lies in source's planes and in target's.
struct plane_places {
    short source_v, source_h, target_v, target_h;
};
// Plane coordinates are canvas coordinates minus the picture's origin: canvas row 50 is plane row
// 10 in a source with origin_v 40 and row 20 in a target with origin_v 30. The callers unpack the
// members by position, so their order must stay source row, source column, target row, target
// column.
plane_places row_places(const picture* source, const picture* target, int v, int left) {
    return {static_cast<short>(v - source->origin_v), static_cast<short>(left - source->origin_h),
            static_cast<short>(v - target->origin_v), static_cast<short>(left - target->origin_h)};
}

// Merges the rows of source's bounds (read from its own image plane) into target at the same canvas rows.
bool merge_pixels(picture* source, picture* params, picture* target, bool use_proc, bool keep_empty,
                  bool with_depth) {
    // The rows come from source, but opacity, transparency flags and combine setup come from
    // params. The two differ when a masked working copy is merged on behalf of the real layer.
    const Rect b = source->bounds;
    const int32_t width = b.right - b.left;
    // An empty source counts as success, for there is nothing to merge; a false here would stop
    // the rendering of the whole subtree.
    if (width <= 0 || b.bottom <= b.top) return true;
    IPictureDatabase* into = slot_database(target->image_plane);
    if (into == nullptr || slot_database(source->image_plane) == nullptr) return false;
    // One block holds three rows: the source colours, the target colours and the source depth.
    row_buffer rows(width * 3);
    if (rows.data == nullptr) return false;
    uint32_t* first = rows.data;
    uint32_t* second = rows.data + width;
    uint32_t* third = rows.data + 2 * width;
    // Depth is merged when it is asked for and both pictures have a depth database; otherwise
    // depth_into is null and just the colours are merged.
    IPictureDatabase* depth_from = with_depth ? slot_database(source->extra_plane) : nullptr;
    IPictureDatabase* depth_into = depth_from ? slot_database(target->extra_plane) : nullptr;
    // A canvas's top byte is its selection, not a coverage: every pixel goes down through the source's
    // own proc, chosen as the display chooses it, so that the canvas takes the picture as it was shown
    // (with the layer's transparency view held clear, real colours) and keeps its selection.
    const bool onto_canvas = target->is_canvas != 0;
    if (onto_canvas)
        setup_layer_float_combine_with_view(params, false, false);
    else if (use_proc)
        setup_layer_float_combine(params, true);
    // Fetched after the setup call above, which selects the proc for this layer. Fetched earlier
    // it would be the one left by a previous layer.
    const combine_proc canvas_proc = onto_canvas ? RIP_instance().GetFloatCombineProc() : nullptr;
    const short count = static_cast<short>(width);
    for (int v = b.top; v < b.bottom; ++v) {
        const auto [sv, sh, tv, th] = row_places(source, target, v, b.left);
        fetch_layer_row(source, sv, sh, count, first);
        into->pb_get(tv, th, count, second);
        if (onto_canvas) {
            // The proc takes the destination first and the source second, and leaves its result in
            // the destination row. Without a proc the canvas row is written back as it was read.
            if (canvas_proc != nullptr) canvas_proc(second, first, count);
        } else {
            merge_layer_row(first, second, width, params->transparency_on, params->transparency_inverted,
                            params->opacity, use_proc, keep_empty);
        }
        into->pb_put(tv, th, count, second);
        if (depth_into != nullptr) {
            depth_from->pb_get(sv, sh, count, third);
            uint32_t* target_depth = second; // the colour row is stored; its room takes the depth row
            depth_into->pb_get(tv, th, count, target_depth);
            add_depth_row(target_depth, third, first, kDepthFactor, width);
            depth_into->pb_put(tv, th, count, target_depth);
        }
    }
    return true;
}

bool render_pixel_kind(picture* layer, picture* target, bool apply_masks) {
    picture* source = layer;
    picture* working = nullptr;
    // The mask is baked into a working copy: the layer itself (which an undo step may give back) keeps
    // its pixels.
    if (apply_masks && mask_active(layer)) {
        // Only an active mask costs a copy; without one the layer's own planes are read directly.
        working = copy_layer_planes(layer);
        if (working == nullptr) return false;
        working->kind = picture_kind_pixel;
        // The mask is lent to the copy for the baking and taken away again before any
        // dispose_picture, since it still belongs to the layer.
        working->layer_mask = layer->layer_mask;
        const bool baked = apply_layer_mask(working);
        working->layer_mask = nullptr;
        if (!baked) {
            dispose_picture(working);
            return false;
        }
        source = working;
    }
    const bool wet = layer->kind == picture_kind_water_color || layer->kind == picture_kind_liquid_ink;
    // The layer itself goes in as params, so its own opacity and composite method apply even when
    // the pixels come from the copy. With composite_method 9 an empty destination pixel also goes
    // through the combine proc instead of simply taking the source. Watercolour and liquid ink
    // layers are merged without depth.
    const bool ok = merge_pixels(source, layer, target, true, layer->composite_method != 9, !wet);
    if (working != nullptr) dispose_picture(working);
    return ok;
}

// A shape's or text's rendered part merged into target and disposed of; an active layer mask given is baked
// into the part first. False when the mask or the merge fails.
bool merge_rendered_part(picture* part, mask_channel* mask, picture* target) {
    bool ok = true;
    if (mask != nullptr && mask->active) {
        // As with a masked pixel layer, the mask is merely lent: it is detached before the part is
        // disposed of.
        part->layer_mask = mask;
        ok = apply_layer_mask(part);
        part->layer_mask = nullptr;
    }
    // The part serves as its own params and is mixed by plain coverage, without the combine proc,
    // unless the target is a canvas. The part is gone after this call whatever the result, so
    // callers must not use it again.
    if (ok) ok = merge_pixels(part, part, target, false, true, false);
    dispose_picture(part);
    return ok;
}

bool render_shape(shape_layer* shape, picture* target, bool apply_masks) {
    // A shape that draws nothing is a success, so an undrawn shape does not break off the
    // rendering of its group.
    if (!is_shape_drawn(shape)) return true;
    // The bounds are brought up to date first, because the next line invalidates the canvas by
    // them.
    compute_shape_bounds(shape);
    if (canvas* c = current_canvas) invalidate_canvas_rect(c, &shape->bounds);
    picture* parts[2] = {nullptr, nullptr};
    if (!rasterize_shape(shape, &parts[0], &parts[1])) {
        report_error(message_out_of_memory);
        return false;
    }
    bool ok = true;
    // parts[0] is merged before parts[1], so the second lies over the first. A null entry is a
    // part that the shape does not have.
    for (picture* part : parts) {
        if (part == nullptr) continue;
        // After a failure the other part is only disposed of.
        if (ok)
            ok = merge_rendered_part(part, apply_masks ? shape->layer_mask : nullptr, target);
        else
            dispose_picture(part);
    }
    return ok;
}

// A text layer's text and shadow drawn into a pixel picture over its bounds, a strip of rows at a time,
// then merged into target as a shape's renditions are; with apply_masks an active layer mask is baked in
// first.
// A new clear pixel picture over b (canvas coordinates) that is in no list, or null when memory fails.
picture* clear_pixel_picture_over(const Rect& b) {
    // The fill colour has the top byte 255. With transparency on and not inverted, coverage is 255
    // minus that byte, so each pixel starts with coverage 0.
    picture* pic = create_layer_picture(current_canvas, b, 0xFF000000u);
    if (pic == nullptr) return nullptr;
    pic->kind = picture_kind_pixel;
    // The origin is set so that the corner of b falls on the start of the content area: with b.top
    // 100 and content_v 4, origin_v is 96, and row_places puts canvas row 100 on plane row 4.
    pic->origin_h = static_cast<int16_t>(b.left - pic->content_h);
    pic->origin_v = static_cast<int16_t>(b.top - pic->content_v);
    pic->bounds = b;
    pic->transparency_on = 1;
    pic->transparency_inverted = 0;
    pic->opacity = 0xFFFF;
    return pic;
}

bool render_text(picture* layer, picture* target, bool apply_masks) {
    constexpr int32_t kStripRows = 32;
    text_block* block = as_text(static_cast<layer_header*>(layer))->block;
    const Rect b = layer->bounds;
    const int32_t width = b.right - b.left;
    // A text without a block or with empty bounds draws nothing and counts as success.
    if (block == nullptr || width <= 0 || b.bottom <= b.top) return true;
    if (canvas* c = current_canvas) invalidate_canvas_rect(c, &b);
    picture* part = clear_pixel_picture_over(b);
    // Drawing in strips of 32 rows makes the buffer depend on the width of the text alone, not on
    // its height.
    row_buffer strip(width * kStripRows);
    if (part == nullptr || strip.data == nullptr) {
        // Either allocation may have failed alone. The strip frees itself on return, but the part
        // has to be disposed of by hand.
        if (part != nullptr) dispose_picture(part);
        report_error(message_out_of_memory);
        return false;
    }
    IPictureDatabase* pixels = slot_database(part->image_plane);
    for (int top = b.top; top < b.bottom; top += kStripRows) {
        // The last strip may be shorter: a text 70 rows high is drawn as 32, 32 and 6 rows.
        const int32_t rows = std::min<int32_t>(kStripRows, b.bottom - top);
        // The buffer is used again for each strip, so it is cleared to empty pixels first;
        // otherwise the text of the strip before would show through.
        std::fill(strip.data, strip.data + rows * width, 0xFF000000u);
        // Moves canvas coordinates into the strip, so that the point (b.left, top) lands on the
        // strip's pixel (0, 0).
        const float_affine to_strip{1, 0, 0, 1, -static_cast<float>(b.left), -static_cast<float>(top)};
        draw_text_layer_pixels(block, to_strip, strip.data, rows, width,
                               Rect{0, 0, static_cast<int16_t>(rows), static_cast<int16_t>(width)});
        for (int32_t i = 0; i < rows; ++i)
            pixels->pb_put(static_cast<short>(top + i - part->origin_v),
                           static_cast<short>(b.left - part->origin_h), static_cast<short>(width),
                           strip.data + i * width);
    }
    return merge_rendered_part(part, apply_masks ? layer->layer_mask : nullptr, target);
}

} // namespace

void merge_layer_row(const uint32_t* source, uint32_t* destination, int32_t count, bool on, bool inverted,
                     uint16_t opacity, bool use_combine_proc, bool keep_empty_destination) {
    // Whoever asks for the combine proc must have set it up for the layer beforehand, as
    // merge_pixels does; this function just picks up the current one.
    combine_proc proc = use_combine_proc ? RIP_instance().GetFloatCombineProc() : nullptr;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t s = source[i];
        const uint32_t d = destination[i];
        const uint32_t ts = s >> 24, td = d >> 24;
        const uint32_t k = on ? (inverted ? ts : 255 - ts) : 255;
        // Scales the coverage by the opacity with rounding. Coverage 255 at opacity 0x8000 gives
        // (8355840 + 32768) >> 16 = 128, and at 0xFFFF it stays 255.
        const uint32_t o = (k * opacity + 0x8000) >> 16;
        // A source pixel without coverage leaves the destination untouched, its top byte included.
        if (o == 0) continue;
        // The result when nothing has to be mixed: the source colour with its scaled coverage o,
        // stored as 255 - o. It stands when the destination is empty (top byte 255) and, without
        // the proc, also when the source covers fully.
        uint32_t r = (s & 0x00FFFFFFu) | ((255 - o) << 24);
        if (use_combine_proc) {
            if (td < 255 || !keep_empty_destination) {
                r = d;
                // The proc gets the source pixel as it was read, not the scaled r. If there is no
                // proc, the destination pixel stays as it is.
                if (proc != nullptr) proc(&r, &s, 1);
            }
        } else if (o != 255 && td < 255) {
            // u is the coverage of the mixed pixel and w the source's share of its colour, in
            // 1/65536.
            int32_t u, w;
            if (td == 0) {
                // An opaque destination stays opaque. Multiplying by 257 stretches 0..255 to
                // 0..65535, so w is o on the 16-bit scale.
                u = 255;
                w = static_cast<int32_t>(o * 257);
            } else {
                // Both are partly transparent: the source covers o, and the destination shows
                // through what is left. With o 128 and td 127, u = 128 + ((127 * 128 * 257) >> 16)
                // = 191 and w = (128 << 16) / 191 = 43919, about two thirds. o is at least 1 here,
                // so the division below never meets a zero.
                u = static_cast<int32_t>(o + (((255 - o) * (255 - td) * 257) >> 16));
                w = static_cast<int32_t>((o << 16) / static_cast<uint32_t>(u));
            }
            uint32_t out = static_cast<uint32_t>(255 - u) << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const int32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                // Moves the destination channel towards the source by the share w. With w 43919,
                // source 200 and destination 100 the result is 100 + 67 = 167. The difference may
                // be negative, so the arithmetic is signed and the sum is clamped to a byte.
                const int32_t c = dc + ((w * (sc - dc) + 0x3FFF) >> 16);
                out |= static_cast<uint32_t>(std::clamp(c, 0, 255)) << shift;
            }
            r = out;
        }
        destination[i] = r;
    }
}

// Besides counting, this refreshes the bounds and origin of the group and of the groups nested in
// it; render_into_new_layer relies on that to size its new layer.
int16_t count_render_steps(picture* node) {
    list_node* kids = layer_children(node);
    // Without a child list the bounds are left alone as well.
    if (kids == nullptr || kids->next == nullptr) return 0;
    int32_t count = 0;
    bool any = false;
    Rect joined{};
    for (list_node* n = kids->next; n != kids; n = n->next) {
        picture* child = as_picture(as_layer(n));
        list_node* inner = layer_children(child);
        const bool has_children = inner != nullptr && inner->next != nullptr && !list_is_empty(inner);
        if (child->kind == picture_kind_group || (child->kind == picture_kind_pixel && has_children)) {
            // Done before get_layer_bounds is asked about the child, so a nested group has its new
            // bounds by then.
            count += count_render_steps(child);
            // The pixel layer's own pixels are a piece of their own, besides its children.
            if (child->kind == picture_kind_pixel) ++count;
        } else if (child->kind == picture_kind_shape) {
            const shape_layer* s = as_shape(child);
            if (s->point_count >= 2) {
                if (s->flags & shape_flag_filled) ++count;
                if ((s->flags & shape_flag_stroked) && s->stroke_width > 0) ++count;
            }
        } else {
            ++count;
        }
        Rect b;
        get_layer_bounds(child, &b);
        // The first child's bounds are taken as they are. A union with the zeroed joined would
        // stretch the group to the canvas corner (0, 0).
        joined = any ? rect_union_of_edges(joined, b) : b;
        any = true;
    }
    // A pixel layer with children keeps its own bounds, since they describe its own pixels; a
    // group has no others than its children's.
    if (node->kind == picture_kind_group && any) {
        node->bounds = joined;
        node->origin_h = joined.left;
        node->origin_v = joined.top;
    }
    // The sum is kept in 32 bits and capped, so a very large tree cannot turn into a negative
    // total.
    return static_cast<int16_t>(std::min<int32_t>(count, INT16_MAX));
}

bool render_layer_into(picture* layer, picture* target, bool apply_masks, bool show_progress) {
    if (layer == nullptr || target == nullptr) return false;
    bool ok = true;
    switch (layer->kind) {
    case picture_kind_group: {
        list_node* kids = layer_children(layer);
        // The list is circular: the walk starts after the head and ends on coming back to it. The
        // children are merged in list order, later ones over earlier ones, and the first failure
        // ends the walk.
        for (list_node* n = kids->next; ok && n != kids; n = n->next)
            ok = render_layer_into(as_picture(as_layer(n)), target, apply_masks, true);
        compute_group_bounds(layer);
        canvas* c = current_canvas;
        if (c != nullptr && c->current_layer == layer) invalidate_canvas_rect(c, &layer->bounds);
        // Returns without advancing the progress, because count_render_steps counts nothing for
        // the group itself.
        return ok;
    }
    case picture_kind_shape:
        ok = render_shape(as_shape(layer), target, apply_masks);
        break;
    case picture_kind_text:
        ok = render_text(layer, target, apply_masks);
        break;
    // Takes the kinds that have planes of their own: pixel, plug-in, watercolour and liquid ink
    // layers.
    default: {
        ok = render_pixel_kind(layer, target, apply_masks);
        // A pixel layer's own children lie above it.
        list_node* kids = layer_children(layer);
        if (ok && kids != nullptr && kids->next != nullptr)
            for (list_node* n = kids->next; ok && n != kids; n = n->next)
                ok = render_layer_into(as_picture(as_layer(n)), target, apply_masks, true);
        break;
    }
    }
    if (ok) advance_progress(show_progress);
    return ok;
}

picture* render_layer_over(picture* layer, const Rect& area) {
    // An empty area gives null without a message, unlike an allocation that fails.
    if (layer == nullptr || area.bottom <= area.top || area.right <= area.left) return nullptr;
    picture* rendering = clear_pixel_picture_over(area);
    if (rendering == nullptr) {
        report_error(message_out_of_memory);
        return nullptr;
    }
    // On failure the half-filled rendering is dropped, so the caller gets either a complete
    // picture, which is then its own to dispose of, or null.
    if (!render_layer_into(layer, rendering, true, false)) {
        dispose_picture(rendering);
        return nullptr;
    }
    return rendering;
}

namespace {

bool rect_has_area(const Rect& r) {
    return r.bottom > r.top && r.right > r.left;
}

// The bounds of the shown layers under owner joined to area (empty bounds add nothing).
void join_child_bounds(picture* owner, Rect& area) {
    list_node* kids = layer_children(owner);
    if (kids == nullptr || kids->next == nullptr) return;
    for (list_node* n = kids->next; n != kids; n = n->next) {
        picture* child = as_picture(as_layer(n));
        // A hidden child is skipped with everything under it, since the recursion below is not
        // reached either.
        if (child->flags & layer_flag_hidden) continue;
        Rect b{};
        get_layer_bounds(child, &b);
        // The first rectangle with an area replaces an empty one instead of being joined to it,
        // which would stretch the result to wherever the empty rectangle lies.
        if (rect_has_area(b)) area = rect_has_area(area) ? rect_union_of_edges(area, b) : b;
        join_child_bounds(child, area);
    }
}

// The layer's own rows copied into target at the same canvas rows, colours as they are, the top byte
// turned into the layer's coverage as compositing reads it (opaque for a layer without transparency,
// inverted for an inverted one); its depth too when both carry one.
bool copy_own_pixels(picture* layer, picture* target) {
    const Rect b = layer->bounds;
    const int32_t width = b.right - b.left;
    if (width <= 0 || b.bottom <= b.top) return true;
    IPictureDatabase* into = slot_database(target->image_plane);
    if (into == nullptr || slot_database(layer->image_plane) == nullptr) return false;
    // A single row is enough: once the colours are stored, the same room carries the depth row.
    row_buffer row(width);
    if (row.data == nullptr) return false;
    IPictureDatabase* depth_from = slot_database(layer->extra_plane);
    IPictureDatabase* depth_into = depth_from ? slot_database(target->extra_plane) : nullptr;
    const short count = static_cast<short>(width);
    for (int v = b.top; v < b.bottom; ++v) {
        const auto [sv, sh, tv, th] = row_places(layer, target, v, b.left);
        fetch_layer_row(layer, sv, sh, count, row.data);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t& p = row.data[x];
            // The target is transparent and not inverted, so its top byte has to be 255 minus the
            // coverage. An opaque layer gets 0; an inverted layer's byte 0x40 is a coverage of 64
            // and becomes 255 - 64 = 0xBF; the byte of a layer that is transparent and not
            // inverted already fits.
            if (!layer->transparency_on)
                p &= 0x00FFFFFFu;
            else if (layer->transparency_inverted)
                p = ((255 - (p >> 24)) << 24) | (p & 0x00FFFFFFu);
        }
        into->pb_put(tv, th, count, row.data);
        if (depth_into != nullptr) {
            depth_from->pb_get(sv, sh, count, row.data);
            depth_into->pb_put(tv, th, count, row.data);
        }
    }
    return true;
}

} // namespace

picture* render_layer_with_children(picture* layer) {
    // Kinds without planes cannot be copied row by row, and a canvas's top byte is its selection
    // rather than a coverage.
    if (layer == nullptr || layer_keeps_no_pixels(layer->kind) || layer->is_canvas) return nullptr;
    // Starts with the layer's own bounds and grows, so children that reach beyond the layer are
    // not cut off.
    Rect area = layer->bounds;
    join_child_bounds(layer, area);
    if (!rect_has_area(area)) return nullptr;
    picture* out = clear_pixel_picture_over(area);
    if (out == nullptr) return nullptr;
    canvas* c = current_canvas;
    // A depth plane is made when both the canvas and the layer have one; without it
    // copy_own_pixels and merge_pixels leave depth out.
    if (c != nullptr && database_is_valid(c->extra_plane) && database_is_valid(layer->extra_plane)) {
        if (!ensure_depth_database(out)) {
            dispose_picture(out);
            return nullptr;
        }
        out->depth_composite_method = layer->depth_composite_method;
    }
    // Copied, not merged, so that the layer's opacity and composite method stay out of these
    // pixels. The copy comes first because the children are laid over it.
    bool ok = copy_own_pixels(layer, out);
    list_node* kids = layer_children(layer);
    if (kids != nullptr && kids->next != nullptr)
        for (list_node* n = kids->next; ok && n != kids; n = n->next) {
            picture* child = as_picture(as_layer(n));
            if (!(child->flags & layer_flag_hidden)) ok = render_layer_into(child, out, true, false);
        }
    if (!ok) {
        dispose_picture(out);
        return nullptr;
    }
    return out;
}

// Looks at the descendants alone: the kind of owner itself is not tested.
bool group_has_no_watercolour(picture* owner) {
    list_node* kids = layer_children(owner);
    if (kids == nullptr || kids->next == nullptr) return true;
    for (list_node* n = kids->next; n != kids; n = n->next) {
        picture* child = as_picture(as_layer(n));
        if (child->kind == picture_kind_water_color) return false;
        if (!group_has_no_watercolour(child)) return false;
    }
    return true;
}

bool current_group_is_collapsible() {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return false;
    picture* l = c->current_layer;
    return l->kind == picture_kind_group && group_has_no_watercolour(l);
}

namespace {

// Steps 2 to 4 of a collapse: a new pixel layer over the group's bounds holding its rendered subtree,
// or null (the layer made is released again when the rendering fails).
picture* render_into_new_layer(picture* group, bool show_progress) {
    canvas* c = current_canvas;
    // Must come before the bounds are read: counting also rejoins the group's bounds from its
    // children, and the new layer would otherwise be sized by old ones.
    g_render_total = count_render_steps(group);
    g_render_count = 0;
    const Rect b = group->bounds;
    picture* layer = clear_pixel_picture_over(b);
    if (layer == nullptr) return nullptr;
    layer->selection_mask_present = 1;
    // The new layer gets a depth plane when the canvas has one, so that the depth of the children
    // can be merged along with their colours.
    if (c != nullptr && database_is_valid(c->extra_plane)) {
        if (!ensure_depth_database(layer)) {
            dispose_picture(layer);
            return nullptr;
        }
        layer->depth_composite_method = 1;
    }
    if (show_progress) {
        Str255 text{};
        get_indexed_pstring(text, kNameList, kCollapseProgressText);
        open_progress(text, false);
    }
    const bool ok = render_layer_into(group, layer, true, show_progress);
    // Closed before the result is looked at, so the progress display goes away after a failure
    // too.
    if (show_progress) close_progress();
    if (!ok) {
        dispose_picture(layer);
        return nullptr;
    }
    return layer;
}

// Step 6: what the new layer takes over from the group.
void take_group_place(picture* layer, picture* group) {
    layer->selected = group->selected;
    // render_group_to_layer leaves this name in place, while collapse_group passes it on to
    // make_layer_name.
    std::copy(std::begin(group->name), std::end(group->name), std::begin(layer->name));
    layer->depth = group->depth;
    layer->group_open = group->group_open;
    layer->note = nullptr;
    layer->extra_record = nullptr;
    // Full opacity and plain transparency, because the pixels already hold the finished mix;
    // anything less would fade them a second time.
    layer->opacity = 0xFFFF;
    layer->transparency_inverted = 0;
    layer->transparency_on = 1;
    layer->selection_mask_present = 1;
    layer->selection_bounds = layer->bounds;
}

} // namespace

void collapse_group(picture* group) {
    canvas* c = current_canvas;
    if (c == nullptr || group == nullptr || group->kind != picture_kind_group) return;
    // The first test looks at the current layer, the second at the group passed in. A collapse
    // therefore needs a collapsible group as the current layer even when another group is given.
    if (!current_group_is_collapsible() || !group_has_no_watercolour(group)) return;
    // The slow and fallible part runs before the list or the undo step is touched, so giving up
    // below needs no repair.
    picture* layer = render_into_new_layer(group, true);
    if (layer == nullptr) {
        // The group stays as it was; nothing of the new layer is kept.
        report_error(message_out_of_memory);
        return;
    }
    // Noted while the group is still in the list: the new layer goes in after this node and so
    // takes the group's old position.
    list_node* before = node_of(group)->prev;
    const bool was_current = c->current_layer == group;
    take_group_place(layer, group);
    Str255 base{};
    get_indexed_pstring(base, kNameList, kPixelLayerName);
    make_layer_name(c, base, layer->name);
    undo_note_layer_removed(group, nullptr);
    list_insert_after(before, node_of(layer));
    undo_note_layer_added(layer, nullptr);
    // The new layer becomes current only if the group was both current and selected. A group that
    // was current without being selected leaves no current layer, so the current one does not go
    // on pointing at the removed group.
    if (layer->selected && was_current)
        set_current_layer(c, layer);
    else if (was_current)
        set_current_layer(c, nullptr);
    update_layers_palette();
    update_last_effect_items();
    invalidate_canvas_rect(c, &layer->bounds);
    mark_thumbnails_dirty(c, true);
}

picture* render_group_to_layer(picture* group) {
    canvas* c = current_canvas;
    if (c == nullptr || group == nullptr || group->kind != picture_kind_group) return nullptr;
    // No progress display and no watercolour test here, and neither the list nor the undo step is
    // touched; both are left to the caller.
    picture* layer = render_into_new_layer(group, false);
    if (layer == nullptr) return nullptr;
    take_group_place(layer, group);
    if (layer->selected && c->current_layer == group) set_current_layer(c, layer);
    return layer;
}

bool tree_needs_pixel_conversion(picture* layer) {
    if (layer == nullptr) return false;
    if (layer->kind == picture_kind_group) {
        list_node* kids = layer_children(layer);
        for (list_node* n = kids->next; n != kids; n = n->next)
            if (tree_needs_pixel_conversion(as_picture(as_layer(n)))) return true;
        return false;
    }
    if (layer->kind == picture_kind_pixel) return layer->tile_aligned && layer->transform_mode > 0;
    // A kind other than group and pixel always needs converting; an empty group, by contrast,
    // answers false above.
    return true;
}

namespace {

void open_conversion_undo(int16_t command) {
    // The first conversion of a run gives the step its number. If a shape is converted and then a
    // text, the step is opened with 195 and the text's call returns here.
    if (commit_undo_opened) return;
    begin_command_undo(command);
    commit_undo_opened = true;
}

// Puts a new pixel layer holding the layer's pixels in its place; false when it cannot be made.
bool replace_by_pixels(picture* layer) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    Rect b;
    get_layer_bounds(layer, &b);
    // A shape's bounds follow from its geometry, so they are computed afresh and replace those
    // fetched above.
    if (layer->kind == picture_kind_shape) {
        compute_shape_bounds(as_shape(layer));
        b = layer->bounds;
    }
    if (b.right <= b.left || b.bottom <= b.top) return false;
    picture* pixels = clear_pixel_picture_over(b);
    if (pixels == nullptr) return false;
    // The children of a layer are rendered with progress on, whatever the caller passed. The total
    // of -1 makes advance_progress return before it reaches the display.
    g_render_total = -1;
    g_render_count = 0;
    // Nothing in the document has changed up to here, so failing just means dropping the new
    // picture.
    if (!render_layer_into(layer, pixels, true, false)) {
        dispose_picture(pixels);
        return false;
    }
    pixels->selected = layer->selected;
    pixels->depth = layer->depth;
    // Of the flags, hidden and locked carry over; the rest belong to the old kind of layer.
    pixels->flags = layer->flags & (layer_flag_hidden | layer_flag_locked);
    std::copy(std::begin(layer->name), std::end(layer->name), std::begin(pixels->name));
    // Taken before the removal, like the test for the current layer, because both depend on the
    // layer still being in place.
    list_node* before = node_of(layer)->prev;
    const bool was_current = c->current_layer == layer;
    undo_note_layer_removed(layer, nullptr);
    list_insert_after(before, node_of(pixels));
    undo_note_layer_added(pixels, nullptr);
    if (was_current) set_current_layer(c, pixels);
    invalidate_canvas_rect(c, &b);
    return true;
}

} // namespace

bool convert_shape_to_layers(shape_layer* shape) {
    if (shape == nullptr || !is_shape_drawn(shape)) return false;
    return replace_by_pixels(as_picture(shape));
}

void convert_layer_to_pixels(picture* layer) {
    canvas* c = current_canvas;
    if (c == nullptr || layer == nullptr) return;
    switch (layer->kind) {
    case picture_kind_group:
        open_conversion_undo(kCollapseCommand);
        collapse_group(layer);
        break;
    case picture_kind_shape: {
        // Returns before the undo step is opened, so a shape that draws nothing leaves no empty
        // step and no message.
        if (!is_shape_drawn(as_shape(layer))) return;
        open_conversion_undo(kConvertShapeUndo);
        if (!convert_shape_to_layers(as_shape(layer))) report_error(kErrorNotConverted);
        break;
    }
    case picture_kind_plugin:
    case picture_kind_water_color:
    case picture_kind_liquid_ink: {
        open_conversion_undo(kConvertWetUndo);
        const layer_kind_commit commit = g_kind_commits[layer->kind];
        // An installed commit takes full charge of the layer; replace_by_pixels steps in when none
        // is installed, not when the commit fails.
        if (!(commit != nullptr ? commit(layer) : replace_by_pixels(layer))) report_error(kErrorNotConverted);
        break;
    }
    case picture_kind_text:
        open_conversion_undo(kConvertTextUndo);
        if (g_text_converter == nullptr || !g_text_converter(layer)) report_error(kErrorNotConverted);
        break;
    case picture_kind_pixel:
        // A pixel layer without a mask is plain pixels already, so nothing happens and no undo
        // step is opened.
        if (layer->layer_mask != nullptr) {
            // The mask is baked into the layer's own pixels, in place, so the copy for undo has to
            // exist first. If it cannot be made, the layer is left alone.
            if (!begin_layer_copy_undo(c, layer, kConvertToPixelsCommand, undo_kind_layer_mask_applied)) {
                report_error(message_out_of_memory);
                return;
            }
            // The mask is deleted only once it has been baked in; if that fails, the layer keeps
            // it.
            if (apply_layer_mask(layer)) delete_layer_mask(layer);
            Rect b;
            get_layer_bounds(layer, &b);
            invalidate_canvas_rect(c, &b);
        }
        break;
    default:
        break;
    }
}

void set_text_layer_converter(text_layer_converter convert) {
    g_text_converter = convert;
}

bool commit_undo_opened = false;

void set_layer_kind_commit(int16_t kind, layer_kind_commit commit) {
    // Other kinds are ignored, which also keeps an arbitrary number from being used as an index
    // into the table.
    if (kind == picture_kind_plugin || kind == picture_kind_water_color || kind == picture_kind_liquid_ink)
        g_kind_commits[kind] = commit;
}

void convert_selected_layers(int32_t) {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return;
    // Cleared before the walk, so that the first layer converted opens a new step and the later
    // ones join it instead of adding to one from an earlier run.
    commit_undo_opened = false;
    for_each_selected_layer_in(c, convert_layer_to_pixels, false);
    mark_thumbnails_dirty(c, true);
    record_command(static_cast<uint16_t>(kConvertToPixelsCommand));
    reselect_current_layer();
}

bool pixel_conversion_do_not_ask = false;

bool confirm_pixel_conversion(picture* layer) {
    constexpr int16_t kDialog = 205, kDoNotAsk = 4;
    // A null layer is answered before the dialog is reached. The dialog gets the address of the
    // flag, so a tick by the user lasts for later calls.
    return layer == nullptr || ask_unless_told_not_to(kDialog, kDoNotAsk, &pixel_conversion_do_not_ask);
}

void collapse_current_group() {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return;
    // Asked before the undo step is opened, so cancelling leaves no trace. A group of plain pixel
    // layers is collapsed without the question.
    if (tree_needs_pixel_conversion(c->current_layer) && !confirm_pixel_conversion(c->current_layer)) return;
    begin_command_undo(kCollapseCommand);
    collapse_group(c->current_layer);
    record_collapse_command();
}

namespace {

// Asks for a document but not for a layer: with no current layer convert_selected_layers returns
// at once, and the command still reports success.
constexpr script_command kConvertToFloater{.number = kConvertToPixelsCommand,
                                           .flags = opcode_needs_document,
                                           .names = {"convert_to_floater"},
                                           .layout = {token_exactly, 0},
                                           .compile = compile_opcode_alone,
                                           .print = print_name_alone,
                                           .execute = [](const script_call&) {
                                               convert_selected_layers(0);
                                               return true;
                                           }};
// A played collapse does not ask.
constexpr script_command kCollapse{.number = kCollapseCommand,
                                   .flags = kCommandFlags,
                                   .names = {"collapse"},
                                   .layout = {token_exactly, 0},
                                   .compile = compile_opcode_alone,
                                   .print = print_name_alone,
                                   .execute = [](const script_call&) {
                                       canvas* c = current_canvas;
                                       // A script goes on when there is nothing to collapse; no
                                       // undo step is opened and nothing is recorded.
                                       if (c == nullptr || c->current_layer == nullptr) return true;
                                       begin_command_undo(kCollapseCommand);
                                       collapse_group(c->current_layer);
                                       record_collapse_command();
                                       return true;
                                   }};

} // namespace

bool convert_to_floater_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias) {
    // What the command does is held in kConvertToFloater; the handler passes that on with its
    // arguments and its own address.
    return run_script_command(kConvertToFloater, mode, session, token, context, alias,
                              convert_to_floater_command);
}

bool collapse_command(int16_t mode, script_session* session, script_token* token, void* context,
                      int32_t alias) {
    return run_script_command(kCollapse, mode, session, token, context, alias, collapse_command);
}
