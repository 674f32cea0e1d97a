#include "WetMedia/liquid_ink_layer.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "AppShell/core_utilities.h"
#include "Base/byte_fields.h"
#include "Base/current_document.h"
#include "Base/fixed_math.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_copies.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/layer_mask_fit.h"
#include "Selections/layer_mask_transparency.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_state.h"
#include "Strokes/impasto_depth.h"
#include "Strokes/surface_lighting.h"
#include "WetMedia/liquid_ink_buffers.h"
#include "WetMedia/wet_layer_commit.h"

namespace {

constexpr uint32_t kClearPixel = 0xff000000u;
constexpr int16_t kCreateCommand = 308;
// The ink surface's creation values: shine 0.3 and picture amount 0.7, in floats and in 4096ths.
constexpr float kInkShine = 0.3f, kInkPictureAmount = 0.7f;
constexpr int16_t kInkShineFixed = 1229, kInkPictureAmountFixed = 2867;

liquid_ink_row_buffers_state& buffers = liquid_ink_row_buffers;

void free_row_buffers() {
    for (uint32_t** row : {&buffers.sample_row_a, &buffers.sample_row_b, &buffers.colour_row}) {
        free_ptr(reinterpret_cast<Ptr>(*row));
        *row = nullptr;
    }
    buffers.capacity = 0;
}

// Every buffer given back, so that the next call tries again from nothing.
bool buffers_failed() {
    free_row_buffers();
    free_ptr(reinterpret_cast<Ptr>(buffers.engine_scratch_buffer));
    buffers.engine_scratch_buffer = nullptr;
    buffers.scratch_count = 0;
    report_error(message_out_of_memory);
    return false;
}

// Room in the tile library's budget first, then the block; null when either is refused.
uint32_t* prepared_block(int32_t bytes) {
    if (!RIP_instance().GetTileManager().memory_prep(bytes)) return nullptr;
    return reinterpret_cast<uint32_t*>(alloc_ptr(bytes));
}

float kept(float value, float least, float most, float otherwise) {
    if (!std::isfinite(value)) return otherwise;
    return value < least ? least : value > most ? most : value;
}

list_node* node_of(picture* layer) {
    return as_node(static_cast<layer_header*>(layer));
}

// A zeroed record with its three planes over rect and the values every new liquid ink layer starts with;
// null (message 11) when memory is short.
liquid_ink_layer* make_layer(canvas* c, const Rect& rect) {
    if (rect.bottom <= rect.top || rect.right <= rect.left) return nullptr;
    auto* record = reinterpret_cast<liquid_ink_layer*>(alloc_ptr_clear(sizeof(liquid_ink_layer)));
    if (record == nullptr) {
        report_error(message_out_of_memory);
        return nullptr;
    }
    if (create_layer_picture_into(record, c, rect, kClearPixel) == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(record));
        report_error(message_out_of_memory);
        return nullptr;
    }
    record->kind = picture_kind_liquid_ink;
    const bool planes =
        make_plane_slot(ink_color_plane(record), record, record->height, record->width, kClearPixel,
                        tdt_pixels, 0.0, 0.0) &&
        make_plane_slot(ink_volume_plane(record), record, record->height, record->width,
                        std::bit_cast<uint32_t>(kLiquidInkNoInk), tdt_floats, kLiquidInkNoInk, 1.0e6);
    if (!planes) {
        dispose_layer(record);
        report_error(message_out_of_memory);
        return nullptr;
    }
    record->bounds = rect;
    record->origin_h = static_cast<int16_t>(rect.left - record->content_h);
    record->origin_v = static_cast<int16_t>(rect.top - record->content_v);
    record->opacity = 0xFFFF;
    record->transparency_on = 1;
    record->pick_up_color = 1;
    record->depth = 1;
    record->thumbnails_dirty = 1;
    record->threshold = kLiquidInkDefaultThreshold;
    record->amount = kLiquidInkDefaultAmount;
    record->surface = liquid_ink_creation_surface();
    return record;
}

