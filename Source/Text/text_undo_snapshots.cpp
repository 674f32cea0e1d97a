/*
 * Saves a text layer's parameters or its frame's curve into a snapshot, and later exchanges the
 * two. Each swap leaves the layer's previous state in the snapshot, so a second swap brings it
 * back. Parameter snapshots are plain values, while a curve snapshot owns a memory block that
 * passes through save, swap and free. A null curve block marks a curve snapshot as empty, and
 * swapping it changes nothing.
 */
#include "Text/text_undo_snapshots.h"

#include <utility>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"

namespace {

// Exchanges one value: the kept one goes to the layer through its setter, the layer's is kept.
template <typename T, typename Setter> void exchange(text_block* b, T current, T& kept, Setter set) {
    // The kept value is copied out first because the next line overwrites it. With 24 in the layer
    // and 36 kept, the layer ends with 36 and the snapshot with 24.
    const T incoming = kept;
    kept = current;
    set(b, incoming);
}

// A block holding the frame's curve in its byte form, or null when memory is short.
uint8_t* copy_curve(text_block* b) {
    // The block is exactly as long as the curve's byte form, so its size alone later tells the
    // reader where the data ends.
    const int32_t size = curve_block_size(b);
    RIP_instance().GetTileManager().memory_prep(static_cast<uint64_t>(size));
    auto* block = reinterpret_cast<uint8_t*>(alloc_ptr(size));
    if (block == nullptr) return nullptr;
    // Writing goes through a separate pointer, so block still names the start of the allocation,
    // which is what must be returned and later freed.
    uint8_t* cursor = block;
    b->frame.write_curve(cursor);
    return block;
}

} // namespace

// Only reads the layer. The initialiser is positional: a new field needs the same place here as in
// the struct, and an exchange of its own in swap_text_parameters.
void save_text_parameters(text_layer* layer, text_parameter_snapshot* s) {
    const text_block* b = layer->block;
    float origin[2], shadow[2];
    get_text_origin(b, origin);
    get_text_shadow_offset(b, shadow);
    *s = text_parameter_snapshot{origin[0],
                                 origin[1],
                                 b->font,
                                 b->justification,
                                 b->point_size,
                                 b->ratio,
                                 b->angle,
                                 b->slant,
                                 b->tracking,
                                 b->leading,
                                 b->shadow_method,
                                 b->curve_mode,
                                 text_centering(b),
                                 b->color,
                                 b->opacity,
                                 b->composite_method,
                                 b->blur,
                                 b->blur_method,
                                 b->motion_dir,
                                 b->shadow_color,
                                 b->shadow_opacity,
                                 b->shadow_composite_method,
                                 b->shadow_blur,
                                 b->shadow_blur_method,
                                 b->shadow_motion_dir,
                                 shadow[0],
                                 shadow[1]};
}

void swap_text_parameters(text_layer* layer, text_parameter_snapshot* s) {
    text_block* b = layer->block;
    float origin[2];
    get_text_origin(b, origin);
    // Copied before the next two lines overwrite the snapshot's origin with the layer's.
    const float kept_origin[2] = {s->origin_x, s->origin_y};
    s->origin_x = origin[0];
    s->origin_y = origin[1];
    set_text_origin_floats(b, kept_origin);
    exchange(b, b->font, s->font, set_font);
    exchange(b, b->justification, s->justification, set_justification);
    exchange(b, b->point_size, s->point_size, set_point_size);
    exchange(b, b->ratio, s->ratio, set_ratio);
    exchange(b, b->angle, s->angle, set_angle);
    exchange(b, b->slant, s->slant, set_slant);
    exchange(b, b->tracking, s->tracking, set_tracking);
    exchange(b, b->leading, s->leading, set_leading);
    exchange(b, b->shadow_method, s->shadow_method, set_shadow_method);
    exchange(b, b->curve_mode, s->curve_mode, set_curve_mode);
    exchange(b, text_centering(b), s->centering, set_centering);
    exchange(b, b->color, s->color, set_text_color);
    exchange(b, b->opacity, s->opacity, set_opacity);
    exchange(b, b->composite_method, s->composite_method, set_composite_method);
    exchange(b, b->blur, s->blur, set_blur);
    exchange(b, b->blur_method, s->blur_method, set_blur_method);
    exchange(b, b->motion_dir, s->motion_dir, set_motion_dir);
    exchange(b, b->shadow_color, s->shadow_color, set_shadow_color);
    exchange(b, b->shadow_opacity, s->shadow_opacity, set_shadow_opacity);
    exchange(b, b->shadow_composite_method, s->shadow_composite_method, set_shadow_composite_method);
    exchange(b, b->shadow_blur, s->shadow_blur, set_shadow_blur);
    exchange(b, b->shadow_blur_method, s->shadow_blur_method, set_shadow_blur_method);
    exchange(b, b->shadow_motion_dir, s->shadow_motion_dir, set_shadow_motion_dir);
    float shadow[2];
    get_text_shadow_offset(b, shadow);
    // Same order as for the origin: the kept offset is set aside before its fields take the
    // layer's.
    const float kept_shadow[2] = {s->shadow_offset_x, s->shadow_offset_y};
    s->shadow_offset_x = shadow[0];
    s->shadow_offset_y = shadow[1];
    set_text_shadow_offset_floats(b, kept_shadow);
}

// Overwrites curve_block without freeing it, so the snapshot must not own a block yet. When the
// copy fails, the origin fields are left unset.
void save_text_curve(text_layer* layer, text_curve_snapshot* s) {
    text_block* b = layer->block;
    s->curve_block = copy_curve(b);
    if (s->curve_block == nullptr) return;
    float origin[2];
    get_text_origin(b, origin);
    s->origin_x = origin[0];
    s->origin_y = origin[1];
}

void swap_text_curve(text_layer* layer, text_curve_snapshot* s) {
    if (s->curve_block == nullptr) return;
    text_block* b = layer->block;
    // The layer's curve is copied before anything changes, so a failed allocation leaves both
    // layer and snapshot as they were.
    uint8_t* current = copy_curve(b);
    if (current == nullptr) return;
    float origin[2];
    get_text_origin(b, origin);
    const uint8_t* cursor = s->curve_block;
    // The end is the block's start plus its allocated size, so a 200-byte block is read up to
    // start + 200.
    b->frame.read_curve(cursor, s->curve_block + get_ptr_size(reinterpret_cast<Ptr>(s->curve_block)), false);
    // The old block can go only after it has been read; the snapshot then takes ownership of the
    // copy made above.
    free_ptr(reinterpret_cast<Ptr>(s->curve_block));
    s->curve_block = current;
    const float kept[2] = {s->origin_x, s->origin_y};
    set_text_origin_floats(b, kept);
    s->origin_x = origin[0];
    s->origin_y = origin[1];
}

// Clearing the pointer marks the snapshot empty, so a later swap returns at once instead of
// reading freed memory.
void free_text_curve_snapshot(text_curve_snapshot* s) {
    free_ptr(reinterpret_cast<Ptr>(s->curve_block));
    s->curve_block = nullptr;
}
