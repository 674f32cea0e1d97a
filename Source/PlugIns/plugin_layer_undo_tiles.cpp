/*
 * Saves the tiles under a rectangle from one plane of a record's picture into that record's
 * snapshot, by touching each tile against the snapshot. A missing document or record is refused,
 * while a request with nothing to save returns 0.
 */
#include "PlugIns/plugin_layer_undo_tiles.h"

#include <algorithm>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Scripts/undo_record.h"

int32_t save_plugin_layer_undo_tiles(undo_record* r, int16_t plane_kind, const Rect* rect) {
    canvas* c = current_canvas;
    if (c == nullptr) return kPluginNoDocument;
    if (c->undo_list.next == nullptr || list_is_empty(&c->undo_list) || r == nullptr) return kPluginCannotNow;
    picture* target = r->target;
    if (target == nullptr || rect == nullptr) return 0;
    IPictureDatabase* plane = nullptr;
    IPictureDatabase* snapshot = nullptr;
    if (plane_kind == kPluginPlaneImage) {
        plane = slot_database(target->image_plane);
        snapshot = slot_database(r->image_copy);
    } else if (plane_kind == kPluginPlaneFourth && r->plane4_saved) {
        plane = slot_database(target->aux_plane);
        snapshot = slot_database(r->plane4_copy);
    }
    // Also reached with both null for an unknown plane kind, or for a fourth plane the record did
    // not save.
    if (plane == nullptr || snapshot == nullptr) return 0;
    // The tiles the rectangle touches once it is cut to the picture.
    const int top = std::max<int>(rect->top, 0), left = std::max<int>(rect->left, 0);
    const int bottom = std::min<int>(rect->bottom, target->height);
    const int right = std::min<int>(rect->right, target->width);
    if (top >= bottom || left >= right) return 0;
    // The last tile comes from bottom - 1 because bottom is exclusive. With a side of 64, rows 60
    // to 128 touch tile rows 0 and 1; a bottom of 129 adds row 2.
    for (int row = top / kRipTileSide; row <= (bottom - 1) / kRipTileSide; ++row)
        for (int column = left / kRipTileSide; column <= (right - 1) / kRipTileSide; ++column)
            plane->TouchTile(snapshot, static_cast<short>(column), static_cast<short>(row));
    return 0;
}