// Where a new layer goes: above the current layer (above its group when both are pixel layers in one),
// at the bottom of the list with at_current but no current layer, else at the top.
list_node* insertion_point(canvas* c, bool at_current) {
    if (!at_current) return c->children.prev;
    picture* current = c->current_layer;
    if (current == nullptr) return &c->children;
    picture* parent = find_layer_parent(c, current);
    if (parent != nullptr && parent != c && parent->kind == picture_kind_pixel &&
        current->kind == picture_kind_pixel)
        return node_of(parent);
    return node_of(current);
}

bool noted_in(undo_record* step, picture* layer) {
    if (step == nullptr || step->steps.next == nullptr) return false;
    for (list_node* n = step->steps.next; n != &step->steps; n = n->next)
        if (reinterpret_cast<undo_step*>(n)->subject == layer) return true;
    return false;
}

// Takes a layer that was linked and noted back out of the list and out of the step it was noted in, frees
// it, and drops that step when this made it and nothing else is left in it.
void back_out(canvas* c, liquid_ink_layer* layer, undo_record* step) {
    if (step != nullptr && step->steps.next != nullptr) {
        list_node* head = &step->steps;
        for (list_node* n = head->next; n != head;) {
            list_node* next = n->next;
            auto* note = reinterpret_cast<undo_step*>(n);
            if (note->subject == layer) {
                list_remove(n);
                free_ptr(reinterpret_cast<Ptr>(note));
            }
            n = next;
        }
    }
    list_remove(node_of(layer));
    if (c->current_layer == layer) c->current_layer = nullptr;
    dispose_layer(layer);
    if (step != nullptr && step->steps.next != nullptr && list_is_empty(&step->steps) &&
        newest_undo_record() == step && current_canvas == c)
        (void)perform_undo(true);
}

} // namespace

liquid_ink_layer* as_liquid_ink_layer(picture* layer) {
    if (layer == nullptr || layer->kind != picture_kind_liquid_ink) return nullptr;
    // A layer of this kind made as a plain picture (read from a file, copied) has no settings after its
    // picture part: reading them would run past its block.
    if (get_ptr_size(reinterpret_cast<Ptr>(layer)) < static_cast<int32_t>(sizeof(liquid_ink_layer)))
        return nullptr;
    return static_cast<liquid_ink_layer*>(layer);
}

ink_surface_settings liquid_ink_creation_surface() {
    ink_surface_settings s{};
    s.shine = kInkShine;
    s.picture_amount = kInkPictureAmount;
    s.shine_fixed = kInkShineFixed;
    s.picture_amount_fixed = kInkPictureAmountFixed;
    return s;
}

liquid_ink_layer* new_liquid_ink_layer(canvas* c, const Rect* rect) {
    canvas* document = current_canvas;
    if (rect == nullptr && (c == nullptr || document == nullptr)) return nullptr;
    const Rect r = rect != nullptr ? *rect : document->bounds;
    liquid_ink_layer* layer = make_layer(c, r);
    if (layer == nullptr) return nullptr;
    if (!ensure_liquid_ink_buffers(layer)) {
        dispose_layer(layer);
        return nullptr;
    }
    return layer;
}

liquid_ink_layer* create_liquid_ink_layer(canvas* c, bool at_current) {
    if (c == nullptr) return nullptr;
    if (c->frame_stack != nullptr) {
        if (liquid_ink_layer* kept =
                as_liquid_ink_layer(find_layer_of_kind(c, picture_kind_liquid_ink, nullptr)))
            return kept;
    }
    const Rect grown{int16_t(c->bounds.top - kLiquidInkMargin), int16_t(c->bounds.left - kLiquidInkMargin),
                     int16_t(c->bounds.bottom + kLiquidInkMargin),
                     int16_t(c->bounds.right + kLiquidInkMargin)};
    liquid_ink_layer* layer = make_layer(c, grown);
    if (layer == nullptr) return nullptr;
    name_new_layer(layer);
    list_insert_after(insertion_point(c, at_current), node_of(layer));
    if (at_current && c->current_layer != nullptr) deselect_layers(c, 0);
    undo_record* before = newest_undo_record();
    begin_command_undo(kCreateCommand);
    undo_record* step = newest_undo_record() != before ? newest_undo_record() : nullptr;
    undo_note_layer_added(layer, nullptr);
    // A step that could not note the layer could not take it away again: that counts as memory short.
    const bool unnoted = step != nullptr && !noted_in(step, layer);
    if (unnoted) report_error(message_out_of_memory);
    // The shared buffers come last: when they cannot be had, the layer leaves the list and the step before
    // it is freed, and nobody is left holding it.
    if (unnoted || !ensure_liquid_ink_buffers(layer)) {
        back_out(c, layer, step);
        return nullptr;
    }
    return layer;
}

