/*
 * Makes, counts and frees the mask records that canvases and layers own. Both makers go through
 * make_mask_record, which pairs a cleared record with a plane of its own; new_mask_channel then
 * links the record into the picture's list, while new_layer_mask hangs it on the layer's single
 * pointer. The list sentinel lives in the picture and is set up on the first use, so a null next
 * pointer there means that the picture has had no list yet.
 */
#include "Selections/mask_channel.h"

#include <algorithm>
#include <cstring>

#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Selections/channel_list.h"

// The sums give the canvas place: bounds 0, 0, 50, 80 (top, left, bottom, right) with origin_v 20
// and origin_h 10 give 20, 10, 70, 90. With either pointer null, out is left as it was.
void get_mask_bounds(const mask_channel* mask, Rect* out) {
    if (mask == nullptr || out == nullptr) return;
    *out = Rect{static_cast<int16_t>(mask->bounds.top + mask->origin_v),
                static_cast<int16_t>(mask->bounds.left + mask->origin_h),
                static_cast<int16_t>(mask->bounds.bottom + mask->origin_v),
                static_cast<int16_t>(mask->bounds.right + mask->origin_h)};
}

void delete_layer_mask(picture* layer) {
    if (layer == nullptr || layer->layer_mask == nullptr) return;
    release_database_ref(layer->layer_mask->plane);
    free_ptr(reinterpret_cast<Ptr>(layer->layer_mask));
    layer->layer_mask = nullptr;
}

void free_mask_channel(picture* pic, mask_channel* mask) {
    if (mask == nullptr) return;
    // The links are in the record itself, so the unlinking has to come before the free. Apart from
    // telling that the mask is linked, pic is not used.
    if (pic != nullptr) list_remove(as_node(mask));
    if (database_is_valid(mask->plane))
        dispose_database_ref(mask->plane);
    else
        release_database_ref(mask->plane);
    free_ptr(reinterpret_cast<Ptr>(mask));
}

namespace {

constexpr int16_t kTooManyMasks = 569;

// An 8-bit mask plane of height rows by width values, packed four values to a pixel.
mask_channel* make_mask_record(picture* owner, int16_t height, int16_t width, uint8_t fill) {
    if (height < 1 || width < 1) return nullptr;
    auto* mask = reinterpret_cast<mask_channel*>(alloc_ptr_clear(sizeof(mask_channel)));
    if (mask == nullptr) return nullptr;
    // Rows round up to whole pixels: 10 values take 3 pixels, whose last two values are padding.
    // The bounds below keep the true width of 10.
    const auto packed = static_cast<int16_t>((width + 3) / 4);
    // The multiplication repeats the byte in all four places of a pixel: 0x80 becomes 0x80808080.
    if (!make_plane_slot(mask->plane, owner, height, packed, fill * 0x01010101u, tdt_pixels, 0.0, 0.0)) {
        free_ptr(reinterpret_cast<Ptr>(mask));
        return nullptr;
    }
    mask->active = 1;
    mask->bounds = Rect{0, 0, height, width};
    mask->inverted_in_file = 1;
    mask->value16 = static_cast<int16_t>(0x8000);
    mask->value32 = static_cast<int32_t>(0xFFFF0000u);
    mask->fill = fill;
    return mask;
}

} // namespace

int16_t count_mask_channels(picture* pic) {
    if (pic == nullptr || pic->masks.next == nullptr) return 0;
    return static_cast<int16_t>(list_count(&pic->masks));
}

mask_channel* new_mask_channel(canvas* c, picture* pic, const unsigned char* name) {
    if (pic == nullptr) return nullptr;
    // The sentinel must be set up before the append below reads its prev pointer.
    if (pic->masks.next == nullptr) list_init(&pic->masks);
    if (count_mask_channels(pic) >= kMaxMaskChannels) {
        report_error(kTooManyMasks);
        return nullptr;
    }
    mask_channel* mask = make_mask_record(pic, pic->height, pic->width, 0);
    if (mask == nullptr) return nullptr;
    mask->active = 0; // made hidden: the commands that show a new mask say so
    if (name != nullptr) {
        copy_pstring(mask->name, name, sizeof mask->name);
    } else if (c != nullptr) {
        unsigned char generated[68] = {};
        make_mask_name(c, pic, generated, pic != c);
        copy_pstring(mask->name, generated, sizeof mask->name);
    }
    // The sentinel's prev is the last mask, so inserting after it appends and keeps the list in
    // order of creation.
    list_insert_after(pic->masks.prev, as_node(mask));
    return mask;
}

bool new_layer_mask(picture* layer, Rect rect, uint8_t fill) {
    if (layer == nullptr || layer->layer_mask != nullptr) return false;
    mask_channel* mask = make_mask_record(layer, static_cast<int16_t>(rect.bottom - rect.top),
                                          static_cast<int16_t>(rect.right - rect.left), fill);
    if (mask == nullptr) return false;
    // The bounds start at 0, 0, so the origin alone carries the place and get_mask_bounds gives
    // rect back.
    mask->origin_h = rect.left;
    mask->origin_v = rect.top;
    // A layer mask holds the masked amount, the sense of a canvas pixel's selection byte.
    mask->view_masked = 1;
    mask->layer_bounds = layer->bounds;
    layer->layer_mask = mask;
    return true;
}

bool new_layer_mask_for_layer(picture* layer, Rect other, uint8_t fill) {
    if (layer == nullptr) return false;
    return new_layer_mask(layer, rect_union(layer->bounds, other), fill);
}

void free_mask_channels(picture* pic) {
    if (pic == nullptr || pic->masks.next == nullptr) return;
    // Passing pic makes each call unlink the first mask, which is what moves the loop on to the
    // next one and ends it.
    while (!list_is_empty(&pic->masks))
        free_mask_channel(pic, reinterpret_cast<mask_channel*>(pic->masks.next));
}
