#include "WetMedia/liquid_ink_layer.h"

#include <bit>
#include <cmath>

#include "AppShell/byte_fields.h"
#include "AppShell/current_document.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

constexpr uint32_t kClearPixel = 0xff000000u;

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

// The ink renderer that turns the amount plane into pixels belongs to the liquid ink brushes, which do not
// paint yet: the image plane keeps its pixels, and the area of the current document is shown again.
void render_liquid_ink_rect(picture* layer, const Rect* area) {
    if (as_liquid_ink_layer(layer) == nullptr) return;
    Rect r = layer->bounds;
    if (area != nullptr) r = *area;
    layer->thumbnails_dirty = 1;
    if (canvas* c = current_canvas) {
        invalidate_canvas_rect(c, &r);
        mark_thumbnails_dirty(c, false);
    }
}