void set_liquid_ink_settings(picture* layer, float threshold, float amount) {
    liquid_ink_layer* ink = as_liquid_ink_layer(layer);
    if (ink == nullptr) return;
    ink->threshold =
        kept(threshold, kLiquidInkLeastThreshold, kLiquidInkMostThreshold, kLiquidInkDefaultThreshold);
    ink->amount = kept(amount, kLiquidInkLeastAmount, kLiquidInkMostAmount, kLiquidInkDefaultAmount);
}

void pack_liquid_ink_settings(const liquid_ink_layer* ink, uint8_t* out) {
    std::memset(out, 0, kLiquidInkRecordSize);
    const ink_surface_settings& s = ink->surface;
    const float floats[8] = {ink->threshold, ink->amount,  s.shine,      s.picture_amount,
                             s.reflection,   s.further[0], s.further[1], s.further[2]};
    for (int i = 0; i < 8; ++i)
        le_put32(out + 4 * i, std::bit_cast<uint32_t>(floats[i]));
    le_put16(out + 32, static_cast<uint16_t>(s.shine_fixed));
    le_put16(out + 34, static_cast<uint16_t>(s.picture_amount_fixed));
    le_put16(out + 36, static_cast<uint16_t>(s.reflection_fixed));
    le_put32(out + 40, s.colour);
    for (int i = 0; i < 3; ++i)
        le_put16(out + 44 + 2 * i, static_cast<uint16_t>(s.further_fixed[i]));
    out[kLiquidInkRecordSize - 1] = s.flag;
}

bool unpack_liquid_ink_settings(liquid_ink_layer* ink, const uint8_t* in, int32_t size) {
    if (ink == nullptr || in == nullptr || size != kLiquidInkRecordSize) return false;
    const float threshold = std::bit_cast<float>(le_get32(in));
    const float amount = std::bit_cast<float>(le_get32(in + 4));
    // The comparisons are false for a value that is no number.
    if (!(threshold >= kLiquidInkLeastThreshold && threshold <= kLiquidInkMostThreshold) ||
        !(amount >= kLiquidInkLeastAmount && amount <= kLiquidInkMostAmount))
        return false;
    ink_surface_settings s{};
    s.shine = std::bit_cast<float>(le_get32(in + 8));
    s.picture_amount = std::bit_cast<float>(le_get32(in + 12));
    s.reflection = std::bit_cast<float>(le_get32(in + 16));
    for (int i = 0; i < 3; ++i)
        s.further[i] = std::bit_cast<float>(le_get32(in + 20 + 4 * i));
    s.shine_fixed = static_cast<int16_t>(le_get16(in + 32));
    s.picture_amount_fixed = static_cast<int16_t>(le_get16(in + 34));
    s.reflection_fixed = static_cast<int16_t>(le_get16(in + 36));
    s.colour = le_get32(in + 40);
    for (int i = 0; i < 3; ++i)
        s.further_fixed[i] = static_cast<int16_t>(le_get16(in + 44 + 2 * i));
    s.flag = in[kLiquidInkRecordSize - 1];
    // Layers stored before they kept surface values of their own hold zeros there: they are lit as a new
    // layer is, not left without a surface.
    if (s.shine_fixed == 0 && s.picture_amount_fixed == 0 && s.reflection_fixed == 0)
        s = liquid_ink_creation_surface();
    ink->threshold = threshold;
    ink->amount = amount;
    ink->surface = s;
    return true;
}

bool ensure_liquid_ink_buffers(picture* layer) {
    if (layer == nullptr) return false;
    const int32_t wanted = int32_t(layer->width) + 1;
    if (buffers.capacity < wanted) {
        free_row_buffers();
        buffers.capacity = wanted;
        for (uint32_t** row : {&buffers.sample_row_a, &buffers.sample_row_b, &buffers.colour_row})
            if ((*row = prepared_block(wanted * 4)) == nullptr) return buffers_failed();
    }
    if (buffers.engine_scratch_buffer != nullptr) return true;
    buffers.scratch_count = kLiquidInkScratchCount;
    if ((buffers.engine_scratch_buffer = prepared_block(kLiquidInkScratchCount * 4)) == nullptr)
        return buffers_failed();
    return true;
}

