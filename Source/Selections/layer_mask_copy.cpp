/*
 * Duplicates one layer's mask onto another layer by building a fresh mask of the same place and
 * fill, copying the plane row by row, then carrying over the settings.
 */
#include "Selections/layer_mask_copy.h"

#include <cstring>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Selections/mask_channel.h"

bool copy_layer_mask(picture* source, picture* target) {
    if (source == nullptr || target == nullptr) return false;
    const mask_channel* from = source->layer_mask;
    if (from == nullptr) return true;
    Rect place;
    get_mask_bounds(from, &place);
    // One mask shared by both sides, as when source and target are the same layer, must stop here:
    // the delete below would otherwise destroy the mask being copied.
    if (source->layer_mask == target->layer_mask) return true;
    delete_layer_mask(target);
    if (!new_layer_mask(target, place, from->fill)) return false;
    mask_channel* to = target->layer_mask;
    IPictureDatabase* a = slot_database(from->plane);
    IPictureDatabase* b = slot_database(to->plane);
    if (a != nullptr && b != nullptr) {
        // Rows of packed values, four to a pixel, as both planes keep them.
        const int packed = (from->bounds.right - from->bounds.left + 3) / 4;
        // Rounding up keeps a partial last group: a mask 10 values wide gives (10 + 3) / 4 = 3
        // packed values per row.
        std::vector<uint32_t> row(static_cast<size_t>(packed));
        for (int v = 0; v < from->bounds.bottom - from->bounds.top; ++v) {
            a->pb_get(static_cast<short>(v), 0, static_cast<short>(packed), row.data());
            b->pb_put(static_cast<short>(v), 0, static_cast<short>(packed), row.data());
        }
    }
    to->active = from->active;
    to->redraw_all = from->redraw_all;
    std::memcpy(to->name, from->name, sizeof to->name);
    to->inverted_in_file = from->inverted_in_file;
    to->option_b = from->option_b;
    to->value16 = from->value16;
    to->value32 = from->value32;
    to->view_masked = from->view_masked;
    // The copy is fitted to its own layer from where the source's mask was last fitted.
    to->layer_bounds = from->layer_bounds;
    return true;
}
