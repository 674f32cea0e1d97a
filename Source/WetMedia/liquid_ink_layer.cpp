#include "WetMedia/liquid_ink_layer.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "AppShell/core_utilities.h"
#include "Base/byte_fields.h"
#include "Base/current_document.h"
#include "Base/fixed_math.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Strokes/impasto_depth.h"
#include "Strokes/surface_lighting.h"
#include "WetMedia/liquid_ink_buffers.h"

namespace {

constexpr uint32_t kClearPixel = 0xff000000u;
constexpr int32_t kScratchCount = 30000;
// The ink surface's own lighting coefficients (4096 = 1.0): the lit colour's share and the highlight's.
constexpr int16_t kInkShine = 1229;
constexpr int16_t kInkPictureAmount = 2867;

// Entries in each row buffer (the widest layer rendered + 1); 0 while there are none.
int32_t g_capacity = 0;
uint32_t* g_colour_row = nullptr;

void free_ink_buffers(bool with_scratch) {
    for (uint32_t** row : {&liquid_ink_row_a, &liquid_ink_row_b, &g_colour_row}) {
        free_ptr(reinterpret_cast<Ptr>(*row));
        *row = nullptr;
    }
    g_capacity = 0;
    if (!with_scratch) return;
    free_ptr(reinterpret_cast<Ptr>(liquid_ink_work));
    liquid_ink_work = nullptr;
    report_error(message_out_of_memory);
}

bool memory_prep_for(int32_t bytes) {
    return RIP_instance().GetTileManager().memory_prep(bytes);
}

float kept(float value, float least, float most, float otherwise) {
    if (!std::isfinite(value)) return otherwise;
    return value < least ? least : value > most ? most : value;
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

picture* new_liquid_ink_layer(canvas* c, Rect rect) {
    if (c == nullptr || rect.bottom <= rect.top || rect.right <= rect.left) return nullptr;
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
        make_plane_slot(record->wet_plane, record, record->height, record->width, kClearPixel, tdt_pixels,
                        0.0, 0.0) &&
        make_plane_slot(record->extra_plane, record, record->height, record->width,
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
    record->depth = 1;
    record->thumbnails_dirty = 1;
    record->threshold = kLiquidInkDefaultThreshold;
    record->amount = kLiquidInkDefaultAmount;
    return record;
}

void set_liquid_ink_settings(picture* layer, float threshold, float amount) {
    liquid_ink_layer* ink = as_liquid_ink_layer(layer);
    if (ink == nullptr) return;
    ink->threshold =
        kept(threshold, kLiquidInkLeastThreshold, kLiquidInkMostThreshold, kLiquidInkDefaultThreshold);
    ink->amount = kept(amount, kLiquidInkLeastAmount, kLiquidInkMostAmount, kLiquidInkDefaultAmount);
}

void pack_liquid_ink_settings(const liquid_ink_layer* ink, uint8_t* out) {
    le_put32(out, std::bit_cast<uint32_t>(ink->threshold));
    le_put32(out + 4, std::bit_cast<uint32_t>(ink->amount));
    for (int i = 0; i < 11; ++i)
        le_put32(out + 8 + 4 * i, static_cast<uint32_t>(ink->renderer_settings[i]));
    out[kLiquidInkRecordSize - 1] = ink->settings_flag;
}

bool unpack_liquid_ink_settings(liquid_ink_layer* ink, const uint8_t* in, int32_t size) {
    if (ink == nullptr || in == nullptr || size != kLiquidInkRecordSize) return false;
    const float threshold = std::bit_cast<float>(le_get32(in));
    const float amount = std::bit_cast<float>(le_get32(in + 4));
    // The comparisons are false for a value that is no number.
    if (!(threshold >= kLiquidInkLeastThreshold && threshold <= kLiquidInkMostThreshold) ||
        !(amount >= kLiquidInkLeastAmount && amount <= kLiquidInkMostAmount))
        return false;
    ink->threshold = threshold;
    ink->amount = amount;
    for (int i = 0; i < 11; ++i)
        ink->renderer_settings[i] = static_cast<int32_t>(le_get32(in + 8 + 4 * i));
    ink->settings_flag = in[kLiquidInkRecordSize - 1];
    return true;
}

bool ensure_liquid_ink_buffers(picture* layer) {
    if (layer == nullptr) return false;
    const int32_t wanted = int32_t(layer->width) + 1;
    if (g_capacity < wanted) {
        free_ink_buffers(false);
        g_capacity = wanted;
        for (uint32_t** row : {&liquid_ink_row_a, &liquid_ink_row_b, &g_colour_row}) {
            const int32_t bytes = wanted * 4;
            if (!memory_prep_for(bytes) ||
                (*row = reinterpret_cast<uint32_t*>(alloc_ptr(bytes))) == nullptr) {
                free_ink_buffers(true);
                return false;
            }
        }
    }
    if (liquid_ink_work != nullptr) return true;
    liquid_ink_count = kScratchCount;
    if (!memory_prep_for(kScratchCount * 4) || (liquid_ink_work = alloc_ptr(kScratchCount * 4)) == nullptr) {
        free_ink_buffers(true);
        return false;
    }
    return true;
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
    surface_params surface = c->lighting->surface;
    surface.specular_fixed = kInkPictureAmount;
    surface.diffuse_fixed = kInkShine;
    surface.reflection_fixed = 0;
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
    IPictureDatabase* colours = slot_database(layer->wet_plane);
    IPictureDatabase* volumes = slot_database(layer->extra_plane);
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
    uint32_t* colour_row = g_colour_row;
    fill_long_words_fast(colour_row, w, kClearPixel);
    for (int32_t v = r.top; v < r.bottom; ++v)
        image->pb_put(short(v), r.left, short(w), colour_row);
    const float t = ink->threshold;
    auto* a = reinterpret_cast<float*>(liquid_ink_row_a);
    auto* b = reinterpret_cast<float*>(liquid_ink_row_b);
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