void release_liquid_ink_buffers() {
    free_row_buffers();
    free_ptr(reinterpret_cast<Ptr>(buffers.engine_scratch_buffer));
    buffers.engine_scratch_buffer = nullptr;
    buffers.scratch_count = 0;
}

bool point_outside_rect(int16_t h, int16_t v, const Rect& rect) {
    return h < rect.left || h >= rect.right || v < rect.top || v >= rect.bottom;
}

uint32_t shade_liquid_ink_pixel(picture* layer, float top_left, float top_right, float bottom_left,
                                uint32_t colour) {
    const liquid_ink_layer* ink = as_liquid_ink_layer(layer);
    canvas* c = current_canvas;
    if (ink == nullptr || c == nullptr || c->lighting == nullptr) return colour;
    const float dx = ink->amount * (top_right - top_left);
    const float dy = ink->amount * (bottom_left - top_left);
    const float s = 4096.0f / std::sqrt(1.0f + dx * dx + dy * dy);
    const auto nx = static_cast<int16_t>(-dx * s);
    const auto ny = static_cast<int16_t>(dy * s);
    const int16_t rgb[3] = {static_cast<int16_t>(((colour >> 16) & 0xFF) * 16),
                            static_cast<int16_t>(((colour >> 8) & 0xFF) * 16),
                            static_cast<int16_t>((colour & 0xFF) * 16)};
    // The lighting reads the surface's three 4096-based values; the rest of its record stays 0.
    surface_params surface{};
    surface.specular = ink->surface.shine;
    surface.diffuse = ink->surface.picture_amount;
    surface.reflection = ink->surface.reflection;
    surface.specular_fixed = ink->surface.shine_fixed;
    surface.diffuse_fixed = ink->surface.picture_amount_fixed;
    surface.reflection_fixed = ink->surface.reflection_fixed;
    return lighting_shade_pixel(c->lighting, nx, ny, &surface, rgb);
}

// The ink's covered share of one pixel from its four corner volumes and the threshold: marching squares,
// corners strictly above the threshold counting as inked. 0 for a pixel without ink.
float inked_area(float tl, float tr, float bl, float br, float t) {
    const int p = (tl > t ? 1 : 0) | (tr > t ? 2 : 0) | (bl > t ? 4 : 0) | (br > t ? 8 : 0);
    // The share of the edge from corner x (above the threshold) towards corner y (not above) that lies above
    // it; x - y is never 0 where it is asked for.
    auto f = [t](float x, float y) { return (x - t) / (x - y); };
    // The triangle at a corner cut off by the threshold's crossings on its two edges.
    auto corner = [&f](float x, float along, float down) { return f(x, along) * f(x, down) / 2; };
    switch (p) {
    case 1:
        return corner(tl, tr, bl);
    case 2:
        return corner(tr, tl, br);
    case 3:
        return (f(tl, bl) + f(tr, br)) / 2;
    case 4:
        return corner(bl, tl, br);
    case 5:
        return (f(tl, tr) + f(bl, br)) / 2;
    case 6:
        return corner(tr, tl, br) + corner(bl, tl, br);
    case 7:
        return 1 - corner(br, tr, bl);
    case 8:
        return corner(br, tr, bl);
    case 9:
        return corner(tl, tr, bl) + corner(br, tr, bl);
    case 10:
        return (f(tr, tl) + f(br, bl)) / 2;
    case 11:
        return 1 - corner(bl, tl, br);
    case 12:
        return (f(bl, tl) + f(br, tr)) / 2;
    case 13:
        return 1 - corner(tr, tl, br);
    case 14:
        return 1 - corner(tl, tr, bl);
    case 15:
        return 1;
    default:
        return 0;
    }
}

