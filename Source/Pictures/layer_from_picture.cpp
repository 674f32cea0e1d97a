/*
 * Converts a picture handle into a standalone pixel layer. The picture is measured, drawn whole
 * into a temporary 32-bit block, and copied row by row into the new layer's image plane while a
 * progress display runs. The steps that can fail come before the handle is released, so every null
 * return leaves the handle with the caller and frees what was built so far.
 */
#include "Pictures/layer_from_picture.h"

#include <algorithm>

#include "Base/current_document.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pictures.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kMessageList = 1;
constexpr int16_t kConvertingProgressText = 135;
constexpr int16_t kPastedLayerName = 357;
// At four bytes a pixel this caps the temporary block at 64000000 bytes, well within the 32-bit
// size passed to alloc_ptr.
constexpr int32_t kMostPixels = 16000000;
constexpr uint32_t kOpaqueWhite = 0x00FFFFFFu;

// A handle that belongs to a resource file must go back through release_resource; a home file of
// zero or more identifies one.
void release_picture_handle(Handle h) {
    if (get_resource_home_file(h) >= 0)
        release_resource(h);
    else
        free_handle(h);
}

} // namespace

picture* make_layer_from_picture(Handle picture_handle) {
    Rect frame{};
    if (picture_handle == nullptr || !picture_frame(picture_handle, &frame)) return nullptr;
    const int rows = frame.bottom - frame.top;
    const int columns = frame.right - frame.left;
    // The product is formed in 64 bits because two 16-bit spans can multiply to over four billion.
    // A 4000 by 4000 frame is exactly at the limit and passes.
    if (rows <= 1 || columns <= 1 || static_cast<int64_t>(rows) * columns > kMostPixels) return nullptr;
    const Rect place{0, 0, static_cast<int16_t>(rows), static_cast<int16_t>(columns)};
    picture* layer = create_layer_picture(current_canvas, place, 0xFF000000u);
    if (layer == nullptr) return nullptr;
    IPictureDatabase* image = slot_database(layer->image_plane);
    // The window layer draws a picture whole, so the pixels are had at once rather than band by band.
    auto* pixels = reinterpret_cast<uint32_t*>(alloc_ptr(static_cast<int32_t>(rows * columns * 4)));
    if (pixels == nullptr || image == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(pixels));
        dispose_picture(layer);
        return nullptr;
    }
    // Parts of the frame that the picture does not paint keep this white.
    std::fill(pixels, pixels + static_cast<size_t>(rows) * columns, kOpaqueWhite);
    if (!picture_to_pixels(picture_handle, pixels, static_cast<int16_t>(rows),
                           static_cast<int16_t>(columns))) {
        free_ptr(reinterpret_cast<Ptr>(pixels));
        dispose_picture(layer);
        return nullptr;
    }
    Str255 text{};
    get_indexed_pstring(text, kMessageList, kConvertingProgressText);
    open_progress(text, true);
    for (int y = 0; y < rows; ++y) {
        image->pb_put(static_cast<short>(layer->content_v + y), layer->content_h, static_cast<short>(columns),
                      pixels + static_cast<size_t>(y) * columns);
        // Progress is a fraction of 65536: row 50 of 200 gives 16384. As y stays below rows, the
        // value fits 16 bits.
        set_progress(static_cast<uint16_t>((static_cast<int64_t>(y) << 16) / rows), false);
    }
    close_progress();
    free_ptr(reinterpret_cast<Ptr>(pixels));
    // Ownership passes here, after the last failure exit.
    release_picture_handle(picture_handle);
    layer->kind = picture_kind_pixel;
    layer->transparency_on = 0;
    layer->transparency_inverted = 0;
    layer->opacity = 0xFFFF;
    layer->composite_method = 0;
    layer->extra_record = nullptr;
    layer->bounds = place;
    // The negated content offset lines the plane up with the bounds: with content_h 4 the origin
    // is -4, so document column 0 falls on plane column 4.
    layer->origin_h = static_cast<int16_t>(-layer->content_h);
    layer->origin_v = static_cast<int16_t>(-layer->content_v);
    get_indexed_pstring(text, kMessageList, kPastedLayerName);
    copy_pstring(layer->name, text, sizeof layer->name);
    return layer;
}