bool render_liquid_ink_rect(picture* layer, const Rect* area) {
    liquid_ink_layer* ink = as_liquid_ink_layer(layer);
    if (ink == nullptr) return false;
    if (!ensure_liquid_ink_buffers(layer)) return false;
    IPictureDatabase* image = slot_database(layer->image_plane);
    IPictureDatabase* colours = slot_database(ink_color_plane(layer));
    IPictureDatabase* volumes = slot_database(ink_volume_plane(layer));
    if (image == nullptr || colours == nullptr || volumes == nullptr) return false;
    const Rect whole{0, 0, layer->height, layer->width};
    Rect r = area != nullptr
                 ? *area
                 : rect_offset(layer->bounds, int16_t(-layer->origin_h), int16_t(-layer->origin_v));
    if (!rect_intersect(r, whole, &r)) return true;
    const int32_t w = r.right - r.left;
    canvas* c = current_canvas;
    // The ink's relief is lit by the document's lighting, made here without a depth plane when missing;
    // rendering goes on unlit when it cannot be made.
    if (c != nullptr && c->lighting == nullptr) c->lighting = new_surface_lighting();
    uint32_t* colour_row = buffers.colour_row;
    fill_long_words_fast(colour_row, w, kClearPixel);
    for (int32_t v = r.top; v < r.bottom; ++v)
        image->pb_put(short(v), r.left, short(w), colour_row);
    const float t = ink->threshold;
    auto* a = reinterpret_cast<float*>(buffers.sample_row_a);
    auto* b = reinterpret_cast<float*>(buffers.sample_row_b);
    // One row of w + 1 corner samples, reshaped about the threshold so that the crossings sit where the
    // ink's rounded surface meets it.
    auto read_samples = [&](int32_t v, float* out) {
        if (r.right < layer->width) {
            volumes->pb_get(short(v), r.left, short(w + 1), reinterpret_cast<uint32_t*>(out));
        } else {
            volumes->pb_get(short(v), r.left, short(w), reinterpret_cast<uint32_t*>(out));
            out[w] = out[w - 1];
        }
        for (int32_t j = 0; j <= w; ++j) {
            const float d = out[j] - t;
            out[j] = d > 0 ? t + std::sqrt(d) : t - std::sqrt(-d);
        }
    };
    read_samples(r.top, a);
    for (int32_t v = r.top; v < r.bottom; ++v) {
        if (v >= layer->height - 1)
            std::memcpy(b, a, size_t(w + 1) * sizeof(float));
        else
            read_samples(v + 1, b);
        colours->pb_get(short(v), r.left, short(w), colour_row);
        for (int32_t j = 0; j < w; ++j) {
            const float tl = a[j], tr = a[j + 1], bl = b[j], br = b[j + 1];
            uint32_t& px = colour_row[j];
            if (!(tl > t || tr > t || bl > t || br > t)) {
                px |= 0xFF000000u;
                continue;
            }
            const float covered = inked_area(tl, tr, bl, br, t);
            const auto top = static_cast<uint32_t>(rint_float_to_short((1.0f - covered) * 255.0f));
            uint32_t rgb = px & 0x00FFFFFFu;
            if (ink->amount > 0) rgb = shade_liquid_ink_pixel(layer, tl, tr, bl, rgb) & 0x00FFFFFFu;
            px = top << 24 | rgb;
        }
        image->pb_put(short(v), r.left, short(w), colour_row);
        std::swap(a, b);
    }
    layer->thumbnails_dirty = 1;
    if (c != nullptr) {
        const Rect shown = rect_offset(r, layer->origin_h, layer->origin_v);
        invalidate_canvas_rect(c, &shown);
        invalidate_item_thumbnails(layer);
        mark_thumbnails_dirty(c, true);
    }
    return true;
}

void render_liquid_ink_layers(picture* container) {
    list_node* head = layer_children(container);
    if (head == nullptr || head->next == nullptr) return;
    for (list_node* n = head->next; n != head; n = n->next) {
        picture* layer = as_picture(as_layer(n));
        if (layer->kind == picture_kind_liquid_ink)
            (void)render_liquid_ink_rect(layer, nullptr);
        else if (layer->kind == picture_kind_group)
            render_liquid_ink_layers(layer);
    }
}

bool commit_liquid_ink_layer(picture* layer) {
    // The image plane holds the rendered ink: the shared wet commit keeps it and leaves the ink planes (a
    // layer of the kind made as a plain picture has none).
    if (layer == nullptr || layer->kind != picture_kind_liquid_ink) return false;
    return replace_wet_layer_by_image_copy(layer);
}
